/*
 * Raw MIDI byte strings go into an in-memory instrument, and the tests judge it by its replies,
 * its count of rejected messages and the memory it holds afterwards. A helper builds requests;
 * another takes the instrument's own dump of one voice and reframes it as another, so that a dump
 * can be sent back whole or damaged in one place. Checksums are recomputed after such changes, so
 * that a message is refused for the intended fault and not for its sum.
 */
#include "instrument/virtual_instrument.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>

namespace {

using Bytes = VirtualInstrument::Bytes;
using Messages = std::vector<Bytes>;

Bytes request(VirtualInstrument::Address address)
{
    // The high half of the third byte is the kind of message, 2 for a request, and the low half is
    // the device number, here 0. Tests that set another number must build their requests by hand.
    return {0xF0, 0x7D, 0x20, 0x5B, address.high, address.mid, address.low, 0xF7};
}

/// Adds to one byte of a dump and keeps the checksum right.
void alter(Bytes& dump, std::size_t position, int difference)
{
    dump.at(position) += difference;
    // The sum runs from the first count byte to the last data byte, and the checksum brings it to
    // zero modulo 128. For the multi's header, 0E + 5F = 6D, and -6D & 7F gives 13.
    dump.end()[-2] = -std::accumulate(dump.begin() + 4, dump.end() - 2, 0) & 0x7F;
}

// Four leading bytes and two count bytes come before the three address bytes, so the low count
// byte is at 5 and the address starts at 6.
constexpr std::size_t CountByte = 5;
constexpr std::size_t BankByte = 7;
constexpr std::size_t VoiceByte = 8;

class Instrument : public testing::Test {
protected:
    /// The dump of one voice, framed as another.
    Messages dumpOf(VirtualInstrument::Address voice, VirtualInstrument::Address as)
    {
        Messages messages = instrument.receive(request(voice));
        // Only the first and last messages name the bank and voice. The loop goes over pointers
        // because the messages themselves must change, not copies.
        for (Bytes* frame : {&messages.front(), &messages.back()}) {
            alter(*frame, BankByte, as.mid - voice.mid);
            alter(*frame, VoiceByte, as.low - voice.low);
        }
        return messages;
    }

    /// Returns how many of the messages were rejected. None may be answered.
    int send(const Messages& messages)
    {
        // The instrument's count keeps growing within a test, so only the difference belongs to
        // this call.
        const int before = instrument.rejectedCount();
        for (const Bytes& message : messages)
            EXPECT_EQ(instrument.receive(message), Messages());
        return instrument.rejectedCount() - before;
    }

