/*
 * Drawing helpers for controls: a focus outline, a colour shift and text that is squeezed to fit;
 * those that change the painter restore it.
 */
#include "widgets/common/drawing.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace {

/// Text any narrower is hard to read at the panels' small sizes.
constexpr qreal NarrowestText = 0.7;

} // namespace

void drawFocusRect(QPainter& painter, const QWidget& control)
{
    painter.save();
    painter.setPen(QPen(control.palette().color(control.foregroundRole()), 0));
    painter.setBrush(Qt::NoBrush);
    const qreal hairline = 1 / control.devicePixelRatio();
    // Drawn at full size, the right and bottom lines would fall outside the widget, so they move
    // in by one device pixel.
    painter.drawRect(QRectF(control.rect()).adjusted(0, 0, -hairline, -hairline));
    painter.restore();
}

QColor tinted(const QColor& color, const QColor& focusColor)
{
    const int least = focusColor.hsvSaturation();
    // With a focus saturation of 55, a colour's 0 becomes 55, 51 becomes 95 and 255 stays.
    const int saturation = least + (255 - least) * color.hsvSaturation() / 255;
    return QColor::fromHsv(focusColor.hsvHue(), saturation, color.value());
}

void drawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text)
{
    const int flags = alignment | Qt::TextDontClip;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal width = metrics.size(0, text).width();
    if (width <= box.width() || (alignment & Qt::TextWordWrap)) {
        painter.drawText(box, flags, text);
        return;
    }

    const qreal scale = std::max(box.width() / width, NarrowestText);
    // Measured before scaling: a box of 70 at scale 0.7 has room for 100.
    const QRectF room(0, box.y(), box.width() / scale, box.height());
    QStringList lines = text.split('\n');
    if (scale == NarrowestText) {
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, room.width());
    }
    painter.save();
    // Moved before scaling, so that the box's left edge stays in place.
    painter.translate(box.x(), 0);
    painter.scale(scale, 1);
    painter.drawText(room, flags, lines.join('\n'));
    painter.restore();
}
