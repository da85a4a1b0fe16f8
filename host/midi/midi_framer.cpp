/*
 * Cuts byte streams into MIDI messages with one buffer per stream, whose first byte, if there is
 * one, is the status byte that the data bytes after it belong to. SenderFramers gives each sender
 * such a framer and lets it go once nothing is held in it.
 */
#include "host/midi/midi_framer.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::uint8_t FirstStatus = 0x80;
constexpr std::uint8_t ExclusiveStart = 0xF0;
constexpr std::uint8_t ExclusiveEnd = 0xF7;
constexpr std::uint8_t FirstRealTime = 0xF8;

std::size_t channelMessageSize(std::uint8_t status)
{
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

} // namespace

std::vector<Bytes> MidiFramer::feed(ByteView bytes)
{
    std::vector<Bytes> messages;
    for (const std::uint8_t byte : bytes) {
        const bool inExclusive = !m_message.empty() && m_message[0] == ExclusiveStart;
        // Real-time bytes may fall between any two bytes of a message, so they leave what is held
        // as it is.
        if (byte >= FirstRealTime)
            continue;

        if (byte == ExclusiveEnd && inExclusive) {
            m_message.push_back(byte);
            // The limit counts the end byte: a message that already holds 1048576 bytes is dropped
            // here.
            if (m_message.size() <= MidiFramer::LongestMessage)
                messages.push_back(std::exchange(m_message, {}));
            else
                m_message.clear();
        } else if (byte > ExclusiveStart) {
            m_message.clear();
        } else if (byte >= FirstStatus) {
            m_message = {byte};
        } else if (!m_message.empty()) {
            // The rest of a message that is too long goes too, up to the next status byte.
            if (m_message.size() >= MidiFramer::LongestMessage) {
                m_message.clear();
                continue;
            }
            m_message.push_back(byte);
            // After 90 3C 40 the 90 stays, so that 3E 40 alone makes the next message.
            if (!inExclusive && m_message.size() == channelMessageSize(m_message[0])) {
                messages.push_back(m_message);
                m_message.resize(1); // running status
            }
        }
    }
    return messages;
}

void SenderFramers::feed(std::uint32_t sender, ByteView bytes, std::vector<Bytes>& messages)
{
    auto kept = std::ranges::find(m_senders, sender, &Sender::id);
    if (kept == m_senders.end()) {
        if (m_senders.size() == KeptSenders) {
            auto quietest = m_senders.end();
            for (auto other = m_senders.begin(); other != m_senders.end(); ++other) {
                if (other->id != m_served && (quietest == m_senders.end() || other->heard < quietest->heard))
                    quietest = other;
            }
            // There is one to erase: of 16 different senders at most one is served.
            m_senders.erase(quietest);
        }
        kept = m_senders.insert(m_senders.end(), Sender{sender, 0, {}});
    }
    kept->heard = ++m_pieces;
    std::ranges::move(kept->framer.feed(bytes), std::back_inserter(messages));
    // A sender with running status is not idle and keeps its place.
    if (kept->framer.isIdle())
        m_senders.erase(kept);
}
