/*
 * The bulk engine sends voices and banks, and the tests check the messages, their order and the
 * progress reports. Starting a transfer sends one message at once, and each further step sends one
 * more; the fixture's sendAll() steps to the end and gives back everything sent since the last
 * time. Nothing answers here, so a transfer runs by steps alone. The last test swaps in a template
 * that selects the voice first and sends some of the data as parameter changes.
 */
#include "tests/model/test_voices.h"

#include <gtest/gtest.h>

namespace {

using Reports = std::vector<std::pair<int, int>>;

// User voice 1 as filled by the fixture. Its frame names the edit buffer, 0F 00, and not the place
// where the voice is stored.
const Texts VoiceOne{"0E 0F 00",        "40 00 00: 56 31 20 20 20 20 11",
                     "41 00 00: 12 13", "41 01 00: 14 15",
                     "42 00 00: 16",    "0F 0F 00"};

Texts framesOf(const std::vector<Bytes>& messages)
{
    Texts texts = describe(messages);
    // Only messages with data have a colon in their description, so headers and footers remain.
    std::erase_if(texts, [](const std::string& text) { return text.find(':') != std::string::npos; });
    return texts;
}

struct BulkTransmission : testing::Test, VoiceMap {
    void SetUp() override
    {
        ASSERT_TRUE(loaded);
        fill(UserBank, 0x01);
    }
};

TEST_F(BulkTransmission, SendsOneMessageAtOnceAndOneWithEachStep)
{
    ASSERT_TRUE(bulk.SendVoice(UserBank, 1));
    EXPECT_EQ(instrument.messages.size(), 1U);
    EXPECT_TRUE(bulk.SendStep());
    EXPECT_EQ(instrument.messages.size(), 2U);
    EXPECT_EQ(bulk.GetProgress(), 33);

    EXPECT_EQ(describe(sendAll()), VoiceOne);
    // Six messages, with the percentage cut to a whole number: 1 of 6 gives 16 and 4 of 6 gives
    // 66.
    EXPECT_EQ(sendReports, (Reports{{16, 0}, {33, 0}, {50, 0}, {66, 0}, {83, 0}, {100, 0}}));
    EXPECT_FALSE(bulk.SendStep());
    EXPECT_EQ(sendReports.back(), std::pair(0, 0));
}

TEST_F(BulkTransmission, EditBufferAndImportRecordGoOutLikeTheStoredVoice)
{
    bulk.SendImportVoice(voiceImage("V1", 0x11), 0, UserBank);
    EXPECT_EQ(describe(sendAll()), VoiceOne);

    map.LoadToEditBuffer(UserBank, 1, true);
    bulk.SendEditBufferVoice(0, UserBank);
    EXPECT_EQ(describe(sendAll()), VoiceOne);
    EXPECT_EQ(map.GetEditBufferVoice().origin, EditBufferSource::Origin::ByKind);

    // Loaded without the flag, voice 2 reaches the edit buffer but not the reference memory, so
    // the two now differ.
    map.LoadToEditBuffer(UserBank, 2);
    bulk.SendEditBufferVoice(0, UserBank, true);
    EXPECT_EQ(describe(sendAll()), VoiceOne) << "the reference memory still holds the first";
}

TEST_F(BulkTransmission, WhatIsNotThereIsNotSent)
{
    // The bank has four voices, 0 to 3.
    EXPECT_FALSE(bulk.SendVoice(UserBank, 4));
    EXPECT_FALSE(bulk.SendEditBufferVoice(1, UserBank));
    EXPECT_FALSE(bulk.SendUserVoiceBank(2));
    EXPECT_TRUE(instrument.messages.empty());
    // A refused transfer still reports 100, so whoever waits for the end is not left waiting.
    EXPECT_EQ(sendReports, Reports(3, {100, 0}));

    // The record has 10 bytes where a voice needs 12. The header is out before this shows.
    bulk.SendImportVoice(Bytes(10), 0, UserBank);
    EXPECT_EQ(framesOf(sendAll()), Texts{"0E 0F 00"}) << "a short record never gets its footer";
}

TEST_F(BulkTransmission, MultipleBulkHasOneFrameAndReportsItsSections)
{
    bulk.SendHeader();
    bulk.SendUserVoiceBank(1);
    bulk.SendUserVoiceBank(0);
    // Between header and footer the banks are only gathered; SendFooter() starts the sending.
    EXPECT_TRUE(instrument.messages.empty());
    bulk.SendFooter();
    EXPECT_EQ(framesOf(sendAll()),
              (Texts{"0E 70 00", "0E 01 00", "0F 01 00", "0E 01 01", "0F 01 01", "0E 0A 00", "0F 0A 00",
                     "0E 0A 01", "0F 0A 01", "0E 0A 02", "0F 0A 02", "0E 0A 03", "0F 0A 03", "0F 70 00"}));
    ASSERT_EQ(sendReports.size(), 37U);
    // The outer header and two presets of six messages each make 13, and 12 of 13 gives 92. The
    // next report already belongs to section 1.
    EXPECT_EQ(sendReports[11], std::pair(92, 0));
    EXPECT_EQ(sendReports[12], std::pair(0, 1));
    EXPECT_EQ(sendReports.back(), std::pair(100, 2));

    // A bank sent by itself gets the outer frame 70 00 without being asked.
    bulk.SendUserVoiceBank(0);
    const Texts alone = framesOf(sendAll());
    EXPECT_EQ(alone.front(), "0E 70 00");
    EXPECT_EQ(alone.back(), "0F 70 00");
    EXPECT_EQ(sendReports.back(), std::pair(100, 0));
}

TEST_F(BulkTransmission, StopFromASlotEndsItAndDisconnects)
{
    // The slot runs inside the step that reports 50 percent, so Stop() is called while the engine
    // is still busy with the third of six messages.
    QObject::connect(&bulk, &CBulk::bulkSendProgressChanged, [this](int percent) {
        if (percent == 50)
            bulk.Stop();
    });
    bulk.SendVoice(UserBank, 0);
    EXPECT_EQ(sendAll().size(), 3U);

    bulk.SendVoice(UserBank, 1);
    EXPECT_EQ(describe(sendAll()), VoiceOne);
    // Stop() also cut the fixture's own connection. The second transfer runs whole but is not
    // recorded, and the last report is still that of the first.
    EXPECT_EQ(sendReports.back(), std::pair(50, 0));
}

TEST(BulkTransmissionOptions, SelectionComesFirstAndParameterChangesLast)
{
    const TemplateText text = smallVoiceTemplate().with(R"(
[midi_format]
size=2
0=0,-1,1,2
1=3,-1,-1,-1
[midi_format_list]
size=4
0=change
1=request
2=dump
3=program
[program]
midi_type=3
midi_format=1,C0
device_num_pos=0
byte_count_pos=-1
adrs_pos=1
checksum=-1,0
header=0
adrsLen=1
modify_flag=0
[EditBuffSelPrmChngList]
size=2
0=Voice mode
1=Program
[Voice mode]
waitTime=0
size=1
0=0,0A0001,1,05
[Program]
waitTime=0
size=1
0=1,00,1,7F
[Send current]
header=0,0E0F00,0E0F00,0E0F00
hooter=0,0F0F00,0F0F00,0F0F00
BulkControlSend=0
blkSize=1
size=1
ParameterChangeSize=1
0=0,430000,000000,000000
0=0,410001,000000,000100
)");
    // Block 43 goes out as a dump, and the changes to 41 follow it. BulkControlSend=0 leaves out
    // header and footer.
    const Texts body{"43 00 00: 16", "F0 7D 10 5B 41 00 01 13 F7", "F0 7D 10 5B 41 01 01 15 F7"};
    // The mode picks an entry of the selection list. The list has two entries, so mode 2 selects
    // nothing and only the body is sent.
    const std::pair<const char*, Texts> cases[] = {
        {"mode=0", {"F0 7D 10 5B 0A 00 01 05 F7"}}, {"mode=1", {"C0 01 00"}}, {"mode=2", {}}};
    // Each case is copied, because the body is appended to its expected texts.
    for (auto [mode, expected] : cases) {
        VoiceMap map(text.with("EditBuffSelPrmChngList", mode));
        ASSERT_TRUE(map.loaded);
        map.fill(PresetBank, 0x01);
        map.bulk.SendVoice(PresetBank, 1);
        expected.insert(expected.end(), body.begin(), body.end());
        EXPECT_EQ(describe(map.sendAll()), expected) << mode;
    }
}

} // namespace
