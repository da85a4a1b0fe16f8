#pragma once

#include "platform/system/bytes.h"

#include <cstdint>
#include <optional>

/// Cuts a stream of MIDI bytes into channel messages and system exclusive messages. Everything else is
/// dropped: system common and real-time bytes, strays, and messages that were cut short.
class MidiFramer {
public:
    /// What is longer is dropped, up to the byte that starts the next message.
    static constexpr std::size_t LongestMessage = 1024 * 1024;

    /// The messages that these bytes complete.
    std::vector<Bytes> feed(ByteView bytes);
    /// True if it holds no part of a message and no running status.
    bool isIdle() const { return m_message.empty(); }

private:
    Bytes m_message;
};

/// Frames the bytes of several senders that share one input each apart from the others, so that a sender's
/// pieces join only its own. A sender is kept until it ends a system exclusive message, and at most
/// `KeptSenders` at a time: a newcomer takes the place of the one that has been quiet longest, so that a
/// sender that went away in the middle of a message holds back no one. The sender that the input serves
/// never makes way: at a cable's pace it is often the quietest.
class SenderFramers {
public:
    static constexpr std::size_t KeptSenders = 16;

    /// Appends the messages that these bytes of the sender complete, in the order in which they complete.
    void feed(std::uint32_t sender, ByteView bytes, std::vector<Bytes>& messages);
    /// Forgets what every sender has begun.
    void clear() { m_senders.clear(); }
    /// The sender that is kept whatever the others send; none by default.
    void serve(std::optional<std::uint32_t> sender) { m_served = sender; }

private:
    struct Sender {
        std::uint32_t id = 0;
        /// When it last sent, counted in pieces.
        std::uint64_t heard = 0;
        MidiFramer framer;
    };

    std::vector<Sender> m_senders;
    std::uint64_t m_pieces = 0;
    std::optional<std::uint32_t> m_served;
};
