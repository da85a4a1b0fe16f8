/*
 * Exercises the stored voices of a map: copying them to and from the edit buffer, finding and
 * writing single parameters, naming, moving, comparing, and keeping presets in a file. Most tests
 * first fill a bank with counted bytes, so that an expected value shows which voice and offset it
 * was read from. The tests at the end change one part of the template and check that the layout
 * still agrees or that loading is refused.
 */
#include "platform/system/files.h"
#include "platform/system/user_folders.h"
#include "tests/model/test_voices.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture is itself the map, so tests use its members directly. A failed assertion in SetUp
// keeps the test body from running on a map that did not load.
struct VoiceMemory : testing::Test, VoiceMap {
    void SetUp() override { ASSERT_TRUE(loaded); }

    std::string names() const
    {
        QString all;
        // The bar after each name makes leftover padding visible, and four is the size of the user
        // bank.
        for (int number = 0; number < 4; ++number)
            all += voices.GetVoiceName(UserBank, number) + '|';
        return all.toStdString();
    }
};

TEST_F(VoiceMemory, VoicesTravelThroughTheEditBuffer)
{
    // These are the defaults of the template's blocks in stored order: common block, two keys,
    // effect.
    const Bytes initial = hex("49 6E 69 74 20 20 00 64 40 64 40 00");
    EXPECT_EQ(voice(UserBank, 3), initial);
    EXPECT_EQ(toBytes(map.GetInitVoiceData(UserBank)), initial);
    EXPECT_TRUE(map.GetInitVoiceData(PresetBank).empty());

    fill(UserBank, 0x01);
    // Voice 1 holds 11 to 16, so the second key is 14 15 and the effect 16. A plain load leaves
    // the parameter's initial value at the template's 40; with true as the third argument, the
    // loaded 15 becomes the initial value.
    ASSERT_TRUE(map.LoadToEditBuffer(UserBank, 1));
    EXPECT_EQ(data("41 01 01"), "15");
    EXPECT_EQ(data("42 00 00"), "16") << "the duplicate block follows";
    EXPECT_EQ(toHex(map.GetParamInitDataPtr(at("41 01 01"))), "40");
    ASSERT_TRUE(map.LoadToEditBuffer(UserBank, 1, true));
    EXPECT_EQ(toHex(map.GetParamInitDataPtr(at("41 01 01"))), "15");

    edit("41 01 00", "7F");
    // The edit replaces 14 by 7F in the buffer alone. Storing to another bank must leave the voice
    // it was loaded from as it was.
    ASSERT_TRUE(map.StoreEditBuffer(PresetBank, 0));
    EXPECT_EQ(voice(PresetBank, 0), hex("56 31 20 20 20 20 11 12 13 7F 15 16"));
    EXPECT_EQ(voice(UserBank, 1), voiceImage("V1", 0x11));

    // A voice has 12 bytes, so 11 are refused. The bank without voices then reads back the edit
    // buffer.
    EXPECT_FALSE(voices.SetEditBufferImage(UserBank, Bytes(11)));
    EXPECT_TRUE(voices.SetEditBufferImage(UserBank, initial));
    EXPECT_EQ(voices.GetVoiceParameterData(BankWithoutVoices), initial);
}

// Equal voices must not share a change. Each of the four ways to write is used on the voice with
// the same index, while the voices after it still have to hold the initial bytes.
TEST_F(VoiceMemory, VoicesThatStartAlikeChangeOneAtATime)
{
    const Bytes initial = voice(UserBank, 0);
    const std::function<void()> writes[] = {
        [&] {
            voices.SetVoiceParam(UserBank, 0, {0x43, 0, 0}, hex("16"));
        },
        [&] { map.SetVoice(UserBank, voiceImage("V1", 0x11), UserBank, 1); },
        [&] {
            // The edit buffer still holds the defaults here, so this one byte is all that sets the
            // stored voice apart.
            edit("41 01 00", "7F");
            map.StoreEditBuffer(UserBank, 2);
        },
        [&] { map.SetVoiceName(UserBank, 3, "Other"); },
    };
    for (int number = 0; number < 4; ++number) {
        SCOPED_TRACE(number);
        for (int other = number; other < 4; ++other)
            ASSERT_EQ(voice(UserBank, other), initial);
        writes[number]();
        EXPECT_NE(voice(UserBank, number), initial);
        for (int other = number + 1; other < 4; ++other)
            EXPECT_EQ(voice(UserBank, other), initial);
    }
}

