/*
 * Drives the parameter memory through edits, dumps, lookups and initialisation, and checks what
 * each leaves behind. An edit finds the parameter at an address, stores the value, sends it to the
 * instrument, tells the control surface and marks the address as changed; a dump stores and marks
 * but sends nothing. The InitLinks tests follow an edit on to the linked parameters, whose traits
 * and values depend on it. Reading the recorded messages or changes empties them, so the order of
 * the checks matters. The last two tests take the set of changed addresses by itself.
 */
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ParameterMemory : public testing::Test {
protected:
    TestMap map{smallMultiTemplate()};
};

TEST_F(ParameterMemory, AnEditChangesOneInstanceAndTellsEveryone)
{
    const BLK& parts = map->memory().blocks().at(2);
    Bytes expected = parts.currentMem;
    // Each part has 8 bytes and its volume is the fourth, so part 5 keeps it at 3 + 5 * 8 = 43.
    // Comparing the whole memory shows that no other byte moved.
    expected.at(3 + 5 * 8) = 0x20;

    EXPECT_TRUE(map.edit("37 05 0D", "20"));
    EXPECT_EQ(parts.currentMem, expected);
    EXPECT_EQ(toHex(map->GetParamInitDataPtr(at("37 05 0D"))), "64");
    EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 37 05 0D 20 F7"});
    EXPECT_EQ(map.surface.take(), Texts{"37 05 0D = 32"});
    EXPECT_EQ(map.changed(), Texts{"37 05 0D"});
    EXPECT_EQ(map.alerts, 1);
}

TEST_F(ParameterMemory, TheFrontPanelHearsNeitherOfItsOwnEditsNorOfTheVoiceMaps)
{
    EXPECT_TRUE(map.edit("37 01 0D", "02", EditOrigin::FrontPanel));
    EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 37 01 0D 02 F7"});
    EXPECT_EQ(map.surface.take(), Texts());
    EXPECT_EQ(map.changed(), Texts{"37 01 0D"});

    TestMap voiceMap(smallMultiTemplate(), MapMode::Voice);
    EXPECT_TRUE(voiceMap.edit("37 00 0D", "01"));
    EXPECT_EQ(voiceMap.surface.take(), Texts());
}

TEST_F(ParameterMemory, AByteThatAMessageCannotCarryIsStoredAsItIsSent)
{
    // A MIDI data byte has seven bits, so 90 is cut to 7F before it is stored, and memory and
    // instrument agree.
    EXPECT_TRUE(map.edit("37 05 0D", "90"));
    EXPECT_EQ(map.data("37 05 0D"), "7F");
    EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 37 05 0D 7F F7"});
}

TEST_F(ParameterMemory, RefusesWhatIsNoParameterOrTooShort)
{
    // In turn: a part past the sixteenth, a gap between parameters, no block, the second byte of
    // the two-byte parameter at 47 00 01, then addresses too short, too long and empty. Two bytes
    // are given so that no refusal can come from a lack of data.
    for (const char* address : {"37 10 0D", "37 00 03", "38 00 00", "47 00 02", "37 00", "37 00 0D 00", ""})
        EXPECT_FALSE(map.edit(address, "01 01")) << address;
    EXPECT_FALSE(map->IsValidAddress({1, {0x37, 0x00, 0x0D}}));
    EXPECT_FALSE(map.edit("47 00 01", "01"));
    EXPECT_EQ(map.instrument.take(), Texts());
    EXPECT_EQ(map.changed(), Texts());
}

TEST_F(ParameterMemory, TheFirstBlockThatHoldsAnAddressWins)
{
    // The ranges differ in which of their bytes vary, so they are filed apart.
    TestMap wideFirst(smallMultiTemplate().with("Common", "info0=360000,37017F,000000,000000,0"));
    // Common is listed first and now reaches up to 37 01 7F, so it takes part 1 away from Part,
    // while part 2 stays out of its reach.
    EXPECT_EQ(wideFirst->memory().FindBlock(at("37 01 0D")).value().block->name, "Common");
    EXPECT_EQ(wideFirst->memory().FindBlock(at("37 02 0D")).value().block->name, "Part");

    TestMap wideLast(smallMultiTemplate().with("Part", "info0=360000,470F7F,000000,000F00,8"));
    EXPECT_EQ(wideLast->memory().FindBlock(at("47 01 00")).value().block->name, "Effect");
    EXPECT_EQ(wideLast->memory().FindParam(at("37 05 0D")).value().position(), 3 + 5 * 8);
}

