/*
 * Dumps are handed to the bulk engine as if an instrument had answered its requests, and the tests
 * check what reaches the map, which error is reported and what is asked for next. A request has to
 * come first, since an idle engine stores nothing. A voice is gathered block by block and stored
 * with its footer; a multi waits for a further single message after its footer. The fixtures
 * supply the map, the engine and the records of sent messages, errors and completions.
 */
#include "tests/model/test_voices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Messages = std::vector<Bytes>;

/// The dump of `voiceImage("New", 0x51)` under that header.
Messages voiceDump(const std::string& bankAndVoice)
{
    // The tests damage these messages by position: 0 is the header, 1 to 4 are the blocks and 5 is
    // the footer. The blocks carry 7, 2, 2 and 1 bytes, which together make the 12 bytes of the
    // voice image.
    return {dump(("0E" + bankAndVoice).c_str()), dump("40 00 00", hex("4E 65 77 20 20 20 51")),
            dump("41 00 00", hex("52 53")),      dump("41 01 00", hex("54 55")),
            dump("43 00 00", hex("56")),         dump(("0F" + bankAndVoice).c_str())};
}

const Bytes NewVoice = voiceImage("New", 0x51);

struct BulkReception : testing::Test, VoiceMap {
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a map that did not load.
        ASSERT_TRUE(loaded);
        fill(UserBank, 0x01);
    }
};

TEST_F(BulkReception, DumpsOfOneEngineReproduceItsVoicesInAnother)
{
    fill(PresetBank, 0x08);
    VoiceMap other;
    // Both sides need the same number, or the receiver would pass over the dumps.
    map.midiContext().deviceNumber = other->midiContext().deviceNumber = 5;

    // The receiver must have asked before the dumps arrive. The sender's messages then serve as
    // the instrument's answer.
    other.bulk.RequestUserVoiceBank(0);
    bulk.SendUserVoiceBank(0);
    Messages banks = sendAll();
    other.receive(banks);
    EXPECT_EQ(other.bankImages(UserBank), bankImages(UserBank));
    EXPECT_FALSE(other->hasPresetData());

    other.bulk.RequestPresetVoices(0);
    // Bank 1 of the sending side is the preset bank, which the receiver asks for with a call of
    // its own.
    bulk.SendUserVoiceBank(1);
    other.receive(sendAll());
    EXPECT_EQ(other.completions, 2);
    EXPECT_TRUE(other.errors.empty());
    // Loading again discards what is only in memory, so the presets can match afterwards only if
    // they were written to storage.
    ASSERT_TRUE(other->Load(MapMode::Voice));
    EXPECT_EQ(other.bankImages(PresetBank), bankImages(PresetBank)) << "the presets were saved";
}

TEST_F(BulkReception, AsksForTheNextVoiceOnlyWhenOneIsComplete)
{
    EXPECT_EQ(bulk.CountRequests(0), 4);
    EXPECT_EQ(bulk.CountPresetRequests(0), 2);
    EXPECT_FALSE(bulk.RequestUserVoiceBank(1));
    ASSERT_TRUE(bulk.RequestUserVoiceBank(0, 10));
    // The interval 10 is sent as 0A just before the F7.
    EXPECT_EQ(instrument.take(), Texts{"F0 7D 20 5A 12 0A 00 0A F7"});

    // Each of the first three voices brings exactly one further request; the fourth and last is
    // held back until the stray dumps have been tried.
    for (const char* number : {"00", "01", "02"}) {
        receive(voiceDump(std::string("0A") + number));
        EXPECT_EQ(instrument.take().size(), 1U);
    }
    // None of these is the voice being waited for, so none may count as progress, bring a new
    // request or be stored.
    receive(voiceDump("0A 02"));
    receive(voiceDump("01 00"));
    receive({dump("43 00 00", hex("7F"))});
    EXPECT_EQ(completions, 0) << "neither a repeat, another voice nor a stray block is the last voice";
    EXPECT_TRUE(instrument.take().empty());
    EXPECT_EQ(voices.GetVoiceName(PresetBank, 0), "Init");

    receive(voiceDump("0A 03"));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bankImages(UserBank), std::vector(4, NewVoice));
    EXPECT_EQ(bulk.state(), CBulk::State::Idle);

    bulk.RequestUserVoiceBank(0);
    bulk.RequestUserVoiceBank(0, 0xF7);
    // Without an interval the request has the form 0E, with one the form 12. F7 would end the
    // message early if sent as data, so the interval is limited to 7F.
    EXPECT_EQ(instrument.take(), (Texts{"F0 7D 20 5A 0E 0A 00 F7", "F0 7D 20 5A 12 0A 00 7F F7"}));
}