TEST_F(VoiceMemory, LoadingAVoiceMarksTheBlocksThatItChanges)
{
    // The effect is now the one difference between voice 1 and the edit buffer, so loading marks
    // just that block and its mirror.
    ASSERT_TRUE(voices.SetVoiceParam(UserBank, 1, {0x43, 0, 0}, hex("16")));
    map.LoadToEditBuffer(UserBank, 1);
    EXPECT_EQ(changed(), (Texts{"42 00 00", "43 00 00"}));

    voices.SaveCompareBuffer(false);
    edit("41 01 00", "7F");
    // Drains the mark left by the edit itself. What follows comes from the restore, which marks
    // all four bytes of Keys although one differs.
    changed();
    voices.RestoreCompareBuffer(false);
    EXPECT_EQ(changed(), (Texts{"41 00 00", "41 00 01", "41 01 00", "41 01 01"}));
}

TEST_F(VoiceMemory, RefusesVoicesThatItDoesNotHave)
{
    // Bank 16 and user voice 4 are each one past the end. The last pair names a bank that stands
    // for the edit buffer and stores no voice of its own.
    const std::pair<int, int> absent[] = {
        {-1, 0}, {16, 0}, {UserBank, -1}, {UserBank, 4}, {BankWithoutVoices, 0}};
    for (const auto& [bank, number] : absent) {
        SCOPED_TRACE(testing::Message() << bank << ' ' << number);
        map.SetVoiceName(bank, number, "Lost");
        map.InitVoice(bank, number);
        EXPECT_TRUE(voice(bank, number).empty());
        EXPECT_TRUE(voices.GetVoiceName(bank, number).isEmpty());
        EXPECT_FALSE(map.LoadToEditBuffer(bank, number));
        EXPECT_FALSE(map.StoreEditBuffer(bank, number));
        // The first bank is where the image comes from and is valid, so the refusal is due to the
        // target.
        EXPECT_FALSE(map.SetVoice(UserBank, voiceImage("Lost", 0), bank, number));
        EXPECT_FALSE(voices.FindVoiceParam(bank, number, {0x40, 0, 0}));
    }
    EXPECT_FALSE(map.SetVoice(UserBank, Bytes(11), UserBank, 0));
}

TEST_F(VoiceMemory, FindsAndWritesOneInstanceOfABlock)
{
    fill(UserBank, 0x01);
    // Voice 2 holds 21 to 26 after its name. The block is the one key at 41 01 00, not both keys,
    // and the rest runs to the end of the voice.
    const auto key = voices.FindVoiceParam(UserBank, 2, {0x41, 1, 0});
    ASSERT_TRUE(key);
    EXPECT_EQ(toHex(key->param), "24");
    EXPECT_EQ(toHex(key->block), "24 25");
    EXPECT_EQ(toHex(key->rest), "24 25 26");

    // A stored voice has no block at 42 00 00. With true the search goes on to 43 00 00, which it
    // mirrors.
    EXPECT_FALSE(voices.FindVoiceParamEx(UserBank, 2, {0x42, 0, 0}, false));
    EXPECT_EQ(toHex(voices.FindVoiceParamEx(UserBank, 2, {0x42, 0, 0}, true).value().param), "26");

    EXPECT_EQ(voices.SetVoiceParamChanged(UserBank, 2, {0x41, 0, 0}, hex("22 23")), false);
    // One byte does not fill a key of two, and nothing is written: the final image still has 22
    // there.
    EXPECT_FALSE(voices.SetVoiceParam(UserBank, 2, {0x41, 0, 0}, hex("70")));
    // Only one byte is left in this key from 41 00 01, so 71 is written and 72 is dropped.
    EXPECT_EQ(voices.SetVoiceParamChanged(UserBank, 2, {0x41, 0, 1}, hex("71 72")), true);
    EXPECT_EQ(voice(UserBank, 2), hex("56 32 20 20 20 20 21 22 71 24 25 26")) << "the next key is untouched";
}

