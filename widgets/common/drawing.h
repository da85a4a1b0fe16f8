#pragma once

#include <QColor>

class QPainter;
class QRect;
class QWidget;

inline constexpr QColor DisabledTextColor{128, 128, 128};

/// A dotted line around the control, in its foreground colour.
void drawFocusRect(QPainter& painter, const QWidget& control);

/// The colour moved towards the hue and saturation of the focus colour, at its own brightness.
QColor tinted(const QColor& color, const QColor& focusColor);

/// Narrows a text that is too wide for its box, and shortens it only when that is not enough.
void drawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text);
