#pragma once

#include "platform/system/export.h"

#include <QString>
#include <optional>

namespace NS_Utilities {

/// The blanks of the C locale, in which number texts, formats and the instrument's names are written: tab,
/// line feed, vertical tab, form feed, carriage return and space.
inline bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// Puts the number in place of the format's first printf-style floating-point conversion. "%%" is a percent
/// sign and everything else is plain text, so any format is safe.
VARUK_EXPORT QString formatNumber(const QString& format, double number);

/// The number that a text such as "+12.5 dB" starts with.
VARUK_EXPORT std::optional<double> leadingNumber(const QString& text);

} // namespace NS_Utilities
