#include "platform/utilities/number_text.h"

namespace NS_Utilities {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// `most` counts down to 0, so the default of -1 never gets there and sets no limit.
qsizetype skipDigits(const QString& text, qsizetype at, qsizetype most = -1)
{
    for (; most != 0 && at < text.size() && isDigit(text[at]); --most)
        ++at;
    return at;
}

/// The end of the floating-point conversion that starts with the '%' at `start`, or -1 where there is none.
qsizetype conversionEnd(const QString& format, qsizetype start)
{
    const auto isAt = [&](qsizetype at, QStringView set) {
        return at < format.size() && set.contains(format[at]);
    };
    qsizetype at = start + 1;
    while (isAt(at, u"-+ 0#"))
        ++at;
    // Two digits at most for width and for precision keep the output short. In "%123f" the 3 is
    // left over, so this is no conversion.
    at = skipDigits(format, at, 2);
    if (isAt(at, u"."))
        at = skipDigits(format, at + 1, 2);
    if (isAt(at, u"l"))
        ++at;
    return isAt(at, u"feEgG") ? at + 1 : -1;
}

} // namespace

QString formatNumber(const QString& format, double number)
{
    const auto plain = [](QString text) { return text.replace("%%", "%"); };
    // The first '%' that is not half of a "%%".
    qsizetype start = 0;
    // In "100%% %.1f" this steps over the pair at 3 and stops at 6; 2.5 then gives "100% 2.5".
    while (start < format.size()
           && (format[start] != u'%' || (start + 1 < format.size() && format[start + 1] == u'%')))
        start += format[start] == u'%' ? 2 : 1;
    const qsizetype end = start < format.size() ? conversionEnd(format, start) : -1;
    // Only the first single '%' is tried. If it starts no conversion, the whole format is returned
    // as text, without the number.
    if (end < 0)
        return plain(format);
    return plain(format.left(start)) + QString::asprintf(qPrintable(format.mid(start, end - start)), number)
           + plain(format.mid(end));
}

std::optional<double> leadingNumber(const QString& text)
{
    const auto isPoint = [&](qsizetype at) {
        return at < text.size() && (text[at] == u'.' || text[at] == u',');
    };
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };
    skipBlanks();
    QString number;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        number += text[at++];
    skipBlanks();
    const qsizetype whole = skipDigits(text, at);
    qsizetype end = whole;
    if (isPoint(whole)) {
        const qsizetype fraction = skipDigits(text, whole + 1);
        // A point counts only with a digit behind it: "5." reads as 5, while ".5" is accepted.
        if (fraction > whole + 1)
            end = fraction;
    }
    if (end == at)
        return std::nullopt;
    // "- 12,5 dB" arrives here as the sign and "12,5", and becomes "-12.5".
    number += text.mid(at, end - at).replace(u',', u'.');
    bool valid = false;
    const double value = number.toDouble(&valid);
    // Digits alone do not ensure success: a number too large for a double is refused too.
    return valid ? std::optional(value) : std::nullopt;
}

} // namespace NS_Utilities