TEST_F(BulkReception, DamagedDumpLeavesTheVoiceAlone)
{
    // The expected errors show the order of the checks: first the checksum, then the length, then
    // whether the block belongs to the voice. A block of the wrong length is therefore a ByteCount
    // error even at 42, which this voice does not have. In "wrong count" the count goes from 2 to
    // 3 and the first data byte from 54 to 53, so that the sum still fits and the length check is
    // reached.
    const struct {
        const char* name;
        std::function<void(Messages&)> damage;
        BulkError expected;
    } cases[] = {
        {"wrong checksum", [](Messages& m) { m[3][9] ^= 1; }, BulkError::Checksum},
        {"damaged count, the checksum's first byte", [](Messages& m) { m[3][4] ^= 1; }, BulkError::Checksum},
        {"no end", [](Messages& m) { m[3].pop_back(); }, BulkError::Checksum},
        {"cut after the count", [](Messages& m) { m[3] = hex("F0 7D 00 5A 00 00 00 F7"); },
         BulkError::ByteCount},
        {"wrong count", [](Messages& m) { ++m[3][5], --m[3][9]; }, BulkError::ByteCount},
        {"short block", [](Messages& m) { m[3] = dump("41 01 00", hex("54")); }, BulkError::ByteCount},
        {"short block outside the voice", [](Messages& m) { m[4] = dump("42 00 00"); }, BulkError::ByteCount},
        {"long block", [](Messages& m) { m[3] = dump("41 01 00", hex("54 55 7F")); }, BulkError::ByteCount},
        {"long block outside the voice", [](Messages& m) { m[4] = dump("42 00 00", hex("56 7F")); },
         BulkError::ByteCount},
        {"key that the voice lacks", [](Messages& m) { m[3] = dump("41 02 00", hex("54 55")); },
         BulkError::BlockNumber},
        {"address of no block", [](Messages& m) { m[4] = dump("44 00 00", hex("56")); },
         BulkError::BlockNumber},
        {"missing block", [](Messages& m) { m.erase(m.begin() + 3); }, BulkError::BlockNumber},
        {"extra block", [](Messages& m) { m.insert(m.begin() + 3, Bytes(m[3])); }, BulkError::BlockNumber},
    };
    const auto before = bankImages(UserBank);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of errors lasts for the whole test, so each case starts it afresh.
        errors.clear();
        Messages messages = voiceDump("0A 00");
        c.damage(messages);
        bulk.RequestUserVoiceBank(0);
        receive(messages);
        // The first error ends the transfer. A perfect dump that follows without a new request
        // must neither be stored nor add a second error.
        receive(voiceDump("0A 00"));
        EXPECT_EQ(errors, std::vector{c.expected});
        EXPECT_EQ(bankImages(UserBank), before);
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(BulkReception, AByteThatAMessageCannotCarryIsKeptAsItWouldBeSentBack)
{
    Messages messages = voiceDump("0A 00");
    // The byte 90 takes the place of 53, the second byte of this block.
    messages[2] = dump("41 00 00", hex("52 90"));
    bulk.RequestUserVoiceBank(0);
    receive(messages);
    EXPECT_TRUE(errors.empty());
    Bytes expected = NewVoice;
    // Seven bytes of the first block and one of the second come before it, hence index 8. The
    // value is limited to 7F; cutting off the high bit would have left 10.
    expected[8] = 0x7F;
    EXPECT_EQ(voice(UserBank, 0), expected);
}

TEST_F(BulkReception, StopKeepsWholeVoicesAndAllowsAFreshStart)
{
    bulk.RequestPresetVoices(0);
    receive(voiceDump("01 00"));
    // The second preset as it was before any of its blocks arrived.
    const Bytes second = voice(PresetBank, 1);
    Messages messages = voiceDump("01 01");
    const Bytes footer = messages.back();
    // Without its footer the second voice is complete in its blocks but not yet stored.
    messages.pop_back();
    receive(messages);
    bulk.Stop();
    // After Stop() the late footer must not finish the voice that was being gathered.
    receive({footer});
    EXPECT_EQ(bankImages(PresetBank), (std::vector{NewVoice, second}));
    // One of two presets is not enough: the preset data count as present only when the whole bank
    // has arrived.
    EXPECT_FALSE(map.hasPresetData());

    // A new request starts again with the first voice, so both have to be sent.
    bulk.RequestPresetVoices(0);
    receive(voiceDump("01 00"));
    receive(voiceDump("01 01"));
    EXPECT_TRUE(map.hasPresetData());
}

TEST_F(BulkReception, CurrentVoiceReachesTheEditBufferWithItsFooter)
{
    const std::pair<const char*, int> editBuffers[] = {{"0F 00", 0}, {"2F 00", 1}};
    for (const auto& [header, kind] : editBuffers) {
        // Each round starts from stored voice 1 again; otherwise the second would find the new
        // voice already in the edit buffer.
        map.LoadToEditBuffer(UserBank, 1);
        bulk.setEditBufferVoice(UserBank, 1);
        bulk.RequestCurrentVoice();
        // One request goes to each of the three edit buffers, as it is not known which of them is
        // selected. The header of the answer tells.
        EXPECT_EQ(instrument.take(),
                  (Texts{"F0 7D 20 5A 0E 0F 00 F7", "F0 7D 20 5A 0E 1F 00 F7", "F0 7D 20 5A 0E 2F 00 F7"}));
        const Messages messages = voiceDump(header);
        // All blocks have arrived but no footer, so the edit buffer still holds voice 1 and still
        // names it as its source.
        receive({messages.begin(), messages.end() - 1});
        EXPECT_EQ(voices.GetVoiceParameterData(UserBank), voice(UserBank, 1));
        EXPECT_EQ(bulk.editBufferVoice(), (EditBufferVoice{0, UserBank, 1}));

        receive({messages.back()});
        EXPECT_EQ(voices.GetVoiceParameterData(UserBank), NewVoice);
        // The buffer now holds a voice from the instrument, so bank and number become -1 and only
        // the kind is known.
        EXPECT_EQ(bulk.editBufferVoice(), (EditBufferVoice{kind, -1, -1}));
    }
    EXPECT_EQ(completions, 2);
}

TEST_F(BulkReception, MindsTheDeviceNumberAndTheModel)
{
    map.midiContext().deviceNumber = 5;
    bulk.SendIdentityRequest();
    EXPECT_EQ(instrument.take(), Texts{"F0 7E 05 06 01 F7"});

    // Identity replies count with the device number 5 or 7F and must end with F7; another number,
    // model or family byte is passed over. A dump needs the kind 0 and the number 5, so 15, a
    // parameter change, is none. The last two rows are too short to look into and must not be read
    // past their end.
    const struct {
        const char* message;
        int replies;
        int dumps;
    } cases[] = {
        {"F0 7E 05 06 02 43 00 41 69 05 00 00 00 7F F7", 1, 0},
        {"F0 7E 7F 06 02 43 00 41 6B 05 00 00 00 7F F7", 1, 0},
        {"F0 7E 04 06 02 43 00 41 6A 05 00 00 00 7F F7", 0, 0},
        {"F0 7E 05 06 02 43 00 41 6C 05 00 00 00 7F F7", 0, 0},
        {"F0 7E 05 06 02 43 00 41 6A 06 00 00 00 7F F7", 0, 0},
        {"F0 7E 05 06 02 43 00 41 6A 05 00 00 00 7F", 0, 0},
        {"F0 7D 05 5A 00 01 43 00 00 01 3B F7", 0, 1},
        {"F0 7D 04 5A 00 01 43 00 00 01 3B F7", 0, 0},
        {"F0 7D 15 5A 00 01 43 00 00 01 3B F7", 0, 0},
        {"F0 7D 05", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        identityReplies = dumpsSeen = 0;
        receive({hex(c.message)});
        EXPECT_EQ(std::pair(identityReplies, dumpsSeen), std::pair(c.replies, c.dumps)) << c.message;
    }
    // The dump with the data 01 was seen and counted above, but nothing had been requested.
    EXPECT_EQ(data("43 00 00"), "00") << "an idle engine stores nothing";
}

/// The multi is the sixteen parts, dumped twice over to make 32 blocks, and then the common block by itself.
constexpr char MultiProtocol[] = R"(
[voice_memory_category]
size=1
0=Multi
[Multi]
name=Multi
current=0
voice_num=1
edit=1
template=0
voice_name_adrs=0,360000,1,0
voice_cate_adrs=0,360000,1,0
size=2
0=0,360000
1=0,370000
[header]
size=1
0=0,0E5F00,0E5F00,0E5F00,2,0
[hooter]
size=1
0=0,0F5F00,0F5F00,0F5F00,2,0
[bulk_req_list]
time_out=0
ReqWaitTime=0
size=1
0=Request multi
[Request multi]
name=Multi
size=2
0=0,0E5F00,000000,000000,1
1=0,360000,000000,000000,0
[bulk_out_current_list]
size=1
0=Send multi
[Send multi]
header=0,0E5F00,0E5F00,0E5F00
hooter=0,0F5F00,0F5F00,0F5F00
blkSize=32
size=2
0=0,370000,000000,000F00
1=0,370000,000000,000F00
)";

struct MultiTransfer : testing::Test, VoiceMap {
    MultiTransfer()
        : VoiceMap(smallMultiTemplate().with(MultiProtocol), MapMode::Multi)
    {
    }

    Messages sendMulti()
    {
        // The edits are stored first. What they sent is then cleared, so that the result holds
        // only what the transfer itself sends.
        map.StoreEditBuffer(0, 0);
        instrument.take();
        bulk.SendMulti();
        return sendAll();
    }

    // Header, two passes over sixteen parts, and footer: 1 + 32 + 1. What is sent after these is
    // no longer part of the dump.
    static constexpr int DumpCount = 34;
};

TEST_F(MultiTransfer, MutedPartsAreSilencedAgainAfterTheDump)
{
    map.SetPartMute(3, true, false);
    const Texts sent = describe(sendMulti());
    ASSERT_GT(sent.size(), DumpCount);
    // Index 4 is part 3, after the header and parts 0 to 2. The dump carries the part's own 64 and
    // not the 00 that mutes it, so the instrument would sound the part again.
    EXPECT_EQ(sent[4], "37 03 00: 3F 00 00 64 00 00 00 00");
    // The search runs from the end because the last change decides what the instrument is left
    // with.
    const auto lastForPart = std::find_if(sent.rbegin(), sent.rend(), [](const std::string& text) {
        return text.starts_with("F0 7D 10 5B 37 03 0D");
    });
    ASSERT_NE(lastForPart, sent.rend());
    EXPECT_EQ(*lastForPart, "F0 7D 10 5B 37 03 0D 00 F7");
}

TEST_F(MultiTransfer, TakesEffectWithTheLastAnswer)
{
    edit("37 0F 0D", "11");
    Messages multi = sendMulti();
    // Parameter changes may follow the dump; only the dump itself is played back as an answer.
    multi.resize(DumpCount);
    // The map now differs from the dump, 22 against 11, which shows the moment at which the dump
    // takes effect.
    edit("37 0F 0D", "22");
    map.StoreEditBuffer(0, 0);
    map.SetPartMute(3, true, false);
    instrument.take();
    surface.take();

    bulk.RequestMulti();
    // The first copy brings the request for the common block. The second copy must neither bring
    // that request again nor stand in for its answer.
    receive(multi);
    receive(multi);
    EXPECT_EQ(instrument.take(), (Texts{"F0 7D 20 5A 0E 5F 00 F7", "F0 7D 20 5A 36 00 00 F7"}));
    EXPECT_EQ(completions, 0) << "a second copy of the multi is not the single message";
    EXPECT_EQ(data("37 0F 0D"), "22");

    // Only this answer makes the sixteen parts and the common block valid together. It also lifts
    // the mute and refreshes the surface.
    receive({dump("36 00 00", hex("45 00 00 00"))});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(data("37 0F 0D"), "11");
    EXPECT_EQ(data("36 00 00"), "45");
    EXPECT_FALSE(map.IsPartMute(3));
    EXPECT_EQ(surface.take().at(0), "refresh");

    bulk.RequestMulti();
    receive(multi);
    // One byte where the common block has four.
    receive({dump("36 00 00", hex("46"))});
    // Position 1 is the first block after the header, so the dump has a footer but only 31 blocks.
    multi.erase(multi.begin() + 1);
    bulk.RequestMulti();
    receive(multi);
    EXPECT_EQ(errors, (std::vector{BulkError::ByteCount, BulkError::BlockNumber}));
}

TEST_F(MultiTransfer, APartBlockThatIsNoneOfTheTemplatesIsRefused)
{
    // The footer is the last of the 34 messages, which puts the last block at index 32.
    constexpr std::size_t LastBlock = DumpCount - 2;
    constexpr std::size_t DataStart = 9;
    edit("37 0F 0D", "11");
    Messages multi = sendMulti();
    multi.resize(DumpCount);
    edit("37 0F 0D", "22");
    map.StoreEditBuffer(0, 0);
    // The cases rely on this being part 15, whose block is replaced below.
    ASSERT_EQ(describe({multi[LastBlock]}).at(0).substr(0, 8), "37 0F 00");
    // Nine bytes of frame, count and address come first, checksum and F7 last; the part's data lie
    // between them.
    const Bytes part(multi[LastBlock].begin() + DataStart, multi[LastBlock].end() - 2);
    Bytes longer = part;
    longer.insert(longer.end(), 4, 0x7F);

    // The parts run from 00 to 0F, so 10 is one past the last. Its data have the right length, and
    // only the address can be the reason for refusing it.
    const struct {
        const char* name;
        Bytes block;
        BulkError expected;
    } cases[] = {
        {"longer than the part", dump("37 0F 00", longer), BulkError::ByteCount},
        {"a part that is not there", dump("37 10 00", part), BulkError::BlockNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        Messages damaged = multi;
        damaged[LastBlock] = c.block;
        bulk.RequestMulti();
        receive(damaged);
        // After the error, the answer that would otherwise complete the multi must not store it.
        receive({dump("36 00 00", hex("45 00 00 00"))});
        EXPECT_EQ(errors, std::vector{c.expected});
        EXPECT_EQ(data("37 0F 0D"), "22");
        EXPECT_EQ(completions, 0);
    }
}

} // namespace
