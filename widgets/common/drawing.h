#pragma once

#include <QColor>

class QPainter;
class QRect;
class QWidget;

inline constexpr QColor DisabledTextColor{128, 128, 128};

/// A line around the control's edge, in its foreground colour: solid, since a dotted hairline is lost around
/// the panels' small boxes.
void drawFocusRect(QPainter& painter, const QWidget& control);

/// The colour moved towards the hue and saturation of the focus colour, at its own brightness.
QColor tinted(const QColor& color, const QColor& focusColor);

/// Narrows a text that is too wide for its box, and shortens it only when that is not enough.
void drawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text);
