/*
 * Checks fittedInto against a table of wanted rectangles and the ones they must become within one
 * fixed area.
 */
#include "platform/utilities/window_placement.h"

#include <gtest/gtest.h>

using NS_Utilities::fittedInto;

TEST(WindowPlacement, AWindowKeepsItsPlaceAndSizeAsFarAsTheAreaAllows)
{
    // The area ends at x 1280 and y 24 + 696 = 720, so a window 300 high that is wanted at y 600
    // has to move up to 420.
    const QRect area(0, 24, 1280, 696);
    const struct {
        const char* name;
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"filling it", area, area},
        {"below the edge", {100, 600, 400, 300}, {100, 420, 400, 300}},
        {"beyond the right", {1100, 100, 400, 300}, {880, 100, 400, 300}},
        {"above and left", {-50, 0, 400, 300}, {0, 24, 400, 300}},
        {"taller", {100, 0, 998, 767}, {100, 24, 998, 696}},
        {"larger both ways", {-20, -20, 2000, 1200}, area},
        {"saved on a screen to the right", {1500, 200, 400, 300}, {880, 200, 400, 300}},
        {"empty", {300, 300, 0, 0}, {300, 300, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fittedInto(c.wanted, area), c.fitted);
    }
}
