#pragma once

#include "model/midi/address.h"

// Addresses that only the editor knows, for switches that are no parameter of their own. The middle byte is
// the part.

inline constexpr int PartSwitchHigh = 1;
inline constexpr int ReceiveSwitchHigh = 2;

enum class PartSwitch : int { Mute = 0, Solo = 1, InsertionEffect = 2 };

constexpr MidiAddress partSwitchAddress(int part, PartSwitch which)
{
    return {PartSwitchHigh, part, static_cast<int>(which)};
}

constexpr MidiAddress receiveSwitchAddress(int part, int number)
{
    return {ReceiveSwitchHigh, part, number};
}
