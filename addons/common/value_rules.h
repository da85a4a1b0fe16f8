#pragma once

#include <QString>

#include <algorithm>

// What both the panels and the dialogs have to know of the instrument's values.

inline constexpr int FirstPresetArpeggio = 0;
inline constexpr int LastPresetArpeggio = 1786;
inline constexpr int FirstUserArpeggio = 8192;
inline constexpr int LastUserArpeggio = 8447;
inline constexpr int NoArpeggio = 0x3FFF;

/// Japanese keyboards have this sign in place of the backslash.
inline constexpr QChar YenSign(0xA5);

/// The instrument takes no other characters in a name.
inline bool isAsciiVoiceName(const QString& name)
{
    return std::ranges::all_of(name, [](QChar character) { return character.unicode() <= 0x7F; });
}
