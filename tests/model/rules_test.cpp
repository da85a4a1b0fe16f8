/*
 * Checks the rules that follow an edit: switches that exclude each other, values copied from a
 * chosen voice into a part, and links that choose how a parameter reads. Each test composes a
 * template text, loads it through TestMap, edits single addresses and compares the stored data,
 * the noted changes, the messages sent and the calls to the front panel. ParameterCopy pairs a
 * voice map with a multi map that reads from it, so a voice must be stored before a part can
 * choose it.
 */
#include "tests/model/link_after_the_rules.h"
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Number 1 is missing from the list, Absent has no section and Incomplete has no addresses, yet
// entry 4 has to work all the same. Its one line pairs the switch at 37 00 10 with the value at 37
// 00 11, and the step 000100 repeats the pair for 16 parts, so part 5 has 37 05 10 and 37 05 11.
const char* const ExclusiveRules = R"(
[param_special_func]
size=5
0=Absent
2=Incomplete
3=Other
4=Exclusive
[Incomplete]
func_type=100
[Other]
func_type=1
repeat_cnt=0
repeat_address=000000,000000
param_size=1
0=0,360000,0,360060
[Exclusive]
func_type=100
repeat_cnt=16
repeat_address=000100,000000
param_size=1
0=0,370010,0,370011)";
const TemplateText Exclusive = smallMultiTemplate().with(ExclusiveRules);

/// Parts 1 and 5 are switched on with the values 2 and 4; part 3 is off with the value 2. The memory is
/// written by hand, since a store would keep the eighth bit of part 5's switch as it is sent: not at all.
void prepareSwitches(TestMap& map)
{
    // Part 3's switch is not listed because it keeps the template's initial 00.
    for (const auto& [address, data] : {std::pair{"37 01 10", "02"},
                                        {"37 01 11", "02"},
                                        {"37 03 11", "02"},
                                        {"37 05 10", "83"},
                                        {"37 05 11", "04"}})
        std::ranges::copy(hex(data), map->memory().FindParam(at(address)).value().current().begin());
}

TEST(ExclusiveSwitch, SwitchingOnTurnsOffThoseWithAnotherValue)
{
    TestMap map(Exclusive);
    prepareSwitches(map);
    // Bit 0 alone does not count as switched on, so the rule leaves part 5 as it was.
    map.edit("37 03 10", "01");
    EXPECT_EQ(map.data("37 05 10"), "83");

    map.edit("37 03 10", "02");
    EXPECT_EQ(map.data("37 01 10"), "02");
    // Part 5 holds 04 against part 3's 02, so its switch loses bit 1, and bit 7 with it: 83
    // becomes 01. Part 1 also holds 02 and stays on.
    EXPECT_EQ(map.data("37 05 10"), "01");
    EXPECT_EQ(map.changed(), (Texts{"37 03 10", "37 05 10"}));
    // One message for each of the two edits; the switch that the rule turned off is noted as
    // changed but not sent.
    EXPECT_EQ(map.instrument.take().size(), 2U);
}

TEST(ExclusiveSwitch, ADifferingValueTurnsItsOwnSwitchOff)
{
    TestMap map(Exclusive);
    prepareSwitches(map);
    // Part 5 is on and holds 04 too, so part 1 may stay on. With 05 they differ, and the part just
    // edited gives way, not part 5.
    map.edit("37 01 11", "04");
    EXPECT_EQ(map.data("37 01 10"), "02");
    map.edit("37 01 11", "05");
    EXPECT_EQ(map.data("37 01 10"), "00");
    EXPECT_EQ(map.data("37 05 10"), "83");
}

TEST(ExclusiveSwitch, AnEarlierRuleOfAnotherKindEndsTheSearch)
{
    for (const char* repeats : {"repeat_cnt=0", "repeat_cnt=-1"}) {
        SCOPED_TRACE(repeats);
        // Lines go in at the head of the section and the first of equal keys is read, so the new
        // count replaces the 0 below it. The added pair targets 37 03 10 itself: the edit meets
        // entry 3 first and does not get as far as entry 4.
        TestMap map(Exclusive.with("Other", repeats).with("Other", "0=0,360000,0,370310"));
        prepareSwitches(map);
        map.edit("37 03 10", "02");
        EXPECT_EQ(map.data("37 05 10"), "83");
    }
}

