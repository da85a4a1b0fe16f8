/*
 * Checks the exact bytes that CMidiCtrl makes from an address, its data, a format section and the
 * MIDI context of the map. The tests load a map from template text, send, and compare what the
 * recording instrument received. Taking the recorded messages empties the record, so a comparison
 * covers only what was sent since the last one.
 */
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBuilder, BuildsEveryKindOfParameterChange)
{
    // With spare value 6, the nibble cases rewrite byte 3, which is 5B in the template: 52 keeps
    // the high half, 6B takes the 6 as its high half, and 07 is 6 plus offset 1. The checksum adds
    // up from byte 4: 00+02+0E+20+00+01+02 is 33 hex, and 80-33 is 4D.
    const struct {
        const char* name;
        const char* format;
        const char* address;
        const char* data;
        Texts expected;
    } cases[] = {
        {"plain", "", "37 03 0D", "64", {"F0 7D 11 5B 37 03 0D 64 F7"}},
        {"count and checksum",
         "midi_format=6,F07D105A0000\nbyte_count_pos=4\nadrs_pos=6\nchecksum=4,0",
         "0E 20 00",
         "01 02",
         {"F0 7D 11 5A 00 02 0E 20 00 01 02 4D F7"}},
        {"checksum of nothing", "checksum=40,0", "37 03 0D", "64", {"F0 7D 11 5B 37 03 0D 64 00 F7"}},
        {"template longer than the message",
         "midi_format=12,F07D105B0102030405060708",
         "37 03 0D",
         "64",
         {"F0 7D 11 5B 37 03 0D 64 F7"}},
        {"part in the low nibble",
         "data_pos=3\ndata_len_status=2\ndata_status=1\ndata_offset=2",
         "37 03 0D",
         "64",
         {"F0 7D 11 52 37 03 0D 64 F7"}},
        {"spare value in the high nibble",
         "data_pos=3\ndata_len_status=1",
         "37 03 0D",
         "64",
         {"F0 7D 11 6B 37 03 0D 64 F7"}},
        {"whole byte", "data_pos=3\ndata_offset=1", "37 03 0D", "64", {"F0 7D 11 07 37 03 0D 64 F7"}},
        {"controller", "midi_type=1\nmidi_format=1,B0\nadrsLen=1", "07", "64", {"B0 07 64"}},
        {"status in the address", "midi_type=2\nadrsLen=2", "B0 0A", "40", {"B0 0A 40"}},
        {"two data bytes", "midi_type=1\nadrsLen=1", "E0", "01 40", {"E0 01 40"}},
        {"no such channel message", "midi_type=1", "01 02 03", "40", {}},
        {"program", "midi_type=3\nmidi_format=1,C0\nadrsLen=0", "", "05", {"C0 05 00"}},
        {"program in the address", "midi_type=3\nmidi_format=1,C0\nadrsLen=1", "09", "FF", {"C0 09 00"}},
        {"unknown kind", "midi_type=5", "37 03 0D", "64", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map(emptyTemplate().with("change", c.format));
        ASSERT_TRUE(map.loaded);
        map->midiContext() = {.deviceNumber = 1, .spare1 = 6};
        CMidiCtrl(map.map).SendParam(0, at(c.address).address, hex(c.data));
        EXPECT_EQ(map.instrument.take(), c.expected);
    }
}

TEST(MessageBuilder, BuildsRequestsDumpsAndFixedMessages)
{
    TestMap map(emptyTemplate());
    map->midiContext() = {.deviceNumber = 2, .channel = 0x13};
    CMidiCtrl midi(map.map);

    midi.SendRequest(0, {0x0E, 0x20, 0x00});
    midi.SendIdentityRequest(0);
    midi.SendChannelMessage(0xB0, 0x07, 0x64);
    const Bytes dump = midi.BuildBulk(0, {0x0E, 0x20, 0x00}, Bytes(300, 0x55));
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 22 5A 0E 20 00 F7", "F0 7E 00 06 01 F7", "B3 07 64"}));
    ASSERT_EQ(dump.size(), 311U);
    EXPECT_EQ(toHex(ByteView(dump).first(10)), "F0 7D 02 5A 01 2C 0E 20 00 55");
    // The 306 bytes are 2 of count, 3 of address, 300 of data and the checksum itself, which
    // brings their sum to zero.
    EXPECT_EQ(CalcCheckSum(ByteView(dump).subspan(4, 306)), 0);

    for (const int missingType : {-1, 1}) {
        midi.SendParam(missingType, {1, 2, 3}, hex("01"));
        midi.SendRequest(missingType, {1, 2, 3});
        EXPECT_TRUE(midi.BuildBulk(missingType, {1, 2, 3}, {}).empty());
    }
    EXPECT_EQ(map.instrument.take(), Texts());
}

TEST(MessageBuilder, AssignRulesPatchOnlyInsideTheMessage)
{
    // Rule positions count from the address, at byte 4: "1,0" puts part 4 into byte 5 and "2,3"
    // puts channel 9 into byte 6. Positions 5 and -5 fall on bytes 9 and -1, just outside the
    // nine-byte message, and adding 4 to 2147483647 would overflow. "3,9" points at the data byte,
    // which an unknown kind leaves at 64.
    TestMap map(emptyTemplate().with("change", "midi_type=4").with(R"(
[AssignRule]
size=2
0=Rule
1=Absent
[Rule]
size=7
0=1,0
2=5,1
3=-5,1
4=2147483647,1
5=2,3
6=3,9)"));
    map->midiContext() = {.channel = 9, .spare1 = 0x66, .part = 4};
    for (const int rule : {0, 1, 2, CMidiCtrl::NoAssignRule})
        CMidiCtrl(map.map).SendParam(0, {0x37, 0, 0}, hex("64"), rule);

    const std::string plain = "F0 7D 10 5B 37 00 00 64 F7";
    EXPECT_EQ(map.instrument.take(), (Texts{"F0 7D 10 5B 37 04 09 64 F7", plain, plain, plain}));
}

TEST(MessageBuilder, CollectsOneMessageAndMindsSlotsAndSuppression)
{
    TestMap map(emptyTemplate());
    RecordingOutput surfacePort;
    map->SetMidiOut(&surfacePort, MidiSlot::ControlSurface);
    map->SetMidiOut(&surfacePort, MidiSlot{2});
    EXPECT_EQ(map->GetMidiOut(MidiSlot{2}), nullptr);
    EXPECT_EQ(map.surface.take(), Texts{"refresh"});

    CMidiCtrl midi(map.map);
    midi.StartCollect();
    midi.Send(hex("01"));
    // Collecting ends with the first message, so this one goes to the instrument.
    midi.Send(hex("02"));
    EXPECT_EQ(toHex(midi.TakeCollected()), "01");
    EXPECT_EQ(toHex(midi.TakeCollected()), "");
    CMidiCtrl(map.map, MidiSlot::ControlSurface).Send(hex("03"));
    map->SetMidiSuppressed(true);
    midi.Send(hex("04"));

    EXPECT_EQ(map.instrument.take(), Texts{"02"});
    EXPECT_EQ(surfacePort.take(), Texts{"03"});
}

} // namespace