TEST_F(VoiceMemory, KeepsNamesUniqueWhereTheBankAsks)
{
    // Names are compared without regard to case. A duplicate is cut to three letters and gets a
    // number three places wide; the third voice gets 2 because "Str  1" would match "STR  1".
    for (int number = 0; number < 3; ++number)
        map.SetVoice(UserBank, voiceImage(number == 1 ? "STRING" : "String", 0), UserBank, number);
    EXPECT_EQ(names(), "String|STR  1|Str  2|Init|");
    // Case and trailing spaces do not count, so this matches voice 3. The next line leaves voice 3
    // out of the search.
    EXPECT_TRUE(voices.IsDuplicateVoiceName(UserBank, "init "));
    EXPECT_FALSE(voices.IsDuplicateVoiceName(UserBank, "Init", 3));

    map.InitVoice(UserBank, 0);
    EXPECT_EQ(names(), "Ini  1|STR  1|Str  2|Init|");

    // The preset category has no name_duplicate key, and the name stays as given.
    map.SetVoice(UserBank, voiceImage("Init", 1), PresetBank, 0);
    EXPECT_EQ(voices.GetVoiceName(PresetBank, 0), "Init");
}

// With terminator 0 a short name ends in 00 and is then padded with spaces, while a name of six or
// more fills the field without one. Characters outside ASCII become 3F, as MIDI data bytes must
// stay below 80. The seventh byte is the category, which shows that no name overruns its field.
TEST(VoiceNames, AreCutPaddedAndSafeToSend)
{
    const struct {
        const char* terminator;
        QString name;
        const char* stored;
    } cases[] = {
        {"terminator=32", "Pad", "50 61 64 20 20 20 00"},
        {"terminator=0", "Pad", "50 61 64 00 20 20 00"},
        {"terminator=0", "Strings 2", "53 74 72 69 6E 67 00"},
        {"terminator=32", "Fl\u00F7t\u0113", "46 6C 3F 74 3F 20 00"},
    };
    for (const auto& c : cases) {
        // The section has to be added before a line can be put at its head.
        VoiceMap map(smallVoiceTemplate().with("[voice_name_info]").with("voice_name_info", c.terminator));
        map->SetVoiceName(UserBank, 0, c.name);
        EXPECT_EQ(toHex(map->GetVoiceData(UserBank, 0).first(7)), c.stored);
    }

    VoiceMap map(smallVoiceTemplate().with("User", "voice_name_def_len=2"));
    map->InitVoice(UserBank, 1);
    EXPECT_EQ(map.voices.GetVoiceName(UserBank, 1), "In");
}

// The target is a gap counted before the block is taken out: moving voice 0 to 3 puts it in front
// of V3, and 4 means the end. A target inside the block, a block that runs past the bank, or a
// target of 5 or -1 changes nothing.
TEST_F(VoiceMemory, MovesVoicesAsABlock)
{
    const struct {
        int from, to, count;
        const char* order;
    } cases[] = {
        {2, 0, 1, "V2|V0|V1|V3|"},  {0, 3, 1, "V1|V2|V0|V3|"}, {0, 4, 2, "V2|V3|V0|V1|"},
        {0, 1, 2, "V0|V1|V2|V3|"},  {3, 0, 2, "V0|V1|V2|V3|"}, {0, 5, 1, "V0|V1|V2|V3|"},
        {1, -1, 1, "V0|V1|V2|V3|"},
    };
    for (const auto& c : cases) {
        // After a move, a name may be given while another voice still has it. This relies on
        // SetVoiceName storing it unchanged, unlike SetVoice.
        for (int number = 0; number < 4; ++number)
            map.SetVoiceName(UserBank, number, 'V' + QString::number(number));
        map.MoveVoices(UserBank, c.from, c.to, c.count);
        EXPECT_EQ(names(), c.order) << c.from << ' ' << c.to << ' ' << c.count;
    }
}

TEST_F(VoiceMemory, ComparingBringsTheEditBack)
{
    fill(UserBank, 0x01);
    edit("41 00 00", "7F");
    voices.RestoreCompareBuffer(true);
    EXPECT_EQ(data("41 00 00"), "7F") << "nothing was saved yet";

    voices.SaveCompareBuffer(true);
    map.LoadToEditBuffer(UserBank, 0);
    ASSERT_EQ(data("41 00 00"), "02");
    voices.RestoreCompareBuffer(true);
    EXPECT_EQ(data("41 00 00"), "7F");
}