// A part in bank 3F 08 or 3F 00 copies when its program is written. The source stays at 36 00 00
// and 36 00 01 while the target moves by 000100 a part, so part 3 receives them at 37 03 11 and 37
// 03 10.
const TemplateText Copying = smallMultiTemplate().with(R"(
[PrmCopyInfo]
repeat_cnt=16
repeat_address=0,000100
BankMSB=0,370000
BankLSB=0,370001
Trigger=0,370002
bank_size=2
0=3F,08,0,Normal
1=3F,00,0,Normal
[InfoNormal]
repeat_address=000000,000100
copy_param_size=2
0=0,360000,0,370011
1=0,360001,0,370010)");

/// A multi map, and a voice map whose voices 0 and 1 hold 40 and 21 at the address that parts copy from.
class ParameterCopy : public testing::Test {
protected:
    ParameterCopy()
    {
        // The edit reaches only the voice being edited; storing that as voice 1 lets a part find
        // 21 there. Voice 0 keeps the initial 40.
        voices.edit("36 00 00", "21");
        EXPECT_TRUE(voices->StoreEditBuffer(0, 1));
        multi->setVoiceMap(&voices.map);
    }

    TestMap voices{smallMultiTemplate().with(R"(
[voice_memory_category]
size=1
0=User
[User]
current=0
name=User
voice_name_adrs=0,360060,3,0
voice_cate_adrs=0,360000,1,0
voice_num=2
template=0
edit=1
size=1
0=0,360000)"),
                   MapMode::Voice};
    // Declared after the voice map, so it is destroyed first: it holds a pointer to that map.
    TestMap multi{Copying};
};

/// Notes what the front panel is told, and what part 5's switch holds at that moment, which the exclusive
/// switches turn off when part 3's is turned on.
struct WatchingSurface : RecordingSurface {
    explicit WatchingSurface(const CPrmCtrl& map)
        : map(map)
    {
    }

    void OnParamChanged(const PRM_ADDRESS& parameter, int value) override
    {
        // The base adds the entry first, so that back() is the one for this call.
        RecordingSurface::OnParamChanged(parameter, value);
        calls.back() += " with 37 05 10 = " + toHex(map.GetParamBytes(at("37 05 10")));
    }

    const CPrmCtrl& map;
};

using EditOrigins = ParameterCopy;