    VirtualInstrument instrument;
};

TEST_F(Instrument, ListensOnlyToItsDeviceNumber)
{
    instrument.setDeviceNumber(5);
    const Messages reply{{0xF0, 0x7E, 5, 6, 2, 0x43, 0, 0x41, 0x69, 5, 0, 0, 0, 0x7F, 0xF7}};
    EXPECT_EQ(instrument.receive(Bytes{0xF0, 0x7E, 0x05, 6, 1, 0xF7}), reply);
    EXPECT_EQ(instrument.receive(Bytes{0xF0, 0x7E, 0x7F, 6, 1, 0xF7}), reply);

    // Only the first message is for device 5. The second would store 22 over the 21 if the number
    // were ignored, and the request for device 0 must stay unanswered.
    send({{0xF0, 0x7D, 0x15, 0x5B, 0, 0, 0, 0x21, 0xF7},
          {0xF0, 0x7D, 0x14, 0x5B, 0, 0, 0, 0x22, 0xF7},
          {0xF0, 0x7E, 0x04, 6, 1, 0xF7},
          request(VirtualInstrument::Multi)});
    // The reply carries the number 5 as well. Its checksum covers the count 1 and the data 21: 80
    // - 22 = 5E.
    EXPECT_EQ(instrument.receive(Bytes{0xF0, 0x7D, 0x25, 0x5B, 0, 0, 0, 0xF7}),
              (Messages{{0xF0, 0x7D, 0x05, 0x5B, 0, 1, 0, 0, 0, 0x21, 0x5E, 0xF7}}));
    // A message for another device is passed over, not rejected.
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Instrument, AnswersBothFormsOfRequestWithTheFramedMulti)
{
    const Messages answer = instrument.receive(request(VirtualInstrument::Multi));
    ASSERT_EQ(answer.size(), 34u);
    EXPECT_EQ(answer.front(), (Bytes{0xF0, 0x7D, 0, 0x5B, 0, 0, 0x0E, 0x5F, 0, 0x13, 0xF7}));
    EXPECT_EQ(answer.back(), (Bytes{0xF0, 0x7D, 0, 0x5B, 0, 0, 0x0F, 0x5F, 0, 0x12, 0xF7}));
    // The second form has 12 in front and an interval, here 30, after the address; the answer must
    // be the same messages.
    EXPECT_EQ(instrument.receive(Bytes{0xF0, 0x7D, 0x20, 0x5B, 0x12, 0x5F, 0, 30, 0xF7}), answer);
}

TEST_F(Instrument, OnlyTheSelectedEditBufferAnswers)
{
    // Ending with 0 shows that the first buffer can be selected again after the others.
    for (const std::uint8_t kind : {1, 2, 0}) {
        send({{0xF0, 0x7D, 0x10, 0x5B, 0x0A, 0, 0, kind, 0xF7}});
        for (int asked = 0; asked < 3; ++asked) {
            const auto answer = instrument.receive(request(VirtualInstrument::voiceAddress(15 + asked, 0)));
            EXPECT_EQ(answer.empty(), asked != kind);
        }
    }
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Instrument, FindsMessagesInAStream)
{
    // A note, a change that the next one cuts short, and a change in two pieces with a clock inside.
    send({{0x90, 60, 100, 0xF0, 0x7D, 0x10, 0x5B, 0x37, 0x03, 0x0D, 0x01},
          {0xF0, 0x7D, 0x10, 0x5B, 0x37},
          {0x03, 0xF8, 0x0D, 0x02, 0xF7, 0xF7}});
    EXPECT_EQ(instrument.read({0x37, 0x03, 0x0D}), Bytes{2});
    // The whole stream costs one rejection, so the note, the clock, the change cut short and the
    // second F7 may not each count.
    EXPECT_EQ(instrument.rejectedCount(), 1);
}

TEST_F(Instrument, CountsWhatItCannotObey)
{
    const struct {
        const char* name;
        Bytes message;
    } cases[] = {
        {"unknown block", {0xF0, 0x7D, 0x10, 0x5B, 0x37, 0x10, 0x0D, 1, 0xF7}},
        {"past the block's end", {0xF0, 0x7D, 0x10, 0x5B, 0x37, 0x00, 57, 1, 1, 0xF7}},
        {"change without data", {0xF0, 0x7D, 0x10, 0x5B, 0x37, 0x00, 0x0D, 0xF7}},
        {"data above 7F", {0xF0, 0x7D, 0x10, 0x5B, 0x37, 0x00, 0x0D, 0x80, 0xF7}},
        {"unknown edit buffer", {0xF0, 0x7D, 0x10, 0x5B, 0x0A, 0, 0, 3, 0xF7}},
        {"half an address", {0xF0, 0x7D, 0x20, 0x5B, 0x0E, 0xF7}},
        {"unknown voice", request(VirtualInstrument::voiceAddress(2, 32))},
        {"interval missing", request({0x12, 0x5F, 0})},
        {"unknown kind", {0xF0, 0x7D, 0x30, 0x5B, 0, 0, 0, 1, 0xF7}},
    };
    // Comparing the whole multi at the end also catches a message that was counted as rejected but
    // obeyed in part.
    const auto multi = instrument.patch(VirtualInstrument::Multi);
    for (const auto& c : cases)
        EXPECT_EQ(send({c.message}), 1) << c.name;
    EXPECT_EQ(instrument.patch(VirtualInstrument::Multi), multi);
}

TEST_F(Instrument, StoresAVoiceWholeOrNotAtAll)
{
    const auto shortenBlock = [](Messages& m) {
        // The third byte from the end is the last data byte, before checksum and F7. It must go
        // before the count is lowered, since that step recomputes the checksum over what is left.
        m[3].erase(m[3].end() - 3);
        alter(m[3], CountByte, -1);
    };
    const struct {
        const char* name;
        std::function<void(Messages&)> damage;
    } cases[] = {
        {"wrong checksum", [](Messages& m) { m[3].end()[-2] ^= 1; }},
        {"wrong count", [](Messages& m) { alter(m[3], CountByte, 1); }},
        {"short block", shortenBlock},
        {"one block twice, one missing", [](Messages& m) { m[3] = m[2]; }},
        {"no header", [](Messages& m) { m.erase(m.begin()); }},
        {"another voice's footer", [](Messages& m) { alter(m.back(), VoiceByte, 1); }},
    };
    const auto source = VirtualInstrument::voiceAddress(6, 0);
    const auto target = VirtualInstrument::voiceAddress(1, 9);
    const Bytes old = instrument.image(target);
    // If both voices were equal, a wrongly stored dump would go unnoticed.
    ASSERT_NE(old, instrument.image(source));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Messages messages = dumpOf(source, target);
        c.damage(messages);
        EXPECT_GT(send(messages), 0);
        EXPECT_EQ(instrument.image(target), old);
    }

    // The undamaged dump is accepted after all the failures, so it was the damage that was
    // refused, and a broken dump does not block the next one.
    EXPECT_EQ(send(dumpOf(source, target)), 0);
    EXPECT_EQ(instrument.image(target), instrument.image(source));
}

TEST_F(Instrument, PresetsCannotBeOverwritten)
{
    const auto preset = VirtualInstrument::voiceAddress(12, 3);
    const Bytes before = instrument.image(preset);
    EXPECT_GT(send(dumpOf(VirtualInstrument::voiceAddress(0, 0), preset)), 0);
    EXPECT_EQ(instrument.image(preset), before);
}

TEST_F(Instrument, KeepsWorkingAfterNoise)
{
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(1);
    const Bytes highBytes{0x00, 0x0A, 0x0E, 0x0F, 0x12, 0x36, 0x37, 0x40};
    for (int i = 0; i < 20000; ++i) {
        Bytes message{0xF0, 0x7D, static_cast<std::uint8_t>(random() % 3 * 0x10), 0x5B};
        message.push_back(highBytes[random() % highBytes.size()]);
        // Most messages get 0 to 5 further bytes, but each 101st may get up to 399. Odd rounds use
        // values 0 to 3, which hit real addresses more often; even rounds go up to 129 and so
        // include bytes that are no MIDI data.
        for (auto left = random() % (i % 101 ? 6 : 400); left > 0; --left)
            message.push_back(random() % (i % 2 ? 4 : 130));
        message.push_back(0xF7);
        instrument.receive(message);
    }
    EXPECT_EQ(instrument.receive(request(VirtualInstrument::Multi)).size(), 34u);
}

} // namespace