// The file has a head of nine bytes, then 16 for each voice: a length of four and the 12 bytes of
// the voice. The two presets make 41 bytes.
TEST_F(VoiceMemory, PresetFileLoadsWholeOrNotAtAll)
{
    fill(PresetBank, 0x01);
    ASSERT_FALSE(map.hasPresetData());
    ASSERT_TRUE(map.SavePresets());
    const QString path = receivedPresetFile();
    const Bytes file = readFile(path).value();
    ASSERT_EQ(file, hex("00000001 0000000C 02  0000000C 563020202020 010203040506"
                        "                      0000000C 563120202020 111213141516"));

    std::vector<Bytes> damaged;
    // Cuts the file at every length from 0 to 40.
    for (std::size_t size = 0; size < file.size(); ++size)
        damaged.push_back(toBytes(ByteView(file).first(size)));
    // The second length starts at 9 + 16 = 25. Each copy has one byte lowered by one, which turns
    // the 00 at 25 into FF.
    for (const int position : {3, 7, 8, 25, 28}) // index, size, count, and both ends of the last length
        --damaged.emplace_back(file)[position];
    // Other contents than the file's, so that even a partly loaded voice would show.
    fill(PresetBank, 0x40);
    const auto before = bankImages(PresetBank);
    for (const Bytes& contents : damaged) {
        ASSERT_TRUE(replaceFile(path, contents));
        EXPECT_FALSE(map.LoadPresets()) << toHex(contents);
        EXPECT_EQ(bankImages(PresetBank), before);
    }

    ASSERT_TRUE(replaceFile(path, file));
    ASSERT_TRUE(map.Load(MapMode::Voice));
    EXPECT_TRUE(map.hasPresetData());
    EXPECT_EQ(voice(PresetBank, 1), voiceImage("V1", 0x11));
}

// The first data byte is at 9 + 4 + 6 = 19, after head, length and name, and that of the second
// voice 16 later. Values of 80 and above, here 80, F7 and FF, are all loaded as 7F.
TEST_F(VoiceMemory, APresetByteThatAMessageCannotCarryIsLoadedAsItIsSent)
{
    // The first data byte of each voice, and the last of the second.
    constexpr std::size_t FirstVoiceData = 19;
    constexpr std::size_t SecondVoiceData = 35;
    fill(PresetBank, 0x01);
    ASSERT_TRUE(map.SavePresets());
    Bytes high = readFile(receivedPresetFile()).value();
    ASSERT_EQ(high.at(FirstVoiceData), 0x01);
    ASSERT_EQ(high.at(SecondVoiceData), 0x11);
    high[FirstVoiceData] = 0x80;
    high[SecondVoiceData] = 0xF7;
    high[SecondVoiceData + 5] = 0xFF;
    Bytes first = voiceImage("V0", 0x01);
    first[6] = 0x7F;
    Bytes second = voiceImage("V1", 0x11);
    second[6] = second[11] = 0x7F;

    for (const QString& path : {receivedPresetFile(), installedPresetFile()}) {
        SCOPED_TRACE(path.toStdString());
        // The received file is preferred, so it must be gone for the installed one to be read in
        // the second round.
        QFile::remove(receivedPresetFile());
        ASSERT_TRUE(replaceFile(path, high));
        fill(PresetBank, 0x40);
        ASSERT_TRUE(map.Load(MapMode::Voice));
        EXPECT_EQ(bankImages(PresetBank), (std::vector{first, second}));
    }
}

TEST_F(VoiceMemory, TheUsersPresetsComeBeforeThoseOfTheInstallation)
{
    // Both calls save to the same path, so the contents are read back before the next call
    // overwrites them.
    const auto keep = [this](int first) {
        fill(PresetBank, first);
        EXPECT_TRUE(map.SavePresets());
        return std::pair(readFile(receivedPresetFile()).value(), bankImages(PresetBank));
    };
    const auto [usersFile, users] = keep(0x01);
    const auto [installedFile, installed] = keep(0x21);
    fill(PresetBank, 0x40);
    const auto none = bankImages(PresetBank);
    const auto place = [](const QString& path, const std::optional<Bytes>& contents) {
        QFile::remove(path);
        ASSERT_TRUE(!contents || replaceFile(path, *contents));
    };

    const struct {
        const char* name;
        std::optional<Bytes> user;
        std::optional<Bytes> installation;
        const std::vector<Bytes>& expected;
    } cases[] = {
        {"both", usersFile, installedFile, users},
        {"the user's alone", usersFile, std::nullopt, users},
        {"the installation's alone", std::nullopt, installedFile, installed},
        {"the user's cut short", Bytes(usersFile.begin(), usersFile.end() - 1), installedFile, installed},
        {"neither", std::nullopt, std::nullopt, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(receivedPresetFile(), c.user);
        place(installedPresetFile(), c.installation);
        fill(PresetBank, 0x40);
        // Compares addresses, not contents: expected refers to one of the three lists above, and
        // none stands for a bank left as it was filled.
        const bool found = &c.expected != &none;
        EXPECT_EQ(map.LoadPresets(), found);
        EXPECT_EQ(map.arePresetsKept(), found);
        EXPECT_EQ(bankImages(PresetBank), c.expected);
    }
}

TEST_F(VoiceMemory, PresetsThatCannotBeKeptAreStillThere)
{
    // A file where the folder should be stops even a user who may write anywhere.
    QDir(userDataFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userDataFolder()).path()));
    ASSERT_TRUE(replaceFile(userDataFolder(), Bytes{1}));
    fill(PresetBank, 0x01);
    EXPECT_FALSE(map.SavePresets());
    EXPECT_TRUE(map.hasPresetData());
    EXPECT_FALSE(map.arePresetsKept());
    // A failed save must not fall back to writing into the installation.
    EXPECT_FALSE(QFile::exists(installedPresetFile()));
}

