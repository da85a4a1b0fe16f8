#include "platform/utilities/number_text.h"

#include <QRegularExpression>

namespace NS_Utilities {

QString formatNumber(const QString& format, double number)
{
    static const QRegularExpression conversion(R"(^(?:[^%]|%%)*(%[-+ 0#]*\d{0,2}(?:\.\d{0,2})?l?[feEgG]))");
    const auto plain = [](QString text) { return text.replace("%%", "%"); };
    const QRegularExpressionMatch match = conversion.match(format);
    if (!match.hasMatch())
        return plain(format);
    return plain(format.left(match.capturedStart(1)))
           + QString::asprintf(qPrintable(match.captured(1)), number)
           + plain(format.mid(match.capturedEnd(1)));
}

std::optional<double> leadingNumber(const QString& text)
{
    static const QRegularExpression number(R"(^\s*([-+]?)\s*(\d+(?:[.,]\d+)?|[.,]\d+))");
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool valid = false;
    const double value = (match.captured(1) + match.captured(2).replace(',', '.')).toDouble(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

} // namespace NS_Utilities
