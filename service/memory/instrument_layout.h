#pragma once

#include "model/midi/instrument_addresses.h"

// What the service knows of the instrument's memory without asking the templates, besides its fixed
// addresses.

inline constexpr int ElementCount = 4;
inline constexpr int DrumKeyCount = 73;
inline constexpr int VoiceNameLength = 10;

/// The multi map keeps the multi as a voice.
inline constexpr int MultiBank = 0;
inline constexpr int MultiVoice = 0;

enum class VoiceKind { Normal = 0, Drum = 1, PlugIn = 2 };
