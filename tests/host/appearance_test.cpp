/*
 * Applies the host's appearance to the test's own application and checks it at two levels: the
 * application palette against a table of fixed colours, then the widgets of two shown dialogs
 * against that palette. The dialogs are built after the appearance is applied and set no style
 * themselves, so what they show comes from the application. One label with a palette of its own
 * shows that a single changed role survives while the others still come from the host.
 */
#include "host/appearance.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

/// What the host's windows and dialogs have always shown.
struct ShownColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QColor colour;
};

constexpr QColor Surface(0x39, 0x40, 0x4b);
constexpr QColor Ink(0xe4, 0xe8, 0xee);

const ShownColour DarkColours[] = {
    {QPalette::Active, QPalette::Window, Surface},
    {QPalette::Active, QPalette::Button, QColor(0x46, 0x4e, 0x5b)},
    {QPalette::Active, QPalette::Base, QColor(0x22, 0x26, 0x2d)},
    {QPalette::Active, QPalette::AlternateBase, Surface},
    {QPalette::Active, QPalette::Highlight, QColor(0x3d, 0x78, 0xa8)},
    {QPalette::Active, QPalette::HighlightedText, Qt::white},
    {QPalette::Active, QPalette::PlaceholderText, QColor(0x80, 0x88, 0x94)},
    {QPalette::Active, QPalette::WindowText, Ink},
    {QPalette::Active, QPalette::Text, Ink},
    {QPalette::Inactive, QPalette::ButtonText, Ink},
    {QPalette::Disabled, QPalette::Text, QColor(0x80, 0x88, 0x94)},
};

/// A dialog as the add-ons make them, one of whose labels has a colour of its own.
struct Dialog {
    Dialog()
    {
        QPalette red = own->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        own->setPalette(red);
        window.show();
    }

    // Declared first because members are initialised in this order, and the widgets below take its
    // address as their parent, which then owns them.
    QDialog window;
    QWidget* const widgets[4] = {&window, new QComboBox(&window), new QPushButton("OK", &window),
                                 new QProgressBar(&window)};
    QLabel* const own = new QLabel("Bulk Data Timeout Error!", &window);
};

TEST(HostAppearance, DialogsShowTheDarkColoursInAPaletteThatTheWholeApplicationShares)
{
    // As a desktop's theme may colour a kind of widget.
    QApplication::setPalette(QPalette(Qt::yellow, Qt::white), "QPushButton");
    applyHostAppearance();
    const QPalette application = QApplication::palette();
    for (const auto& [group, role, colour] : DarkColours)
        EXPECT_EQ(application.color(group, role), colour) << group << ' ' << role;

    const Dialog first;
    const Dialog second;
    for (const Dialog* dialog : {&first, &second}) {
        for (const QWidget* widget : dialog->widgets) {
            SCOPED_TRACE(widget->metaObject()->className());
            // The style may be Fusion itself or a proxy around it, and either passes.
            const auto* drawing = qobject_cast<const QProxyStyle*>(widget->style());
            EXPECT_EQ((drawing ? drawing->baseStyle() : widget->style())->name(), "fusion");
            // The yellow set for push buttons above would show up here if it outlived the call.
            EXPECT_EQ(widget->palette(), application);
            // The style keeps its pictures by the palette's identity: so the next dialog finds them.
            EXPECT_EQ(widget->palette().cacheKey(), application.cacheKey());
        }
        EXPECT_EQ(dialog->own->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Only WindowText was set in the label's palette, so Window is still inherited.
        EXPECT_EQ(dialog->own->palette().color(QPalette::Window), Surface);
    }
}

} // namespace
