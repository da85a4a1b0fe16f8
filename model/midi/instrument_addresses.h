#pragma once

#include "model/midi/address.h"

#include <array>
#include <cstdint>

// The instrument's fixed addresses: the few places of its memory and messages whose meaning the code relies
// on beyond what the templates say. Everything else about the instrument comes from the templates, and
// nothing outside this header writes one of these numbers.

/// The parts of the multi.
inline constexpr int PartCount = 16;

// High address bytes. The middle byte is the part, the element or the drum key.
inline constexpr int CommonHigh = 0x36;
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
    /// Hidden for a part that plays drums, and so the sign of one.
    FilterSustain = 0x27
};

constexpr MidiAddress partAddress(int part, PartParameter parameter)
{
    return {PartHigh, part, static_cast<int>(parameter)};
}

/// A part's bank select or program. Choosing the same voice again makes the instrument load it again.
constexpr bool selectsVoice(MidiAddress address)
{
    return address.high() == PartHigh && address.low() <= static_cast<int>(PartParameter::Program);
}

/// The insertion-effect switches of the parts, one bit for each.
inline constexpr MidiAddress InsertionSwitches{CommonHigh, 0x00, 0x60};

/// The low byte of a drum key's wave.
inline constexpr int DrumKeyWaveLow = 0x06;
/// The low byte of what a drum key plays: a wave, or with DrumKeyPlaysVoice a whole voice.
inline constexpr int DrumKeySourceLow = 0x01;
inline constexpr int DrumKeyPlaysVoice = 1;
/// The low byte of the last equalizer parameter of a drum key (DrumKeyEqHigh) that a key which plays a voice
/// has no use for.
inline constexpr int LastDrumKeyEqLow = 0x07;

/// The receive switch of a part's sustain pedal, counted through the bits of its receive switches from
/// PartParameter::FirstReceiveSwitches on.
inline constexpr int SustainReceiveSwitch = 11;

// The edit buffers of the kinds of voice.
inline constexpr MidiAddress NormalEditBuffer{0x0E, 0x0F, 0x00};
inline constexpr MidiAddress DrumEditBuffer{0x0E, 0x2F, 0x00};
inline constexpr MidiAddress PlugInEditBuffer{0x0E, 0x1F, 0x00};
/// By kind: normal, drum, plug-in.
inline constexpr std::array EditBuffersByKind{NormalEditBuffer, DrumEditBuffer, PlugInEditBuffer};
/// The blocks that a dump of the multi has.
inline constexpr int BlocksOfTheMulti = 32;
/// The first address byte of a request that carries a transmit interval.
inline constexpr std::uint8_t WithInterval = 0x12;

/// How every message to the front panel's display begins: the display's address in the instrument.
inline constexpr std::array<std::uint8_t, 6> DisplayMessageHeader{0xF0, 0x43, 0x10, 0x3E, 0x0E, 0x60};
