/*
 * Checks by tables how a number becomes text through a printf-like format and how one is read from
 * the start of a text.
 */
#include "platform/utilities/number_text.h"

#include <gtest/gtest.h>

using NS_Utilities::formatNumber;
using NS_Utilities::leadingNumber;

TEST(NumberText, FormatsTheFirstFloatingPointConversionAndKeepsTheRestAsText)
{
    const struct {
        // Every format receives 2.5. In "%+05.1f" the sign counts towards the width of five, which
        // gives "+02.5". Widths and precisions of three digits are refused, but "%000f" passes, as
        // its zeros are flags and not a width.
        const char* format;
        const char* text;
    } cases[] = {
        {"%.1f dB", "2.5 dB"},
        {"%+05.1f", "+02.5"},
        {"%000f", "2.500000"},
        {"%-6.2lf|", "2.50  |"},
        {"%#.0e", "3.e+00"},
        {"%g%%", "2.5%"},
        {"100%% = %.2f", "100% = 2.50"},
        {"%%%.1f", "%2.5"},
        {"a %.1f b %.1f", "a 2.5 b %.1f"},
        // No conversion, or one that printf must not see: the format stays text.
        {"%%f", "%f"},
        {"%d %.1f", "%d %.1f"},
        {"%s", "%s"},
        {"%123f", "%123f"},
        {"%.123f", "%.123f"},
        {"%", "%"},
        {"50%", "50%"},
        {"", ""},
        {"%.1x %.1f", "%.1x %.1f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.format, 2.5), c.text) << c.format;
}

TEST(NumberText, ReadsTheNumberThatATextStartsWith)
{
    const struct {
        const char* text;
        // No value means that the text does not start with a number, which keeps it apart from a
        // real 0. Blanks may stand before and after the sign and a comma serves as decimal point,
        // so "  - 3,25ms" gives -3.25. A no-break space or a digit outside ASCII is refused.
        std::optional<double> number;
    } cases[] = {
        {"+12.5 dB", 12.5},
        {"  - 3,25ms", -3.25},
        {"\t\n7", 7},
        {".5", 0.5},
        {",75", 0.75},
        {"-.5", -0.5},
        {"5.", 5},
        {"5.x", 5},
        {"1.2.3", 1.2},
        {"007", 7},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+-1", std::nullopt},
        {"dB 5", std::nullopt},
        {"\u00a05", std::nullopt},
        {"\u0665", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}