TEST(ParameterLookup, FindsParametersListedInAnyOrderAndTheFirstOfThoseAtOneAddress)
{
    // The highest address listed first, and a second parameter at the address of "Bank LSB".
    TestMap map(smallMultiTemplate()
                    .with("Part", "0=37007F,0,0,1,00,7F,3F,0,4,-1,Last")
                    .with("Part", "6=370001,0,6,1,00,7F,00,0,-1,-1,Shadow"));
    ASSERT_TRUE(map.loaded);
    // The index is the place in the list, not in address order: Last has 0 despite the highest
    // address, and Bank LSB at 1 wins over Shadow at 6.
    const struct {
        const char* address;
        const char* name;
        int index;
    } found[] = {
        {"37 05 7F", "Last", 0},   {"37 05 01", "Bank LSB", 1}, {"37 05 02", "Program", 2},
        {"37 05 0D", "Volume", 3}, {"37 0F 11", "Channel", 5},  {"37 00 20", "Receive 2", 7},
    };
    for (const auto& f : found) {
        SCOPED_TRACE(f.address);
        const auto place = map->memory().FindParam(at(f.address));
        ASSERT_TRUE(place);
        EXPECT_EQ(place->traits().name, f.name);
        EXPECT_EQ(place->index(), f.index);
    }
    // 37 05 00 and 37 05 1F are gone because their lines were replaced above; 7E and 80 lie on
    // either side of the last parameter.
    for (const char* address : {"37 05 00", "37 05 1F", "37 05 7E", "37 05 80", "37 10 7F"})
        EXPECT_FALSE(map->memory().FindParam(at(address))) << address;
}

TEST_F(ParameterMemory, ReachesNeighboursInTheSameInstance)
{
    map.edit("37 05 02", "11");
    // Steps count parameters, not address units, and stay inside the part: a part has 8, so 8
    // steps from the first one lead nowhere.
    EXPECT_EQ(map->GetParamAddressAt(at("37 05 00"), 2), at("37 05 02").address);
    EXPECT_EQ(map->GetParamAddressAt(at("37 05 00"), 8), std::nullopt);
    EXPECT_EQ(map->GetParamAddressAt(at("37 05 00"), -1), std::nullopt);
    EXPECT_EQ(toHex(map->ReadParamBytes(at("37 05 00"), 2)), "11");
    EXPECT_EQ(toHex(map->ReadParamBytes(at("37 00 00"), -1)), "");
    EXPECT_EQ(toHex(map->ReadParamBytes(at("37 0F 20"), 1)), "");

    // The count spans the instances: Effect has 4 parameters in each of 2, so index 3 ends the
    // first instance and index 4 opens the second.
    EXPECT_EQ(map->GetBlockParamCount(1), 8);
    EXPECT_EQ(map->memory().GetParamAddressByIndex(1, 3), at("47 00 06").address);
    EXPECT_EQ(map->memory().GetParamAddressByIndex(1, 4), at("47 01 00").address);
    EXPECT_EQ(map->memory().GetParamAddressByIndex(1, 8), std::nullopt);
    EXPECT_EQ(map->GetBlockByteFlag(1, 9), 1);
    EXPECT_EQ(map->GetBlockByteFlag(1, 10), 0);
    EXPECT_EQ(map->GetBlockParamCount(3), 0);
}

