/*
 * Checks how banks are listed and found by their two select numbers, and where voice names come
 * from: the voice memory for the user bank, a multi map's name table for the general one. The
 * second test reads single header items of a stored voice.
 */
#include "model/voices/voice_banks.h"
#include "tests/model/test_voices.h"

#include <gtest/gtest.h>

namespace {

// Row 2 has an empty field and is dropped, which leaves rows 1, 4, 5 and 6 at positions 0 to 3.
// Row 5 repeats the numbers of row 1, and the earlier row is found.
constexpr char BankList[] = R"(
[VoiceSelectType0]
CategoryNum=6
1=1,USR,User Bank,0,63,8
2=1,,Too Short,0,63,9
4=0,GM,General,0,0,0
5=1,TWO,Same Numbers,1,63,8
6=1,BAD,No Category,99,63,10
)";

constexpr char NameTable[] = R"(
[DispStyleList]
size=1
0=Names
[Names]
szPrm=1
size=2
0=00,Piano
1=01,Organ
)";

TEST(VoiceBanks, NameVoicesFromTheVoiceMemoryOrFromTheStyleMap)
{
    const TestMap multi(emptyTemplate().with(NameTable));
    VoiceMap voices(smallVoiceTemplate(), MapMode::Voice, {{"parts.ini", BankList}});
    ASSERT_TRUE(multi.loaded && voices.loaded);
    voices->setStyleMap(multi.map);
    voices.fill(UserBank, 0x01);
    CVoiceBanks banks;
    ASSERT_TRUE(banks.Load(voices.map));

    EXPECT_EQ(banks.count(), 4);
    EXPECT_EQ(banks.GetNthBank(1).value().secondName, "GM");
    EXPECT_EQ(banks.GetBankName(63, 8).value().name, "User Bank");
    EXPECT_EQ(banks.GetBankName(63, 10).value().position, 3);
    EXPECT_FALSE(banks.GetBankName(63, 9));

    EXPECT_EQ(banks.GetVoiceCount(63, 8), 4);
    EXPECT_EQ(banks.GetVoiceName(63, 8, 2), "V2");
    // Numbers are shown from 1, and 33 is the category in decimal: 0x01 + 2 * 16 = 0x21.
    EXPECT_EQ(banks.GetVoiceText(63, 8, 2), "  3 33 V2 ");
    EXPECT_FALSE(banks.GetVoiceText(63, 8, 4));
    EXPECT_FALSE(banks.GetVoiceName(63, 8, 4));
    EXPECT_FALSE(banks.GetVoiceText(63, 10, 0));

    EXPECT_EQ(banks.GetVoiceCount(0, 0), 2);
    EXPECT_EQ(banks.GetVoiceName(0, 0, 1), "Organ");
    EXPECT_EQ(banks.GetVoiceText(0, 0, 1), "  2 Organ");
}

TEST(VoiceBanks, HeaderItemsDescribeAVoice)
{
    // Widens the number from one byte to two, hence 00 03 below.
    VoiceMap voices(smallVoiceTemplate().with("Voice header", "1=0,0,0,00,00,2,3,Number"));
    voices.fill(UserBank, 0x01);

    EXPECT_EQ(voices->GetVoiceHeaderData(0, UserBank, HeaderItem::Number, 3), hex("00 03"));
    EXPECT_EQ(voices->GetVoiceHeaderData(0, UserBank, HeaderItem::Category, 3), hex("31"));
    EXPECT_FALSE(voices->GetVoiceHeaderData(0, UserBank, HeaderItem::Name, 3));
    EXPECT_FALSE(voices->GetVoiceHeaderData(0, UserBank, HeaderItem::Category, 4));
    // Item 3 is past the three header items, and the next line asks for a header template that
    // does not exist.
    EXPECT_EQ(voices->GetVoiceItemText(0, UserBank, 3, 0), "");
    EXPECT_EQ(voices->GetVoiceItemText(1, UserBank, HeaderItem::Name, 0), "");
}

} // namespace
