/*
 * Checks how the bytes of a parameter become text or numbers and how values become bytes again.
 * Codecs convert between the form that is sent and the form kept in memory, display styles give
 * text, and assign styles translate between values and data. Styles from 100 on are looked up in
 * the tables that templateWithTables adds to a template, while the lower ones tested here are
 * computed. A missing result is compared as the word none.
 */
#include "model/styles/codecs.h"
#include "model/styles/text_table.h"
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

namespace {

std::string shown(const std::optional<Bytes>& bytes)
{
    return bytes ? toHex(*bytes) : "none";
}

std::string shown(const std::optional<QString>& text)
{
    return text.value_or("none").toStdString();
}

TEST(Codecs, ConvertBothWays)
{
    // In these rows encoding undoes decoding. Codec 4 joins groups of seven bits: 7F 01 is 7F
    // times 80 plus 1, which is 3F81 in hex. Codecs 7 and 8 do so with three and four bytes, and 0
    // and 99 leave the bytes alone.
    const struct {
        int codec;
        const char* midiForm;
        const char* memoryForm;
    } cases[] = {
        {1, "01 02 0E 0F", "12 EF"},
        {2, "0A 05", "A5"},
        {3, "07 7F", "07 7F"},
        {4, "7F 01", "3F 81"},
        {5, "7F 00", "7F 00"},
        {7, "7F 00 01", "1F C0 01"},
        {8, "7F 00 7F 01", "0F E0 3F 81"},
        {0, "FF 80", "FF 80"},
        {99, "FF", "FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        EXPECT_EQ(toHex(DecodeParamData(c.codec, hex(c.midiForm))), c.memoryForm);
        EXPECT_EQ(toHex(EncodeParamData(c.codec, hex(c.memoryForm))), c.midiForm);
    }

    // From here on the input does not survive the way back, so these cases cannot stand in the
    // table.
    EXPECT_EQ(toHex(DecodeParamData(3, hex("7F 7F"))), "07 7F");
    EXPECT_EQ(toHex(EncodeParamData(3, hex("00 80"))), "01 00");
    EXPECT_EQ(toHex(EncodeParamData(4, hex("FF FF"))), "7F 7F");
    EXPECT_EQ(toHex(EncodeParamData(5, hex("FF 81"))), "7F 01");
    // The low halves are joined, so F4 counts as 4, and the odd fifth byte is dropped. Encoding
    // with 6 changes nothing.
    EXPECT_EQ(toHex(DecodeParamData(6, hex("01 02 03 F4 05"))), "12 34");
    EXPECT_EQ(toHex(EncodeParamData(6, hex("12 34"))), "12 34");
    EXPECT_EQ(toHex(DecodeParamData(7, hex("80 80 81"))), "00 00 01");
    // Absent bytes count as 00 at the end: 01 00 00 00 is 1 shifted left by 21 bits.
    EXPECT_EQ(toHex(DecodeParamData(8, hex("01"))), "00 20 00 00");
}

TEST(DisplayStyles, NumbersAreShiftedScaledAndAligned)
{
    // Style 1 joins half-bytes and shows the distance from 1024: 03E8 is 1000 and 0418 is 1048, so
    // both give 24. Style 22 reads the first four bytes as a signed number and adds one, so FF FF
    // FF FE, which is -2, gives -1.
    const struct {
        int style;
        const char* value;
        const char* text;
    } cases[] = {
        {1, "00 03 0E 08", "24"},
        {1, "00 04 01 08", "24"},
        {1, "00", "1024"},
        {2, "04 00", "64"},
        {2, "08 00", "0"},
        {3, "04", "  5"},
        {4, "7F", "127"},
        {5, "00 01", "  0"},
        {6, "00 7D", "12.5"},
        {6, "00", "0.0"},
        {6, "FF FF FF FF", "429496729.5"},
        {7, "00 69", "1.05"},
        {7, "05", "0.05"},
        {8, "00", "-64"},
        {8, "", "-64"},
        {11, "41", "3"},
        {22, "00 00 00 01 7F", "2"},
        {22, "FF FF FF FE", "-1"},
        {23, "05", "-5"},
        {23, "00", "0"},
        {35, "10 00 01", "1"},
        {37, "03", "300"},
        {32, "01", "none"},
        {38, "01", "none"},
        {0, "01", "none"},
        {-1, "01", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(CDispStyle().GetText(c.style, hex(c.value))), c.text) << c.style << ": " << c.value;
}

TemplateText templateWithTables()
{
    // The new row 5 stands before the old one and is read instead: initial 7F, assign and display
    // style 100. Words and Wide occur twice, and each list uses the pair that follows it.
    return smallMultiTemplate().with("Part", "5=370011,0,5,1,00,7F,7F,100,100,-1,Channel").with(R"(
[Words]
szPrm=0
size=0
[DispStyleList]
size=2
0=Words
1=Wide
[Words]
szPrm=1
size=4
0=00,Off
1=02,Early
2=02,Late
3=0a,Never
[Wide]
szPrm=0
size=2
0=0005,Five
1=0100
[AssignStyleList]
size=3
0=0,2,0
1=-1,1,1
2=0,9,-1
[AssignStyleDataList]
size=2
0=Words
1=Wide
[Words]
prmSize=1
size=3
0=7F
1=00
2=10
[Wide]
prmSize=2
size=2
0=0102
1=0304)");
}

TEST(DisplayStyles, TablesAreKeyedByUpperCaseHex)
{
    TestMap map(templateWithTables());
    const CDispStyle& styles = map->displayStyles();
    // Words looks at the last byte only, and of its two rows for 02 the later one wins.
    EXPECT_EQ(shown(styles.GetText(100, hex("7F 02"))), "Late");
    // The template writes this key as 0a, which does not match.
    EXPECT_EQ(shown(styles.GetText(100, hex("0A"))), "none");
    EXPECT_EQ(shown(styles.GetText(101, hex("00 05"))), "Five");
    EXPECT_EQ(shown(styles.GetText(101, hex("05"))), "none");
    EXPECT_EQ(shown(styles.GetText(101, hex("01 00"))), "");
    EXPECT_EQ(shown(styles.GetText(102, hex("00"))), "none");

    EXPECT_EQ(map->GetStyleTableText(0, 2), "Late");
    // The second number is a value and not a row: 5 finds the key 0005, while 1 finds nothing in
    // Words although row 1 is Early.
    EXPECT_EQ(map->GetStyleTableText(1, 5), "Five");
    EXPECT_EQ(map->GetStyleTableText(0, 1), "");
    EXPECT_EQ(map->GetStyleTableText(-1, 0), "");
}

TEST(DisplayStyles, TheVoiceMapBorrowsTheMultiMapsTables)
{
    TestMap multi(templateWithTables());
    TestMap voice(templateWithTables(), MapMode::Voice);
    // The voice map's own template holds the same tables, but the text is found only once the
    // multi map is set.
    EXPECT_EQ(shown(voice->ValueToText(at("37 00 11"), hex("00"))), "none");
    voice->setStyleMap(multi.map);
    EXPECT_EQ(shown(voice->ValueToText(at("37 00 11"), hex("00"))), "Off");
    EXPECT_EQ(voice->GetStyleTableText(0, 0), "");
}

TEST(TextTables, FindEachKeyOfAnyLengthAndNoOther)
{
    // The last four keys are not pairs of upper-case hex digits and are left out, so 0A and 7E
    // find nothing.
    const TextTable table({{"", "no bytes"},
                           {"00", "zero"},
                           {"0000", "two zeros"},
                           {"01", "one"},
                           {"0100", "one, zero"},
                           {"7F", "top"},
                           {"FF", "last"},
                           {"FFFF00", "three"},
                           {"02", QString()},
                           {"03", ""},
                           {"04", "Caf\u00e9"},
                           {"0a", "lower case"},
                           {"1", "one digit"},
                           {"0G", "not hex"},
                           {" 7E", "blank"}});
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"", "no bytes"},        {"00", "zero"},       {"00 00", "two zeros"}, {"01", "one"},
        {"01 00", "one, zero"},  {"7F", "top"},        {"FF", "last"},         {"FF FF 00", "three"},
        {"0A", "none"},          {"10", "none"},       {"04", "Caf\u00e9"},    {"7E", "none"},
        {"00 00 00", "none"},    {"01 00 00", "none"}, {"80", "none"},         {"FF FF", "none"},
        {"FF FF 00 00", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(table.find(hex(c.key))), c.text) << c.key;

    ASSERT_TRUE(table.find(hex("02")) && table.find(hex("03")));
    // A null text and an empty one stay distinct, and both differ from a missing key.
    EXPECT_TRUE(table.find(hex("02"))->isNull());
    EXPECT_FALSE(table.find(hex("03"))->isNull());
    EXPECT_FALSE(TextTable().find(hex("")));
}

TEST(AssignStyles, TablesMapValuesToData)
{
    TestMap map(templateWithTables());
    CAsgnStyle styles;
    ASSERT_TRUE(styles.Load(map->templatePath(), map->plugInBoards()));

    // The result has as many bytes as the value given. Row 1 of Wide is 0304: one byte keeps the
    // 04, three get a 00 in front.
    EXPECT_EQ(shown(styles.ValueToData(101, hex("00 01"))), "03 04");
    EXPECT_EQ(shown(styles.ValueToData(101, hex("01"))), "04");
    EXPECT_EQ(shown(styles.ValueToData(101, hex("00 00 01"))), "00 03 04");
    EXPECT_EQ(shown(styles.ValueToData(101, hex("02"))), "none");
    EXPECT_EQ(shown(styles.ValueToData(101, hex("FF FF FF FF"))), "none");
    EXPECT_EQ(shown(styles.DataToValue(101, hex("03 04"))), "00 01");
    // 02 03 does occur in the bytes 01 02 03 04, but across two rows.
    EXPECT_EQ(shown(styles.DataToValue(101, hex("02 03"))), "none");
    EXPECT_EQ(shown(styles.DataToValue(101, hex("04 00 00"))), "none")
        << "the search must end with the table";
    // The lower limit -1, written in two bytes.
    EXPECT_EQ(shown(styles.GetMinValue(101, hex("00 00"))), "FF FF");
    EXPECT_EQ(shown(styles.GetMaxValue(102, hex("7F"))), "09");
    EXPECT_EQ(shown(styles.GetMaxValue(4, hex("7F 7F"))), "3F FF");
    // Style 102 has limits but names data table -1, so there is nothing to search.
    EXPECT_EQ(shown(styles.DataToValue(102, hex("00"))), "none");
    EXPECT_EQ(shown(styles.GetMinValue(103, hex("00"))), "none");
    EXPECT_EQ(shown(styles.ValueToData(8, hex("01"))), "08") << "a result has the parameter's size";
}

TEST(AssignStyles, ValuesAreStoredAndSentAsData)
{
    TestMap map(templateWithTables());
    // The initial data 7F is row 0 of Words, hence the value 0.
    EXPECT_EQ(map->currentValue(at("37 01 11")), 0);
    EXPECT_TRUE(map->edit(at("37 01 11"), 2, EditOrigin::Service));
    // Words has rows 0 to 2, so 3 is refused and no message goes out.
    EXPECT_FALSE(map->edit(at("37 01 11"), 3, EditOrigin::Service));
    // 300 is 2 times 128 plus 44, sent as 02 2C.
    EXPECT_TRUE(map->edit(at("47 00 01"), 300, EditOrigin::Service));
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 10 5B 37 01 11 10 F7", "F0 7D 10 5B 47 00 01 02 2C F7"}));
    EXPECT_EQ(map->currentValue(at("47 00 01")), 300);
    // This is the second byte of the parameter at 47 00 01 and has no value of its own.
    EXPECT_EQ(map->currentValue(at("47 00 02")), std::nullopt);
    EXPECT_EQ(shown(map->DataToValue(at("47 00 01"), hex("01"))), "none");
}

} // namespace
