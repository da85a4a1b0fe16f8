#pragma once

#include "model/midi/message_formats.h"

// Tests of a message from the instrument. None of them looks past its end.

bool IsIdentityReply(ByteView message, std::uint8_t deviceNumber);
/// The message begins like a dump of that format for this device.
bool MatchesRequestFormat(ByteView message, const MIDI_FRMT& format, std::uint8_t deviceNumber);
bool IsChecksumOk(ByteView message, const MIDI_FRMT& format);
bool IsByteCountOk(ByteView message, const MIDI_FRMT& format);

struct Dump {
    MidiAddress address;
    ByteView data;
};

/// Only for a message whose byte count is right.
Dump splitDump(ByteView message, const MIDI_FRMT& format);
