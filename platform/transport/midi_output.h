#pragma once

#include "platform/system/bytes.h"
#include "platform/system/export.h"

/// Somewhere to send MIDI. This is all that the model knows of a port.
class VARUK_EXPORT MidiOutput {
public:
    virtual ~MidiOutput() = default;

    /// Sends one whole message, from any thread. False if nothing is connected or the message is refused.
    virtual bool send(ByteView message) = 0;
};
