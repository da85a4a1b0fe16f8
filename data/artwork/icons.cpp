// Icons lie on the desktop theme's own colours, so each brings a dark tile that suits light and dark alike.

#include "data/artwork/look.h"
#include "data/artwork/pictures.h"

#include <QPainterPath>

namespace {

/// Draws within 24 by 24 pixels, and finds a bright pen ready.
using Glyph = void (*)(QPainter&);

// Two nested fills make the frame: the inner one is a pixel smaller on each side, and its radius
// shrinks by the same pixel so that the rim stays even round the corners. A 24 pixel tile gets
// radii 4 and 3. The pen comes last because fillRounded leaves the painter with neither pen nor
// brush.
void drawTile(QPainter& painter, const QRectF& area)
{
    const qreal radius = area.height() / 6;
    fillRounded(painter, area, radius, Colour::Rule.lighter(120));
    fillRounded(painter, area.adjusted(1, 1, -1, -1), radius - 1,
                shade(area, Colour::PlateTop, Colour::Page));
    painter.setPen(stroke(Colour::Bright));
}

void drawFolder(QPainter& painter)
{
    painter.drawPolyline(
        QList<QPointF>{{4.5, 17.5}, {4.5, 6.5}, {9.5, 6.5}, {11.5, 8.5}, {17.5, 8.5}, {17.5, 10}});
    // The front is stroked and filled in one colour, so the pen's round joins soften its corners.
    painter.setPen(stroke(Colour::Accent));
    painter.setBrush(Colour::Accent);
    painter.drawPolygon(QList<QPointF>{{5, 17.5}, {7.5, 11.5}, {20, 11.5}, {17.5, 17.5}});
}

void drawDisk(QPainter& painter)
{
    // Stays an outline because drawTile left no brush set.
    painter.drawPolygon(QList<QPointF>{{5.5, 5.5}, {16, 5.5}, {18.5, 8}, {18.5, 18.5}, {5.5, 18.5}});
    painter.fillRect(QRectF(8, 6, 7, 4), Colour::Bright);
    painter.fillRect(QRectF(12, 6, 2, 3), Colour::Plate);
    painter.fillRect(QRectF(8, 13, 8, 5), Colour::Accent);
}

void drawGear(QPainter& painter)
{
    // With the origin in the middle, each turn carries the next tooth round the centre; eight
    // turns of 45 degrees bring the painter upright again.
    painter.translate(12, 12);
    for (int tooth = 0; tooth < 8; ++tooth) {
        fillRounded(painter, {-1.5, -8, 3, 3.6}, 0.7, Colour::Bright);
        painter.rotate(45);
    }
    // Set after the teeth, since fillRounded drops the pen. The ring covers radii 3.8 to 5.8 and
    // so overlaps the teeth, which begin at 4.4.
    painter.setPen(stroke(Colour::Bright, 2));
    painter.drawEllipse(QPointF(), 4.8, 4.8);
    fillDisc(painter, {}, 2.2, Colour::Accent);
}

void drawKeyboard(QPainter& painter)
{
    // Keys stand 4 apart and 3 wide, but the last is 4 wide so that the row fills 4 to 20, centred
    // in the tile.
    for (int key = 0; key < 4; ++key)
        painter.fillRect(QRectF(4 + key * 4, 14, key == 3 ? 4 : 3, 6), Colour::Bright);
    // Each dark key is centred on a gap: the first spans 6 to 9 over the gap from 7 to 8.
    for (int key = 1; key < 4; ++key)
        painter.fillRect(QRectF(2 + key * 4, 14, 3, 3), Colour::Page);
}

// `tail` and `tip` are heights, and their order gives the direction: a tail above its tip points
// down. The barbs lie half a pixel from the middle towards the tail, so 4 to 13 and 12 to 3 both
// put them on the whole pixel 8.
void drawArrow(QPainter& painter, qreal tail, qreal tip, const QColor& colour)
{
    const qreal barbs = (tail + tip) / 2 + (tail < tip ? -0.5 : 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(
        QList<QPointF>{{10, tail}, {14, tail}, {14, barbs}, {17, barbs}, {12, tip}, {7, barbs}, {10, barbs}});
}

void drawTransmit(QPainter& painter)
{
    drawKeyboard(painter);
    drawArrow(painter, 4, 13, Colour::Accent);
}

void drawReceive(QPainter& painter)
{
    drawKeyboard(painter);
    drawArrow(painter, 12, 3, Colour::Cyan);
}

void drawFaders(QPainter& painter)
{
    // Each point is the top left corner of a thumb 4 wide; the offset of 1.5 centres the track, 1
    // wide, beneath it.
    for (const QPoint thumb : {QPoint(4, 13), {10, 7}, {16, 11}}) {
        painter.fillRect(QRectF(thumb.x() + 1.5, 5, 1, 14), Colour::Lettering);
        fillRounded(painter, QRectF(thumb, QSizeF(4, 4)), 1,
                    thumb.x() == 10 ? Colour::Accent : Colour::Bright);
    }
}

void drawPlug(QPainter& painter)
{
    for (const int x : {9, 13})
        painter.fillRect(QRectF(x, 4, 2, 5), Colour::Accent);
    QPainterPath body({6, 9});
    body.lineTo(18, 9);
    body.cubicTo({18, 19}, {6, 19}, {6, 9});
    painter.fillPath(body, Colour::Bright);
    // The curve's lowest point is at 16.5, so a cable that starts at 16 joins the body without a
    // gap.
    painter.fillRect(QRectF(11, 16, 2, 4), Colour::Bright);
}

void drawCycle(QPainter& painter)
{
    painter.translate(12, 12);
    // The second pass repeats the first, half a turn on. Qt counts arcs in sixteenths of a degree,
    // anticlockwise from three o'clock: 30 to 160 and then 210 to 340 leave two gaps of 50
    // degrees.
    for (const QColor& colour : {Colour::Accent, Colour::Bright}) {
        painter.setPen(stroke(colour, 1.8));
        painter.drawArc(QRectF(-6.5, -6.5, 13, 13), 30 * 16, 130 * 16);
        painter.drawPolyline(QList<QPointF>{{6.4, -6.8}, {6.2, -2.6}, {2.2, -3}});
        painter.rotate(180);
    }
}

// The glyph is captured by value because the picture is drawn after this function has returned.
Picture toolbarIcon(const QString& name, Glyph glyph)
{
    const auto draw = [glyph](QPainter& painter, int) {
        drawTile(painter, {0, 0, 24, 24});
        glyph(painter);
    };
    return {"varuk_Toolbar" + name, {24, 24}, draw};
}

Picture badge(const QString& name, Glyph glyph, const QString& text)
{
    const auto draw = [glyph, text](QPainter& painter, int) {
        drawTile(painter, {0, 0, 64, 37});
        letter(painter, {32, 32}, text, {8, Colour::Lettering, true, 1});
        // Centres the 24 pixel glyph in the 64 pixel badge. The shift is not undone, so the text
        // has to be lettered before it.
        painter.translate(20, 1);
        glyph(painter);
    };
    return {name, {64, 37}, draw};
}

Picture productIcon(const QString& name, int size, bool lit = true)
{
    const auto draw = [size, lit](QPainter& painter, int) {
        drawTile(painter, QRectF(0, 0, size, size));
        // Set after the tile, so that only the mark fades.
        painter.setOpacity(lit ? 1 : 0.45);
        drawMark(painter, {size * 0.19, size * 0.25, size * 0.62, size * 0.53},
                 lit ? Colour::Accent : Colour::Lettering);
    };
    return {name, {size, size}, draw};
}

} // namespace

Pictures dialogIcons()
{
    // These names become the file names of the written images, so whatever loads an image must
    // follow a change here.
    return {
        toolbarIcon("Open", drawFolder),
        toolbarIcon("Save", drawDisk),
        toolbarIcon("Setup", drawGear),
        toolbarIcon("TransmitMulti", drawTransmit),
        toolbarIcon("ReceiveMulti", drawReceive),
        toolbarIcon("MixerIcon", drawFaders),
        productIcon("varuk_VARUKRQICON16", 16),
        productIcon("varuk_VARUKRQICON32", 32),
        badge("varuk_Hux", drawPlug, "PLUG-IN"),
        badge("varuk_Hux2", drawFaders, "REMOTE"),
        badge("varuk_Recall", drawCycle, "RECALL"),
    };
}

Pictures statusImages()
{
    return {productIcon("image_on", 32), productIcon("image_off", 32, false)};
}