TEST_F(ParameterMemory, StoresADumpAsAWholeBlockOrAsOneInstance)
{
    // An Effect instance takes 5 bytes and the block 10. Four bytes are less than an instance and
    // are refused. From 47 00 00, six bytes fill one instance and eleven fill the block, the
    // surplus byte being dropped. From 47 01 00, even ten bytes fill only that instance. Bytes
    // above 7F are stored as 7F. With 4 parameters to an instance, 4 or 8 addresses are marked.
    const struct {
        const char* address;
        const char* data;
        const char* memory;
        std::size_t marked;
    } cases[] = {
        {"47 00 00", "01 02 03 04", "00 01 02 50 10 00 01 02 50 10", 0},
        {"48 00 00", "01 02 03 04 05", "00 01 02 50 10 00 01 02 50 10", 0},
        {"47 01 00", "01 02 03 04 05", "00 01 02 50 10 01 02 03 04 05", 4},
        {"47 00 00", "11 12 13 14 15 16", "11 12 13 14 15 01 02 03 04 05", 4},
        {"47 01 00", "21 22 23 24 25 26 27 28 29 2A", "11 12 13 14 15 21 22 23 24 25", 4},
        {"47 00 00", "31 32 33 34 35 36 37 38 39 3A 3B", "31 32 33 34 35 36 37 38 39 3A", 8},
        {"47 01 00", "41 80 F7 FF 7F", "31 32 33 34 35 41 7F 7F 7F 7F", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(map->SetBlockData(at(c.address), hex(c.data)), c.marked > 0);
        EXPECT_EQ(toHex(map->memory().blocks().at(1).currentMem), c.memory);
        EXPECT_EQ(map.changed().size(), c.marked);
    }
    EXPECT_EQ(map.instrument.take(), Texts());
}

using InitLinks = ParameterMemory;

TEST_F(InitLinks, AnEditReshapesSendsAndMarksTheTargetsOfItsInstance)
{
    EXPECT_TRUE(map.edit("47 01 00", "01"));

    const PRM_INFO time = map->GetParamInfo(at("47 01 01")).value();
    EXPECT_EQ(time.name, "Time");
    EXPECT_EQ(toHex(time.minimum), "00 05");
    EXPECT_EQ(toHex(time.maximum), "01 7F");
    EXPECT_EQ(toHex(map->GetParamInitDataPtr(at("47 01 01"))), "00 19");
    EXPECT_EQ(map->GetParamInfo(at("47 00 01")).value().name, "First");
    // A new value, a value clamped into its new limits, and one that stays but is sent all the same.
    EXPECT_EQ(toHex(map->memory().blocks().at(1).currentMem), "00 01 02 50 10 01 00 19 20 10");
    // 47 01 03 is cut from 50 to 20 and marked below, yet no message goes out for it.
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 10 5B 47 01 00 01 F7", "F0 7D 10 5B 47 01 01 00 19 F7",
                                            "F0 7D 10 5B 47 01 06 10 F7"}));
    EXPECT_EQ(map.changed(), (Texts{"47 01 00", "47 01 01", "47 01 03", "47 01 06"}));
}

TEST(InitLinkTargets, OfALongerAddressTakeTheirTraitsValueAndInitialValueFromTheEdit)
{
    // The link's first target lies in a block of a type whose addresses have four bytes, one more than its
    // source's. The edit's one pass over the link must reach it as well as the others.
    TestMap map(smallMultiTemplate()
                    .with("midi_format_list", "size=4")
                    .with("midi_format_list", "3=wide")
                    .with("midi_format", "size=2")
                    .with("midi_format", "1=3,-1,-1,-1")
                    .with("block_list", "size=4")
                    .with("block_list", "3=Wide")
                    .with("Targets", "0=1,50000000,00000000")
                    .with(R"(
[wide]
midi_type=0
midi_format=4,F07D105C
device_num_pos=2
byte_count_pos=-1
adrs_pos=4
checksum=-1,0
header=0
adrsLen=4
modify_flag=0
[Wide]
Name=Wide
MemSize=2
midi=1
adrsInfoSize=1
info0=50000000,5000007F,00000000,00000000,2
BlkPrmSize=1
size=2
0=50000000,0,0,2,00,7F,01,4,6,-1,Wide
1=50000001,0,1,0,00,7F,02)"));
    ASSERT_TRUE(map.loaded);
    const PRM_ADDRESS wide{1, {0x50, 0x00, 0x00, 0x00}};
    // The line put into Targets replaces its first entry, so 00 19 goes to 50 00 00 00, in the
    // format with four address bytes, and not to 47 01 01.
    EXPECT_TRUE(map.edit("47 01 00", "01"));
    const PRM_INFO info = map->GetParamInfo(wide).value();
    EXPECT_EQ(info.name, "Time");
    EXPECT_EQ(toHex(info.minimum), "00 05");
    EXPECT_EQ(toHex(info.maximum), "01 7F");
    EXPECT_EQ(toHex(map->GetParamBytes(wide)), "00 19");
    EXPECT_EQ(toHex(map->GetParamInitDataPtr(wide)), "00 19");
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 10 5B 47 01 00 01 F7", "F0 7D 10 5C 50 00 00 00 00 19 F7",
                                            "F0 7D 10 5B 47 01 06 10 F7"}));
}

