/*
 * Small template texts are loaded as maps, mostly with one line or section changed, to check what
 * is refused, what is read and what a second load leaves behind. A load that fails must leave an
 * empty map, not part of one. The last test watches when the control surface is started, which
 * depends on both the mode and the success of the load.
 */
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

namespace {

TEST(MapLoading, ATemplateThatPointsOutsideOrCountsAbsurdlyFails)
{
    const TemplateText sound = smallMultiTemplate().with(R"(
[AssignStyleList]
size=1
0=0,1,0
[AssignStyleDataList]
size=1
0=Table
[Table]
prmSize=1
size=1
0=7F)");
    // If the unchanged template did not load, each fault below would seem to be caught.
    ASSERT_TRUE(TestMap(sound).loaded);

    // Each entry replaces one line of the sound template, so that line alone must make the load
    // fail. They are indexes past a list, negative or huge sizes, positions outside a message or
    // block, and lists that promise more lines than they have, such as a size of 2 for a table
    // with one line.
    const std::pair<const char*, const char*> faults[] = {
        {"midi_format", "0=3,-1,1,2"},
        {"midi_format", "size=2000000000"},
        {"midi_format_list", "size=-1"},
        {"change", "midi_format=2000000000,F07D"},
        {"change", "device_num_pos=7"},
        {"change", "adrs_pos=-1"},
        {"change", "adrsLen=200"},
        {"change", "data_pos=8"},
        {"change", "data_pos=-2"},
        {"dump", "byte_count_pos=8"},
        {"dump", "checksum=-2,0"},
        {"common_info", "part_mode=1"},
        {"common_info", "voice_mode=1"},
        {"block_list", "1=Absent"},
        {"Part", "MemSize=127"},
        {"Part", "MemSize=2000000000"},
        {"Part", "midi=1"},
        {"Part", "midiformat=1"},
        {"Part", "info0=370000,370F7F,000000,000F00,9"},
        {"Part", "info0=370000,370F7F,000000,000F00,-1"},
        {"Part", "info0=370000,370F7F,000F00,000000,8"},
        {"Part", "info0=000000,FFFFFF,000000,FFFFFF,0"},
        {"Part", "0=3700,0,0,1,00,7F,3F,0,4,-1,Short address"},
        {"Part", "0=370000,1,0,1,00,7F,3F,0,4,-1,No such range"},
        {"Part", "0=370000,0,-1,1,00,7F,3F,0,4,-1,Before the block"},
        {"Effect", "4=470006,0,0,2,00,7F,10,0,4,-1,No second line"},
        {"solo_mute_info", "size=2000000000"},
        {"solo_mute_info", "midi_format=1"},
        {"Hall", "2=2,00,20,FF,0,4,Larger than its target"},
        {"Hall", "0=7FFFFFFF,00,01,00,4,6,Time"},
        {"AssignStyleList", "0=0,1,1"},
        {"Table", "prmSize=2000000000"},
        {"Table", "size=2"},
    };
    for (const auto& [section, line] : faults) {
        SCOPED_TRACE(std::string(section) + ": " + line);
        TestMap map(sound.with(section, line));
        EXPECT_FALSE(map.loaded);
        // The common block itself is sound in these templates, yet its address must be unknown
        // after a failed load.
        EXPECT_FALSE(map->IsValidAddress(at("36 00 00")));
    }
    for (const char* section :
         {"common_info", "midi_format", "Init data", "DispStyleList", "AssignStyleList"})
        EXPECT_FALSE(TestMap(sound.withoutSection(section)).loaded) << section;
}

TEST(MapLoading, BlocksThatMultiplyToAnAbsurdSizeFail)
{
    // 30000 blocks of 32000 bytes would take 960 million bytes, so the limit must hold for the
    // total and not just for each number.
    QByteArray list = "[block_list]\nsize=30000\n";
    for (int i = 0; i < 30000; ++i)
        list += QByteArray::number(i) + "=Common\n";
    EXPECT_FALSE(TestMap(smallMultiTemplate().with(list.constData()).with("Common", "MemSize=32000")).loaded);
}

TEST(MapLoading, AParameterListEndsWithItsLinesOrAtSizeZero)
{
    // The list is cut after three parameters in three ways: by its own size, by the block's
    // parameter count, or by a fourth line whose size is 0. Address 02 stays valid, while 0D and
    // what follows are gone.
    for (const char* line : {"size=3", "BlkPrmSize=3", "3=37000D,0,3,0"}) {
        SCOPED_TRACE(line);
        TestMap map(smallMultiTemplate().with("Part", line));
        EXPECT_TRUE(map->IsValidAddress(at("37 00 02")));
        EXPECT_FALSE(map->IsValidAddress(at("37 00 0D")));
        EXPECT_FALSE(map->IsValidAddress(at("37 00 10")));
    }
}

TEST(MapLoading, ReadsTheSettingsOfTheWholeMap)
{
    TestMap map(smallMultiTemplate().with(R"(
[common_info]
edit_mode=1
part_mode=1
voice_mode=1
lib_mode=3,4
[voice_mode]
midi_format=2,F07D
data_pos=1
mode_on=5
mode_off=6
[voice_name_info]
terminator=0
invalid_num=3
0=1
2=3
invalid_head_num=1
head0=32
[part_mode]
part_max=16
board_max=3
data_pos=1
data_status=1
waitTime=20
size=2
0=0,370004,2,0102
1=0,370005,1,03,7
[AssignRule]
size=1
0=Rule
[Rule]
size=3
1=2,3)"));
    ASSERT_TRUE(map.loaded);

    const MapSettings& settings = map->memory().settings();
    EXPECT_EQ(settings.libraryMode, (std::array{3, 4}));
    // The template does not set this, and -1 stands for a setting that is absent.
    EXPECT_EQ(settings.initialEdit, (std::array{-1, -1}));
    EXPECT_EQ(settings.voiceMode.value().message, hex("F0 7D"));
    EXPECT_EQ(map->memory().GetNameTerminator(), '\0');
    EXPECT_EQ(settings.voiceNames.invalidNumbers, hex("01 00 03"));
    EXPECT_EQ(settings.voiceNames.invalidHeadNumbers, hex("20"));
    const auto& assignments = settings.partMode.value().assignments;
    EXPECT_EQ(assignments.at(0).data, hex("01 02"));
    // The first assignment leaves out the fifth value, the second gives 7.
    EXPECT_EQ(assignments.at(0).option, -1);
    EXPECT_EQ(assignments.at(1).option, 7);
    EXPECT_EQ(settings.assignRules.at(0).infos.at(0).offset, 0);
    EXPECT_EQ(settings.assignRules.at(0).infos.at(2).offset, 2);
    EXPECT_EQ(map->memory().parameterNames().at(1).GetAt(2), "Second");
}

TEST(MapLoading, LoadingAgainGivesWhatTheFirstLoadGave)
{
    TestMap map(smallMultiTemplate());
    // A copy, so that it can still be compared after the second load has replaced the map's
    // contents.
    const auto info = map->GetParamInfo(at("47 00 01")).value();
    map.edit("47 00 00", "01");
    map.edit("37 02 0D", "00");
    map->SetPartSolo(3, true, false);
    map->midiContext().deviceNumber = 5;
    map.instrument.take();

    ASSERT_TRUE(map->Load(MapMode::Multi));
    // The counts are those of a single load: the second replaces the lists and does not add to
    // them.
    EXPECT_EQ(map->memory().GetBlockCount(), 3);
    EXPECT_EQ(map->memory().parts().GetPartCount(), 16);
    EXPECT_TRUE(map->GetParamInfo(at("47 00 01")).value() == info);
    EXPECT_EQ(map.data("47 00 01"), "01 02");
    EXPECT_EQ(map.data("37 02 0D"), "64");
    map.edit("37 02 0D", "01");
    // The message is for device 0 again, and it is sent at once and alone, so neither the device
    // number nor the solo has outlived the load.
    EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 37 02 0D 01 F7"});

    EXPECT_FALSE(map->Load(MapMode::Voice)) << "this installation has no voice template";
    // The multi loaded before is gone too, although the new load failed.
    EXPECT_EQ(map->memory().GetBlockCount(), 0);
}

TEST(MapLoading, OnlyALoadedMultiStartsTheSurfaceAndOnlyOnceAllElseIsRead)
{
    struct Start {
        CPrmCtrl* map;
        QString folder;
        std::size_t triggers;
    };
    // The starter is declared before the maps that point to it, so it outlives them.
    struct Starter : SurfaceStarter {
        void startSurface(CPrmCtrl& multi, const QString& folder) override
        {
            // The number of triggers is noted during the call, since a look at the map afterwards
            // could not show whether they were read before or after the start.
            starts.push_back({&multi, folder, multi.copyRules().triggers().size()});
        }
        std::vector<Start> starts;
    } starter;

    TestMap multi(smallMultiTemplate().with(R"(
[PrmCopyInfo]
repeat_cnt=16
repeat_address=0,000100
BankMSB=0,370000
BankLSB=0,370001
Trigger=0,370002)"));
    // The map was already loaded when it was made, without a starter, so it has to be loaded once
    // more.
    multi->setSurfaceStarter(&starter);
    ASSERT_TRUE(multi->Load(MapMode::Multi));
    ASSERT_EQ(starter.starts.size(), 1U);
    EXPECT_EQ(starter.starts[0].map, &multi.map);
    EXPECT_EQ(starter.starts[0].folder, instrumentFolder());
    EXPECT_EQ(starter.starts[0].triggers, 16U);

    EXPECT_FALSE(multi->Load(MapMode::Voice)) << "this installation has no voice template";
    TestMap broken(smallMultiTemplate().withoutSection("common_info"));
    broken->setSurfaceStarter(&starter);
    EXPECT_FALSE(broken->Load(MapMode::Multi));
    TestMap voices(emptyTemplate(), MapMode::Voice);
    voices->setSurfaceStarter(&starter);
    ASSERT_TRUE(voices->Load(MapMode::Voice));
    // The count is still 1 after a missing template, a broken multi and a voice map that did load.
    EXPECT_EQ(starter.starts.size(), 1U);
}

} // namespace