TEST_F(EditOrigins, EachAddsWhatItsOriginMust)
{
    // Part 5's switch is still on: the front panel was told before the rule ran.
    const Texts toldBeforeTheRule{"37 07 02 = 1 with 37 05 10 = 83", "47 01 00 = 1 with 37 05 10 = 83",
                                  "37 03 10 = 2 with 37 05 10 = 83"};
    const struct {
        const char* name;
        EditOrigin origin;
        /// What part 7 holds at the copied address after choosing voice 1, which holds 21 there.
        const char* copied;
        /// Of the effect's first target, once its type chooses a hall.
        const char* linkedInitialValue;
        // Empty for both front panel origins, since the panel is not told of its own edits.
        Texts told;
    } rows[] = {
        {"service", EditOrigin::Service, "21", "00 19", toldBeforeTheRule},
        {"part switch", EditOrigin::PartSwitch, "00", "00 19", toldBeforeTheRule},
        {"front panel", EditOrigin::FrontPanel, "00", "00 19", {}},
        {"front panel's voice", EditOrigin::FrontPanelVoice, "21", "00 19", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestMap map(Copying.with(ExclusiveRules));
        map->setVoiceMap(&voices.map);
        prepareSwitches(map);
        WatchingSurface surface(map.map);
        map->setSurface(&surface);

        EXPECT_TRUE(map.edit("37 07 02", "01", row.origin));
        EXPECT_EQ(map.data("37 07 11"), row.copied);
        EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 37 07 02 01 F7"}) << "the copy is never sent";

        EXPECT_TRUE(map.edit("47 01 00", "01", row.origin));
        EXPECT_EQ(map.data("47 01 01"), "00 19");
        EXPECT_EQ(toHex(map->GetParamInitDataPtr(at("47 01 01"))), row.linkedInitialValue);
        EXPECT_EQ(map.instrument.take().size(), 3U) << "the type and what its link sends";

        EXPECT_TRUE(map.edit("37 03 10", "02", row.origin));
        EXPECT_EQ(map.data("37 05 10"), "01");
        // Holds the calls of all three edits, in the order in which they were made.
        EXPECT_EQ(surface.take(), row.told);
    }
}

TEST(LinkAfterTheRules, TheSecondPassChoosesByTheStoredDataAndTheByteBeforeAsLeft)
{
    const struct {
        const char* name;
        std::function<void(TestMap&, int part, int receiveSwitch)> edit;
    } ways[] = {
        {"service",
         [](TestMap& map, int part, int receiveSwitch) {
             const PRM_ADDRESS receive{ParameterMidiType, {0x37, part, 0x1F}};
             // The service stores the whole byte with one bit set, while SetPartRcvSw takes the
             // number of the bit: its 3 is 08 here.
             EXPECT_TRUE(map->edit(receive, 1 << receiveSwitch, EditOrigin::Service));
         }},
        {"part switch",
         [](TestMap& map, int part, int receiveSwitch) { map->SetPartRcvSw(part, receiveSwitch, true); }},
    };
    for (const LinkAfterTheRulesRow& row : linkAfterTheRulesRows()) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(row.name) + ", " + way.name);
            TestMap map(channelChoosesTheCase());
            ASSERT_TRUE(map.loaded);
            for (const auto& [address, data] : row.memory)
                std::ranges::copy(hex(data), map->memory().FindParam(at(address)).value().current().begin());

            way.edit(map, row.part, row.receiveSwitch);
            const PRM_ADDRESS receive{ParameterMidiType, {0x37, row.part, 0x1F}};
            // The name and range of the volume show which case the link has chosen. They are
            // looked up at each call, so the lambda serves before and after the link is read
            // again.
            const auto caseOfVolume = [&] {
                const PRM_INFO info = map->GetParamInfo({ParameterMidiType, {0x37, row.part, 0x0D}}).value();
                return info.name.toStdString() + " " + toHex(info.minimum) + ".." + toHex(info.maximum);
            };
            EXPECT_EQ(toHex(map->GetParamBytes(receive)), row.receive);
            EXPECT_EQ(toHex(map->GetParamBytes({ParameterMidiType, {0x37, row.part, 0x11}})), row.channel);
            EXPECT_EQ(caseOfVolume(), row.volume);
            EXPECT_EQ(map.instrument.take(), row.sent);

            map->reapplyInitLink(receive);
            EXPECT_EQ(caseOfVolume(), row.nextReading) << "as the next reading of the link";
        }
    }
}

TEST_F(ParameterCopy, APartSilentlyTakesOverWhatItsVoiceHas)
{
    EXPECT_TRUE(multi.edit("37 03 02", "01"));
    EXPECT_EQ(multi.data("37 03 11"), "21");
    EXPECT_EQ(multi.data("37 03 10"), "00");
    // 37 03 10 was 00 and is still 00, yet the copy notes it as changed.
    EXPECT_EQ(multi.changed(), (Texts{"37 03 02", "37 03 10", "37 03 11"}));
    EXPECT_EQ(multi.instrument.take(), Texts{"F0 7D 10 5B 37 03 02 01 F7"}) << "only the choice is sent";
    EXPECT_EQ(multi.surface.take(), Texts{"37 03 02 = 1"});

    // Voice 0 would bring 40.
    const auto copiedAfter = [&](const char* address, const char* data) {
        EXPECT_TRUE(multi.edit(address, data));
        return multi.data("37 03 11") != "21";
    };
    EXPECT_FALSE(copiedAfter("37 03 02", "02")) << "there is no such voice";
    EXPECT_FALSE(copiedAfter("37 03 0D", "00")) << "no trigger";
    // The bank becomes 3F 01, which is not in the copy list.
    multi.edit("37 03 01", "01");
    EXPECT_FALSE(copiedAfter("37 03 02", "00")) << "no copy bank";
}