TEST_F(InitLinks, ASilentShortDataSetTouchesOnlyItsItems)
{
    // 0A selects a data set shorter than the list of targets: 47 00 03 gets 33 without a message,
    // and 47 00 06, past its end, keeps its traits. The one message is the edit itself.
    map.edit("47 00 00", "0A");
    EXPECT_EQ(map.data("47 00 03"), "33");
    EXPECT_EQ(map->GetParamInfo(at("47 00 06")).value().name, "Third");
    EXPECT_EQ(map.instrument.take().size(), 1U);
}

TEST_F(InitLinks, AnUnknownValueIsTriedWithTheByteBeforeIt)
{
    map.edit("47 00 00", "07");
    EXPECT_EQ(map.changed(), Texts{"47 00 00"}) << "the first byte of a block has none before it";
    // 07 alone leads nowhere, as the first edit showed. Here the byte before it in memory is the
    // last of instance 0, 10, and the two together lead to the data set with Lag.
    map.edit("47 01 00", "07");
    EXPECT_EQ(map->GetParamInfo(at("47 01 01")).value().name, "Lag");
}

TEST(InitLinkTraits, ATargetLinkedBackToItsTemplatesTraitsIsMarkedOnceAndLikeTheOthers)
{
    // Data set 2 gives "Time" of each instance the traits that the template gives it.
    TestMap map(smallMultiTemplate()
                    .with("Types", "3=02,2")
                    .with("Types", "size=4")
                    .with("Init data", "2=Plain")
                    .with("Init data", "size=3")
                    .with("[Plain]\nprmSize=1\nsize=2\n0=2,00,7F,FF,4,6,First\n1=0,00,7F,FF"));
    ASSERT_TRUE(map.loaded);
    const auto traitsOf = [&](const char* address) {
        const PRM_INFO info = map->GetParamInfo(at(address)).value();
        return info.name.toStdString() + ' ' + toHex(info.minimum) + '-' + toHex(info.maximum) + ' '
               + std::to_string(info.assignStyle) + ' ' + std::to_string(info.dispStyle);
    };
    const std::string untouched = traitsOf("47 00 01");
    EXPECT_EQ(untouched, "First 00 00-7F 7F 4 6");

    map.edit("47 01 00", "0A");
    EXPECT_EQ(traitsOf("47 01 01"), "Lag 00 00-02 00 4 7");
    map.changed();
    map.edit("47 01 00", "02");
    EXPECT_EQ(traitsOf("47 01 01"), untouched);
    EXPECT_EQ(map.changed(), (Texts{"47 01 00", "47 01 01"}));
    // The same edit again finds the traits in place, so only the edited address is marked.
    map.edit("47 01 00", "02");
    EXPECT_EQ(map.changed(), Texts{"47 01 00"});

    map.edit("47 00 00", "0A");
    EXPECT_EQ(traitsOf("47 00 01"), "Lag 00 00-02 00 4 7");
    EXPECT_EQ(traitsOf("47 01 01"), untouched);
}

