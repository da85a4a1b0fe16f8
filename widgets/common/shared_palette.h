#pragma once

#include "platform/system/export.h"

#include <QColor>
#include <QPalette>
#include <span>

class QWidget;

/// A colour for one role of a palette, in every colour group.
struct RoleColour {
    QPalette::ColorRole role;
    QColor colour;
};

/// Gives the widget these colours over those it has now, in a palette that every widget given the same
/// colours over the same palette shares. GUI thread only.
///
/// Qt resolves a widget's palette against its parent's, and a palette that leaves any role to the parent ends
/// up with brushes of its own in every widget. This one has every role set, so the widgets share its brushes;
/// the roles not given keep the widget's present colours and no longer follow the parent's palette.
VARUK_EXPORT void setSharedColours(QWidget& widget, std::span<const RoleColour> colours);