TEST_F(ParameterCopy, OnceArmedItSendsThePartInstead)
{
    // Once armed, the next read of a program sends the part's own values in the order of the copy
    // list. This works once: reading part 4 adds no message.
    multi->armCopySend();
    multi->GetParamData(at("37 03 02"));
    multi->GetParamData(at("37 04 02"));
    EXPECT_EQ(multi.instrument.take(), (Texts{"F0 7D 10 5B 37 03 11 00 F7", "F0 7D 10 5B 37 03 10 00 F7"}));

    // A part outside the copy banks must not leave it armed for the next program change.
    multi.edit("37 0F 01", "01");
    multi->armCopySend();
    multi->GetParamData(at("37 0F 02"));
    multi.edit("37 03 02", "01");
    EXPECT_EQ(multi.data("37 03 11"), "21");
}

TEST_F(ParameterCopy, APartOutsideTheCopyBanksMovesToTheFirstVoice)
{
    EXPECT_FALSE(multi->CheckPartBanks());
    // The bytes land from 37 06 00 on: bank 01 02, program 03, volume 64.
    multi->SetBlockData(at("37 06 00"), hex("01 02 03 64 00 00 00 00"));
    EXPECT_TRUE(multi->CheckPartBanks());
    EXPECT_EQ(multi.instrument.take(), (Texts{"F0 7D 10 5B 37 06 00 3F F7", "F0 7D 10 5B 37 06 01 08 F7",
                                              "F0 7D 10 5B 37 06 02 00 F7"}));
    // The first listed bank is 3F 08, and program 0 there brings voice 0 with its 40.
    EXPECT_EQ(multi.data("37 06 11"), "40");
    EXPECT_FALSE(multi->CheckPartBanks());
}

TEST(CopyRules, StepsCarryAndAFaultySetEndsAllCopying)
{
    TestMap stepping(Copying.with("InfoNormal", "repeat_address=0000FF,000100"));
    // The source step carries into the middle byte: 11 times FF is 0AF5, hence 36 0A F5. The
    // target moves by 11 times 0100.
    const CopyPair pair = stepping->copyRules().GetCopyList(0, 11).at(0);
    EXPECT_EQ(pair.source.address, at("36 0A F5").address);
    EXPECT_EQ(pair.destination.address, at("37 0B 11").address);

    TestMap faulty(Copying.with("PrmCopyInfo", "1=3F,00,0,Absent"));
    ASSERT_TRUE(faulty.loaded);
    EXPECT_EQ(faulty->copyRules().FindTrigger(at("37 00 02")), std::nullopt);
    EXPECT_EQ(faulty->copyRules().FindCopySet(0x3F, 8), std::nullopt);
    EXPECT_EQ(faulty->copyRules().GetVoiceBank(0x3F, 8), 0);
}

TEST(CopyRules, CopyBlocksAreReadUpToTheFirstFaultyOne)
{
    TestMap map(emptyTemplate().with(R"(
[PrmCopyInfo0]
trigger_size=0
blk_size=0
MemoryOffsetSize=5
[PrmCopyInfo1]
VoicePC=370002,370F02,000000,000F00,8
trigger_size=1
trigger0=2
blk_size=1
0=0,400000
MemoryMaxSize=9
MemoryOffsetSize=6
[PrmCopyInfo2]
trigger_size=1
blk_size=0
[PrmCopyInfo3]
trigger_size=0
blk_size=0
MemoryMaxSize=9
MemoryOffsetSize=7)"));
    // Block 0 has no MemoryMaxSize, so its 5 is not used, but reading goes on to block 1. Block 2
    // announces a trigger and gives none, which ends the reading, so block 3 answers 0 in spite of
    // its 7.
    for (const auto& [block, offset] : {std::pair{0, 0}, {1, 6}, {3, 0}, {-1, 0}})
        EXPECT_EQ(map->blockCopyRules().GetMemoryOffsetSize(block), offset) << block;
}

} // namespace
