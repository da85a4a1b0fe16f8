#pragma once

#include "platform/system/bytes.h"

/// Cuts a stream of MIDI bytes into channel messages and system exclusive messages. Everything else is
/// dropped: system common and real-time bytes, strays, and messages that were cut short.
class MidiFramer {
public:
    /// The messages that these bytes complete.
    std::vector<Bytes> feed(ByteView bytes);

private:
    Bytes m_message;
};
