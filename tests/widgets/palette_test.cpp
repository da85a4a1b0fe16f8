/*
 * Checks that widgets given one table of role colours paint with one set of brushes and still
 * inherit the roles the table leaves out. The table is laid over the palette of the parent, so
 * widgets share only when both the table and the surrounding colours agree. Sharing is told by the
 * address of a brush, the result by the colour in each palette group.
 */
#include "tests/widgets/control_fixture.h"
#include "widgets/common/shared_palette.h"
#include "widgets/common/value_tip.h"
#include "widgets/label_display.h"

namespace {

class SharedPalette : public ControlFixture {
protected:
    /// Whether the two widgets paint with one set of brushes, not with copies of it.
    static bool shareBrushes(const QWidget& one, const QWidget& other)
    {
        // Palettes hand out references into data they share, so equal addresses mean one set.
        // Comparing the brushes themselves would also pass for equal copies.
        return &one.palette().brush(QPalette::Disabled, QPalette::Window)
               == &other.palette().brush(QPalette::Disabled, QPalette::Window);
    }
};

const RoleColour Display[] = {{QPalette::WindowText, Qt::cyan}, {QPalette::Window, Qt::black}};
const RoleColour Caption[] = {{QPalette::WindowText, Qt::lightGray}, {QPalette::Window, Qt::black}};

TEST_F(SharedPalette, WidgetsOfOneLookShareTheirBrushesAndKeepTheOtherColours)
{
    QPalette around = window.palette();
    // Marks the window's palette: the highlight must come through to the labels, while the grey of
    // disabled text must give way to the table's colour.
    around.setColor(QPalette::Highlight, Qt::darkRed);
    around.setColor(QPalette::Disabled, QPalette::WindowText, Qt::darkGray);
    window.setPalette(around);
    auto& first = add<CLabelDisplay>();
    auto& second = add<CLabelDisplay>();
    auto& caption = add<CLabelDisplay>();
    // A frame with another highlight. The label in it gets the same table as the first two and yet
    // needs a set of its own, since one shared by table alone would show the wrong highlight.
    auto* inner = new QWidget(&window);
    QPalette innerColours = around;
    innerColours.setColor(QPalette::Highlight, Qt::darkBlue);
    inner->setPalette(innerColours);
    auto* elsewhere = new CLabelDisplay(inner);

    setSharedColours(first, Display);
    setSharedColours(second, Display);
    setSharedColours(caption, Caption);
    setSharedColours(*elsewhere, Display);

    EXPECT_TRUE(shareBrushes(first, second));
    EXPECT_FALSE(shareBrushes(first, caption));
    EXPECT_FALSE(shareBrushes(first, *elsewhere));
    const struct {
        const char* name;
        QWidget* widget;
        QColor text;
        QColor highlight;
    } cases[] = {
        {"first", &first, Qt::cyan, Qt::darkRed},
        {"second", &second, Qt::cyan, Qt::darkRed},
        {"caption", &caption, Qt::lightGray, Qt::darkRed},
        {"in a frame of other colours", elsewhere, Qt::cyan, Qt::darkBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QPalette& colours = c.widget->palette();
            EXPECT_EQ(colours.color(group, QPalette::WindowText), c.text);
            EXPECT_EQ(colours.color(group, QPalette::Window), QColor(Qt::black));
            EXPECT_EQ(colours.color(group, QPalette::Highlight), c.highlight);
            EXPECT_EQ(colours.color(group, QPalette::Base),
                      c.widget->parentWidget()->palette().color(group, QPalette::Base));
        }
    }

    // Shown, and moved into a frame of other colours, they keep their colours and still share them.
    window.show();
    // The move leaves the highlight dark red, not the blue of the new parent. Changing the parent
    // hides a widget, so it has to be shown again.
    second.setParent(inner);
    second.show();
    deliverEvents();
    EXPECT_TRUE(shareBrushes(first, second));
    EXPECT_EQ(second.palette().color(QPalette::Highlight), QColor(Qt::darkRed));
}

TEST_F(SharedPalette, TipsOfAWindowShareTheirColours)
{
    auto& one = add<CLabelDisplay>();
    auto& other = add<CLabelDisplay>();
    ValueTip first(one);
    ValueTip second(other);
    EXPECT_TRUE(shareBrushes(first, second));
    EXPECT_EQ(first.palette().color(QPalette::Window), QColor(255, 255, 60));
    EXPECT_EQ(first.palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
