/*
 * Provides the brushes, pens, lettering and surfaces that the pictures share. Plates, wells and
 * discs are all layered from fillRounded. State passes through the painter: fillRounded leaves it
 * without pen or brush, and letter leaves its own font and pen behind. Only drawMark restores what
 * it found, so a caller sets its pen after the other helpers, not before.
 */
#include "data/artwork/look.h"

#include <QFontMetricsF>
#include <cmath>

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QLinearGradient shade(const QRectF& area, const QColor& top, const QColor& bottom)
{
    // The gradient is tied to the area's own coordinates, so a shape filled with it must lie where
    // `area` does.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QPen stroke(const QColor& colour, qreal width)
{
    return {colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

void letter(QPainter& painter, const QPointF& at, const QString& text, const Type& type,
            Qt::Alignment alignment)
{
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "Helvetica"});
    font.setPixelSize(type.pixels);
    font.setBold(type.bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, type.spacing);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);

    // The advance counts the spacing after the last character too; without the subtraction, spaced
    // text would sit left of its centre or right edge.
    const qreal width = QFontMetricsF(font).horizontalAdvance(text) - type.spacing;
    const qreal before = alignment == Qt::AlignLeft ? 0 : alignment == Qt::AlignRight ? width : width / 2;
    painter.setFont(font);
    painter.setPen(type.colour);
    // A whole baseline keeps the lettering crisp; the horizontal position may stay fractional.
    painter.drawText(QPointF(at.x() - before, std::round(at.y())), text);
}

void fillRounded(QPainter& painter, const QRectF& area, qreal radius, const QBrush& brush)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(area, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

void fillDisc(QPainter& painter, const QPointF& centre, qreal radius, const QBrush& brush)
{
    fillRounded(painter, {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius}, radius, brush);
}

void drawPlate(QPainter& painter, const QRectF& area)
{
    fillRounded(painter, area, 3, Colour::Rule);
    // Starts a pixel lower but ends at the same bottom, so the layer beneath shows as a lit top
    // edge.
    fillRounded(painter, area.adjusted(0, 1, 0, 0), 3, shade(area, Colour::PlateTop, Colour::Plate));
}

void drawWell(QPainter& painter, const QRectF& area)
{
    // This faint lip shows one pixel below `area`, so leave that row free.
    fillRounded(painter, area.translated(0, 1), 2, withAlpha(Qt::white, 26));
    fillRounded(painter, area, 2, Colour::Display);
}

void drawGroove(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.fillRect(QRectF(left, y, right - left, 1), withAlpha(Qt::black, 110));
    painter.fillRect(QRectF(left, y + 1, right - left, 1), withAlpha(Qt::white, 16));
}

void drawMark(QPainter& painter, const QRectF& area, const QColor& lit)
{
    painter.save();
    painter.translate(area.topLeft());
    // The mark is laid out on a 20 by 20 grid and stretches with an area that is not square.
    painter.scale(area.width() / 20, area.height() / 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour::Bright);
    painter.drawPolygon(QList<QPointF>{{0, 0}, {5, 0}, {12.2, 20}, {7.2, 20}});
    painter.setBrush(lit);
    // The inner edge runs parallel to the left arm and leaves a gap of about 1.8 units between the
    // two.
    painter.drawPolygon(QList<QPointF>{{15, 0}, {20, 0}, {13.4, 18.2}, {10.9, 11.3}});
    painter.restore();
}