TEST(InitLinkIndices, ThatPointNowhereLoadAndLeaveThatValueWithoutEffect)
{
    // Each row breaks one index on the way from parameter to link, address set, data map and data
    // set. The edit must then act as if there were no link: it stores, sends and marks its own
    // parameter and nothing else.
    const std::pair<const char*, const char*> cases[] = {
        {"Effect", "0=470000,0,0,1,00,7F,00,0,4,1,Type"}, // no link 1
        {"InitLinkList", "0=1,0"},                        // no address set 1
        {"InitLinkList", "0=0,-1"},                       // no data map -1
        {"InitLinkList", "0=0,1"},                        // no data map 1
        {"Types", "0=01,2"},                              // no data set 2
    };
    for (const auto& [section, line] : cases) {
        SCOPED_TRACE(std::string(section) + ": " + line);
        TestMap map(smallMultiTemplate().with(section, line));
        ASSERT_TRUE(map.loaded);
        map->InitMemory();
        EXPECT_EQ(map.changed(), Texts());
        const Bytes before = map->memory().blocks().at(1).currentMem;
        const Bytes initialBefore = map->memory().blocks().at(1).initMem;

        EXPECT_TRUE(map.edit("47 01 00", "01"));
        EXPECT_EQ(map->GetParamInfo(at("47 01 01")).value().name, "First");
        EXPECT_EQ(map->memory().blocks().at(1).initMem, initialBefore);
        Bytes expected = before;
        expected.at(5) = 0x01;
        EXPECT_EQ(map->memory().blocks().at(1).currentMem, expected);
        EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 47 01 00 01 F7"});
        EXPECT_EQ(map.changed(), Texts{"47 01 00"});
    }

    // The map's other keys still lead somewhere.
    TestMap map(smallMultiTemplate().with("Types", "0=01,2"));
    map.edit("47 01 00", "0A");
    EXPECT_EQ(map->GetParamInfo(at("47 01 01")).value().name, "Lag");
}

TEST_F(InitLinks, InitMemoryKeepsTheValuesAndMarksOnlyWhatChanges)
{
    map->SetBlockData(at("47 00 00"), hex("0A 01 02 03 04 01 05 06 70 08"));
    map.changed();
    // Traits follow the stored types but values stay: 70 remains at 47 01 03, where an edit to
    // type 01 cuts 50 to 20. The shorter data set of instance 0 leaves 47 00 06 unmarked.
    map->InitMemory();

    EXPECT_EQ(map->GetParamInfo(at("47 00 01")).value().name, "Lag");
    EXPECT_EQ(map->GetParamInfo(at("47 01 01")).value().name, "Time");
    EXPECT_EQ(toHex(map->memory().blocks().at(1).currentMem), "0A 01 02 03 04 01 05 06 70 08");
    EXPECT_EQ(toHex(map->GetParamInitDataPtr(at("47 00 03"))), "33");
    EXPECT_EQ(map.instrument.take(), Texts());
    EXPECT_EQ(map.changed(), (Texts{"47 00 01", "47 00 03", "47 01 01", "47 01 03", "47 01 06"}));

    map->InitMemory();
    EXPECT_EQ(map.changed(), Texts());
}

TEST(ChangedAddressSet, ABusyAddressCannotStarveTheRest)
{
    ChangedAddresses changed;
    // Addresses come out sorted, not as marked, and the last number counts before the middle one:
    // {1, 9, 0} is ahead of {1, 0, 1}.
    const MidiAddress first{1, 9, 0}, second{1, 0, 1}, third{2, 0, 0};
    for (const MidiAddress address : {third, second, first})
        EXPECT_TRUE(changed.mark(address));
    EXPECT_FALSE(changed.mark(first));

    EXPECT_EQ(changed.take(), first);
    // Marked again while others wait, the first address comes round only after the second and
    // third.
    changed.mark(first);
    EXPECT_EQ(changed.take(), second);
    EXPECT_EQ(changed.take(), third);
    EXPECT_EQ(changed.take(), first);
    EXPECT_EQ(changed.take(), std::nullopt);
}

TEST(ChangedAddressSet, TheAlertComesOutsideTheLock)
{
    struct : ChangeAlert {
        void alert() override
        {
            // If the lock were still held during the alert, this thread would wait for it while
            // join waits for the thread, and the test would hang. A call on the alerting thread
            // could miss that with a lock that its holder may take twice.
            std::thread([this] { drained = map.GetChangedParam(); }).join();
        }
        CPrmCtrl map{this};
        std::optional<MidiAddress> drained;
    } task;

    task.map.NotifyParamChanged({0x37, 2, 3});
    EXPECT_EQ(task.drained, (MidiAddress{0x37, 2, 3}));
}

} // namespace
