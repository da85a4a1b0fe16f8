#include "host/appearance.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>

namespace {

constexpr QColor Surface(0x39, 0x40, 0x4b);
constexpr QColor Raised(0x46, 0x4e, 0x5b);
constexpr QColor Sunken(0x22, 0x26, 0x2d);
constexpr QColor Selection(0x3d, 0x78, 0xa8);
constexpr QColor Ink(0xe4, 0xe8, 0xee);
constexpr QColor FaintInk(0x80, 0x88, 0x94);

QPalette darkPalette()
{
    QPalette colors(Raised, Surface);
    colors.setColor(QPalette::Base, Sunken);
    colors.setColor(QPalette::AlternateBase, Surface);
    colors.setColor(QPalette::Highlight, Selection);
    colors.setColor(QPalette::HighlightedText, Qt::white);
    colors.setColor(QPalette::PlaceholderText, FaintInk);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colors.setColor(role, Ink);
        colors.setColor(QPalette::Disabled, role, FaintInk);
    }
    return colors;
}

/// Fusion, since a desktop's own style may ignore a palette, with the dark colours as its own palette.
///
/// A palette given to the application is copied into a palette of every new widget's own, and Fusion keeps
/// what it draws in Qt's cache of pictures under the palette's identity: each dialog would leave its
/// pictures there for no later one to find, up to the cache's limit of 10 MB. The style's palette is one
/// that all widgets share.
class HostStyle final : public QProxyStyle {
public:
    HostStyle()
        : QProxyStyle("Fusion")
    {
    }

    QPalette standardPalette() const override { return darkPalette(); }
    /// The last word on the application's colours, after the desktop's.
    void polish(QPalette& palette) override { palette = darkPalette(); }
    using QProxyStyle::polish;
};

} // namespace

void applyHostAppearance()
{
    QApplication::setStyle(new HostStyle);

    QIcon icon;
    for (const char* size : {"16", "32", "32@2x"})
        icon.addFile(QString(":/images/varuk_VARUKRQICON%1.png").arg(size));
    QApplication::setWindowIcon(icon);
}
