/*
 * Checks the mute, solo, insertion effect and receive switches of the 16 parts, which reach the
 * instrument or the memory as ordinary parameters. Mute and solo decide whether a part's stored
 * volume or zero is sent, and leave the stored value alone. The other two are bits packed into
 * parameters. Switches are also marked at addresses of their own, such as 01 02 00 for the mute of
 * part 2.
 */
#include "tests/model/test_map.h"

#include <gmock/gmock.h>

namespace {

class PartSwitches : public testing::Test {
protected:
    /// What the instrument was sent since the last call, part by part: 'x' silenced, 'o' sounding, '.'
    /// nothing.
    std::string volumesSent()
    {
        std::string parts(16, '.');
        // In F0 7D 10 5B 37 02 0D 33 F7, byte 5 is the part and byte 7 the volume. The address
        // itself is not checked, so only volume messages may be waiting, and the last one to a
        // part counts.
        for (const Bytes& message : std::exchange(map.instrument.messages, {}))
            parts.at(message.at(5)) = message.at(7) == 0 ? 'x' : 'o';
        return parts;
    }

    TestMap map{smallMultiTemplate()};
};

TEST_F(PartSwitches, MutingSendsSilenceAndHoldsBackTheVolume)
{
    map->SetPartMute(2, true, true);
    EXPECT_EQ(volumesSent(), "..x.............");
    EXPECT_EQ(map.data("37 02 0D"), "64");
    EXPECT_EQ(map.surface.take(), Texts{"mute 2 on"});
    EXPECT_EQ(map.changed(), Texts{"01 02 00"});

    map.edit("37 02 0D", "33");
    map.edit("37 02 11", "01");
    map->SetPartMute(2, false, true);
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 10 5B 37 02 11 01 F7", "F0 7D 10 5B 37 02 0D 33 F7"}));

    map->SetPartMute(4, true, false);
    map->SetPartMute(16, true, true);
    map->SetPartMute(-1, true, true);
    EXPECT_EQ(volumesSent(), "................");
}

TEST_F(PartSwitches, SolosOverrideMutesUntilTheLastOneGoes)
{
    map->SetPartSolo(3, true, true);
    EXPECT_EQ(volumesSent(), "xxxoxxxxxxxxxxxx");
    map->SetPartMute(5, true, true);
    map.edit("37 07 0D", "10");
    EXPECT_EQ(volumesSent(), "................");
    // Part 5 is muted, but its solo wins. When the last solo goes, the mute counts again and part
    // 5 falls silent as the others return.
    map->SetPartSolo(5, true, true);
    EXPECT_EQ(volumesSent(), ".....o..........");
    map->SetPartSolo(3, false, true);
    EXPECT_EQ(volumesSent(), "...x............");
    map->SetPartSolo(5, false, true);
    EXPECT_EQ(volumesSent(), "oooooxoooooooooo");

    EXPECT_EQ(map.surface.take(),
              (Texts{"solo 3 on", "mute 5 on", "37 07 0D = 16", "solo 5 on", "solo 3 off", "solo 5 off"}));
    EXPECT_EQ(map.changed(), (Texts{"01 03 01", "01 05 00", "01 05 01", "37 07 0D"}));
}

TEST_F(PartSwitches, RefreshingClearsEverythingAndSendsOnlyIfItMust)
{
    map->RefreshPartSwitches();
    EXPECT_EQ(volumesSent(), "................");

    map->SetAllPartsMute(true);
    map->SetPartSolo(1, true, false);
    map.changed();
    map.surface.take();
    map->RefreshPartSwitches();
    EXPECT_EQ(volumesSent(), "oooooooooooooooo");
    EXPECT_FALSE(map->IsPartMute(15) || map->IsPartSolo(1));
    EXPECT_THAT(map.surface.take(), testing::IsSupersetOf({"mute 15 off", "solo 1 off"}));
    EXPECT_THAT(map.changed(), testing::IsSupersetOf({"01 0F 00", "01 01 01"}));
}

TEST_F(PartSwitches, EightPartsAtMostGetAnInsertionEffect)
{
    for (int part = 8; part < 16; ++part)
        map->SetPartInsertSw(part, true);
    map.instrument.take();
    map.changed();

    // Parts 8 to 15 already fill the eight places, so part 0 is refused, yet the unchanged mask is
    // sent and both addresses are marked. 03 7E 00 is FF00 in seven-bit groups, one bit for each
    // part. With part 15 off, part 0 fits and the mask becomes 7F01.
    map->SetPartInsertSw(0, true);
    EXPECT_FALSE(map->GetPartInsertSw(0));
    EXPECT_EQ(map.instrument.take(), Texts{"F0 7D 10 5B 36 00 60 03 7E 00 F7"});
    EXPECT_EQ(map.changed(), (Texts{"01 00 02", "36 00 60"}));

    map->SetPartInsertSw(15, false);
    map->SetPartInsertSw(0, true);
    map->SetPartInsertSw(40, false);
    EXPECT_TRUE(map->GetPartInsertSw(0));
    EXPECT_FALSE(map->GetPartInsertSw(-1));
    EXPECT_EQ(map->currentValue(at("36 00 60")), 0x7F01);
}

TEST_F(PartSwitches, ReceiveSwitchesAreBitsOfConsecutiveParameters)
{
    map->SetPartRcvSw(4, 1, true);
    map->SetPartRcvSw(4, 11, true);
    map->SetPartRcvSw(4, 9, true);
    map->SetPartRcvSw(4, 9, false);
    map->SetPartRcvSw(4, 16, true);
    map->SetPartRcvSw(4, -1, true);
    // Switch 1 is bit 1 of the first parameter, 02; switch 11 is bit 11 - 8 = 3 of the second, 08.
    EXPECT_EQ(map.data("37 04 1F"), "02");
    EXPECT_EQ(map.data("37 04 20"), "08");
    EXPECT_TRUE(map->GetPartRcvSw(4, 11));
    EXPECT_FALSE(map->GetPartRcvSw(5, 11));
    EXPECT_EQ(map.changed(), (Texts{"02 04 01", "02 04 09", "02 04 0B", "37 04 1F", "37 04 20"}));
}

} // namespace
