#pragma once

#include "model/midi/address.h"

// What the service knows of the instrument's memory without asking the templates.

inline constexpr int PartCount = 16;
inline constexpr int ElementCount = 4;
inline constexpr int DrumKeyCount = 73;
inline constexpr int VoiceNameLength = 10;

/// The multi map keeps the multi as a voice.
inline constexpr int MultiBank = 0;
inline constexpr int MultiVoice = 0;

// High address bytes. The middle byte is the part, the element or the drum key.
inline constexpr int PartHigh = 0x37;
inline constexpr int FirstVoiceHigh = 0x40; ///< from here on, addresses lie in the voice map
inline constexpr int ElementEqHigh = 0x44;
inline constexpr int DrumKeyHigh = 0x47;
inline constexpr int DrumKeyEqHigh = 0x4A; ///< the last block of a drum key

/// Low address bytes of a part.
enum class PartParameter {
    BankMsb = 0x00,
    BankLsb = 0x01,
    Program = 0x02,
    FirstReceiveSwitches = 0x1F,
    LastReceiveSwitches = 0x21,
    FilterSustain = 0x27
};

constexpr MidiAddress partAddress(int part, PartParameter parameter)
{
    return {PartHigh, part, static_cast<int>(parameter)};
}

enum class VoiceKind { Normal = 0, Drum = 1, PlugIn = 2 };
