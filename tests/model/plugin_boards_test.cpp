/*
 * Checks how plug-in boards are read from the files given to a map and how they then take part in
 * it. A board file brings its own blocks and styles and names a voice file, whose sections lead
 * down to voice names by bank and program. Loaded boards extend the map's list of board types, and
 * the selected one answers for a block of the same name in the map. A faulty board is dropped
 * while a sound one beside it still loads.
 */
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

namespace {

/// Its block "Common" stands in for the multi's.
TemplateText board(const char* identity)
{
    return TemplateText(R"(
[PlugInBorad]
MSB=63
LSB=1
VoiceFile=voices.qvn
[block_list]
size=1
0=Common
[Common]
Name=Common
MemSize=4
midi=0
adrsInfoSize=1
info0=360000,36007F,000000,000000,0
BlkPrmSize=1
size=4
0=360000,0,0,1,00,7F,05,0,500,-1,Board's own
[DispStyleList]
size=1
0=Words
[Words]
szPrm=1
size=2
0=05,Early
1=05,Late
[AssignStyleList]
size=0
[AssignStyleDataList]
size=0)")
        .with("PlugInBorad", identity);
}

// Halves gives programs 0 to 63 to Lower and 64 to 200 to Upper. A row counts only inside its
// range and below 128, so program 70 in Lower and 130 in Upper yield no name.
const TemplateText Voices = R"(
[qvn_list]
size=1
0=63,Halves
[Halves]
type=0
size=2
0=0,63,Lower
1=64,200,Upper
[Lower]
type=2
size=2
0=5,3,Piano
1=70,3,Outside its half
[Upper]
type=2
size=2
0=64,3,Organ
1=130,3,No program)";

const TemplateText Multi = smallMultiTemplate()
                               .with(R"(
[DispStyleList]
size=1
0=PlugInBoardName
[PlugInBoardName]
szPrm=3
size=5
0=000000,None
[AssignStyleList]
size=1
0=0,2,0
[AssignStyleDataList]
size=1
0=PlugInBoardType
[PlugInBoardType]
prmSize=3
size=1
0=000000)")
                               .with("Common", "1=360060,0,1,3,00,03,00,100,100,-1,Board");

class PlugInBoards : public testing::Test {
protected:
    TestMap map{Multi,
                MapMode::Multi,
                {{"plugin/a.tpm", board("Name=Small\nProductNo=2")},
                 {"plugin/b.TPM", board("Name=The larger file\nProductNo=10")},
                 {"plugin/voices.qvn", Voices}}};
};

TEST_F(PlugInBoards, LoadLargestFirstAndFillTheSpecialStyles)
{
    ASSERT_EQ(map->plugInBoards().GetBoardCount(), 2);
    const PRM_ADDRESS selector = at("36 00 60");
    // Value 1 is the board from the longer file: 3F 01 0A is its MSB 63, its LSB 1 and its product
    // number 10.
    EXPECT_EQ(map->ValueToData(selector, hex("00 00 01")), hex("3F 01 0A"));
    EXPECT_EQ(map->DataToValue(selector, hex("3F 01 02")), hex("00 00 02"));
    EXPECT_EQ(map->ValueToText(selector, hex("3F 01 0A")), "The larger file");
    EXPECT_EQ(map->ValueToText(selector, hex("00 00 00")), "None");

    const PLUG_VOICE_LSB& names = map->plugInBoards().boards()[0].voices.at(63).at(3);
    EXPECT_EQ(names.size(), 128U);
    EXPECT_EQ(names.GetAt(5), "Piano");
    EXPECT_EQ(names.GetAt(64), "Organ");
    EXPECT_EQ(names.GetAt(70), "Silence");
}

TEST_F(PlugInBoards, TheSelectedBoardStandsInForBlocksOfTheSameName)
{
    map->SelectPluginBoard(1, false);
    // The board's word list has 05 twice, and the first match wins.
    EXPECT_EQ(map->ValueToText(at("36 00 00"), map->GetParamData(at("36 00 00"))), "Early");
    EXPECT_EQ(map.data("37 00 0D"), "64");
    // The edit reaches board 1 alone, which owns the second four of the 8 bytes.
    map.edit("36 00 00", "07");
    EXPECT_EQ(toHex(map->plugInBoards().GetBoardData()), "05 00 00 00 07 00 00 00");

    map->SelectPluginBoard(2, true);
    EXPECT_EQ(map.data("36 00 00"), "40");
    map->SelectPluginBoard(0, false);
    EXPECT_EQ(map.data("36 00 00"), "40") << "clearing the check hands the map's contents to the board";

    // Two boards of 4 bytes need 8, so 7 are refused and nothing is stored.
    EXPECT_FALSE(map->plugInBoards().SetBoardData(Bytes(7, 1)));
    EXPECT_EQ(toHex(map->plugInBoards().GetBoardData()), "40 00 00 00 07 00 00 00");
    EXPECT_TRUE(map->plugInBoards().SetBoardData(hex("01 02 03 04 05 06 07 08")));
    EXPECT_EQ(map.data("36 00 00"), "01");
    map->InitPluginBoardData();
    EXPECT_EQ(toHex(map->plugInBoards().GetBoardData()), "05 00 00 00 05 00 00 00");
}

TEST(PlugInBoardFaults, AFaultyBoardIsLeftOut)
{
    const TemplateText faulty = board("Name=Faulty\nProductNo=1\nVoiceFile=other.qvn");
    const struct {
        const char* name;
        TemplateText board;
        TemplateText voices;
    } cases[] = {
        {"no name", board("ProductNo=1"), Voices},
        {"parameter outside its block", faulty.with("Common", "MemSize=0"), Voices},
        {"voice file elsewhere", faulty.with("PlugInBorad", "VoiceFile=../outside.qvn"), Voices},
        {"no voice list", faulty, Voices.withoutSection("qvn_list")},
        {"unknown voice section", faulty, Voices.with("Lower", "type=1")},
        {"voice sections in a circle", faulty, Voices.with("Halves", "1=0,127,Halves")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(Multi, MapMode::Multi,
                    {{"PlugIn/faulty.tpm", c.board},
                     {"PlugIn/other.qvn", c.voices},
                     {"outside.qvn", Voices},
                     {"PlugIn/sound.tpm", board("Name=Sound\nProductNo=2")},
                     {"PlugIn/voices.qvn", Voices}});
        ASSERT_EQ(map->plugInBoards().GetBoardCount(), 1);
        EXPECT_EQ(map->plugInBoards().GetBoardInfo(0).value().Name, "Sound");
    }
}

} // namespace