TEST(VoiceLayouts, AgreeWithTheMemoryWhereARangeSpansMoreThanItsInstances)
{
    // The range of Keys now begins at 3F 00 00, well before its first key. The stored voice and
    // the edit buffer must still place the second key's data at the same offset.
    VoiceMap map(smallVoiceTemplate().with("Keys", "info0=3F0000,41017F,000000,000100,2"));
    map.fill(UserBank, 0x01);
    ASSERT_TRUE(map->LoadToEditBuffer(UserBank, 1));
    EXPECT_EQ(toHex(map.voices.FindVoiceParam(UserBank, 1, {0x41, 1, 1}).value().param),
              map.data("41 01 01"));
}

// A thousand list entries all name the same section of a thousand requests. The text stays small,
// but it asks for 1000 * 1000 requests.
TEST(VoiceTemplates, RequestsThatMultiplyToAnAbsurdNumberDoNotLoad)
{
    QByteArray list = "[bulk_req_list]\ntime_out=0\nReqWaitTime=0\nsize=1000\n";
    QByteArray entry = "[Many]\nname=Many\nsize=1000\n";
    for (int i = 0; i < 1000; ++i) {
        list += QByteArray::number(i) + "=Many\n";
        entry += QByteArray::number(i) + "=0,0E0A00,000000,000003,1\n";
    }
    EXPECT_FALSE(TestMap(smallVoiceTemplate().with((list + entry).constData()), MapMode::Voice).loaded);
}

TEST(VoiceTemplates, ThatPointOutsideTheirListsDoNotLoad)
{
    // Each line hides the good one with the same key, one fault at a time. The name at 43 00 00
    // would start at byte 11 and need 17 of 12 bytes; the duplicate would copy seven bytes from a
    // block of one. Address bytes count from 0 to 2 and banks from 0 to 15, so 3 and 16 are the
    // first values out of range.
    const std::pair<const char*, const char*> faults[] = {
        {"User", "1=0,500000"},                   // no such block
        {"User", "1=0,410001"},                   // not the start of a block
        {"User", "voice_name_adrs=0,430000,6,0"}, // the name runs out of the voice
        {"User", "size=2000000000"},
        {"voice_memory_category", "1=Missing"},
        {"duplicate_blk", "0=0,400000,430000"},          // more to copy than there is
        {"Keys", "info0=410000,41037F,000000,000300,0"}, // four keys on top of each other
        {"voice_memory_template", "size=1\n0=Short\n[Short]\nsize=1\n0=0,400000"},
        {"Voice blocks", "0=1,400000"}, // no such MIDI type
        {"Voice header", "0=1,-3,0,400000,400000,6,0"},
        {"Voice header", "1=0,0,0,00,00,2000000000,3"},
        {"header", "0=0,0E0A00,0E0A00,0E0A03,3,0"},  // the voice byte
        {"hooter", "0=0,0F0A00,0F0A00,0F0A03,2,16"}, // the bank
        {"Request user", "0=0,0E0A,000000,000003,1"},
        {"bulk_out_list", "0=User 1,1,2"}, // the item
        {"bulk_out_list", "0=User 1,2000000000,0"},
        {"Send user", "LibCateNo=-1"},
        {"Send current", "ParameterChangeSize=4"},
    };
    for (const auto& [section, line] : faults)
        EXPECT_FALSE(TestMap(smallVoiceTemplate().with(section, line), MapMode::Voice).loaded) << line;
}

} // namespace
