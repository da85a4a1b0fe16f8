/*
 * Paints the explanatory drawings of the detail pages from fixed example values. The public
 * functions get a painter whose origin is the corner of the block, and the size of that block.
 * Most draw a curve on a Plot, shaped by ramp, settle, glide and bell, or a row of boxes from
 * drawChain. Origin and pen may be left changed, so the caller has to save and restore the
 * painter.
 */
#include "data/artwork/diagrams.h"

#include "data/artwork/look.h"

#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

/// Grey, because what is lit in colour elsewhere shows a value.
constexpr QColor Ink(140, 150, 166);

/// Two axes with room for notes around them. Positions run from 0 to 1, rightwards and upwards.
class Plot {
public:
    // Keeps a reference, so the painter has to outlive the plot. A block of 304 by 130 pixels
    // leaves an area of 260 by 78 between the margins.
    Plot(QPainter& painter, const QSizeF& size)
        : m_painter(painter)
        , m_area(QRectF({}, size).adjusted(22, 28, -22, -24))
    {
        painter.fillRect(QRectF(m_area.left(), m_area.top() - 6, 1, m_area.height() + 6), Colour::Rule);
        painter.fillRect(QRectF(m_area.left(), m_area.bottom(), m_area.width(), 1), Colour::Rule);
    }

    QPointF at(qreal x, qreal y) const
    {
        // Painter coordinates grow downwards, so y is taken from the bottom; values beyond 0 to 1
        // land outside the area.
        return {m_area.left() + x * m_area.width(), m_area.bottom() - y * m_area.height()};
    }

    /// Draws `shape` and tints what lies between it and the level `base`.
    void curve(const std::function<qreal(qreal)>& shape, qreal base = 0) const
    {
        // More points than pixels even across a full page, where the area is 566 wide, so that a
        // jump such as the velocity limits looks upright.
        constexpr int Steps = 600;
        QPainterPath line(at(0, shape(0)));
        for (int step = 1; step <= Steps; ++step)
            line.lineTo(at(qreal(step) / Steps, shape(qreal(step) / Steps)));
        QPainterPath tinted = line;
        tinted.lineTo(at(1, base));
        tinted.lineTo(at(0, base));
        m_painter.fillPath(tinted, shade(m_area, withAlpha(Ink, 34), withAlpha(Ink, 8)));
        m_painter.strokePath(line, stroke(Ink, 1.4));
    }

    void upright(qreal x, qreal height = 1) const { guide(at(x, 0), at(x, height)); }
    void level(qreal y) const { guide(at(0, y), at(1, y)); }
    void below(qreal x, const QString& text) const
    {
        letter(m_painter, at(x, 0) + QPointF(0, 14), text, Note);
    }
    void above(qreal x, qreal y, const QString& text) const
    {
        letter(m_painter, at(x, y) - QPointF(0, 6), text, Note);
    }

private:
    void guide(const QPointF& from, const QPointF& to) const
    {
        // A line one pixel wide is sharp when it runs through the middle of the pixels, so the
        // ends are rounded first and then shifted by half.
        const QPointF halfPixel(0.5, 0.5);
        m_painter.setPen(QPen(Colour::Rule, 1, Qt::DotLine));
        m_painter.drawLine(from.toPoint() + halfPixel, to.toPoint() + halfPixel);
    }

    QPainter& m_painter;
    QRectF m_area;
};

/// Goes from 0 at `from` to 1 at `to`.
qreal ramp(qreal x, qreal from, qreal to)
{
    // Holds 0 before `from` and 1 after `to`, which lets the curves add up terms that have
    // finished or not begun. The ends must differ, or it divides by zero.
    return std::clamp((x - from) / (to - from), 0.0, 1.0);
}

// Moves fast at first and slows towards the end: halfway it has reached 1 - 0.5^2.5, about 0.82.
qreal settle(qreal x, qreal from, qreal to)
{
    return 1 - std::pow(1 - ramp(x, from, to), 2.5);
}

// Half a cosine wave, flat at both ends and 0.5 halfway.
qreal glide(qreal x, qreal from, qreal to)
{
    return (1 - std::cos(M_PI * ramp(x, from, to))) / 2;
}

// Peaks at 1 in the centre and falls to 1/e, about 0.37, at `width` to either side.
qreal bell(qreal x, qreal centre, qreal width)
{
    return std::exp(-std::pow((x - centre) / width, 2));
}

/// Shelves at both ends and peaks between them, raised and lowered in turn.
void drawBands(QPainter& painter, const QSizeF& size, const QStringList& names)
{
    const Plot plot(painter, size);
    const auto count = names.size();
    const qreal width = 1.0 / count;
    plot.level(0.5);
    for (int band = 0; band < count; ++band) {
        plot.upright((band + 0.5) * width);
        plot.below((band + 0.5) * width, names[band]);
    }
    plot.curve(
        [count, width](qreal x) {
            // With three names the low shelf goes from 1 to 0 by x = 1/3 and the high one rises
            // from 2/3 on. The loop covers the bands between them, odd ones pulled down: the
            // middle one reaches -1, which is drawn at 0.5 - 0.4 = 0.1.
            qreal gain = 1 - glide(x, 0, width) + glide(x, 1 - width, 1);
            for (int band = 1; band < count - 1; ++band)
                gain += (band % 2 ? -1 : 1) * bell(x, (band + 0.5) * width, width / 4);
            return 0.5 + 0.4 * gain;
        },
        0.5);
    plot.above(0.03, 0.9, "Gain");
}

// The head points right, so the last stretch has to run that way, and the list needs at least one
// corner. The pen stays set afterwards, and drawPartRoute draws on with it.
void drawArrow(QPainter& painter, const QList<QPointF>& corners)
{
    painter.setPen(stroke(Colour::Faint));
    painter.drawPolyline(corners);
    for (const qreal side : {-3, 3})
        painter.drawLine(corners.last(), corners.last() + QPointF(-4, side));
}

void drawStage(QPainter& painter, const QRectF& box, const QString& name, bool lit)
{
    fillRounded(painter, box, 3, lit ? withAlpha(Colour::Accent, 30) : Colour::Page);
    painter.setPen(stroke(lit ? Colour::Accent : Colour::Rule));
    painter.drawRoundedRect(box, 3, 3);
    letter(painter, box.center() + QPointF(0, 3), name, {9, lit ? Colour::Bright : Colour::Lettering});
}

/// A chain of stages on the line `y`, and the boxes it drew.
QList<QRectF> drawChain(QPainter& painter, qreal width, qreal y, const QStringList& stages, int lit)
{
    constexpr int Margin = 14;
    const int gap = qRound(width / 20);
    // There is one gap fewer than boxes, so a gap is added before dividing. For five stages on 610
    // pixels the gap is 31, the pitch 613 / 5, cut to 122, and a box 91 wide. The list must not be
    // empty.
    const int pitch = (width - 2 * Margin + gap) / stages.size();
    QList<QRectF> boxes;
    for (const QString& stage : stages) {
        // The list still holds just the boxes before this one, so its size is the index, both for
        // the position and for `lit`. The halves put the one-pixel borders on pixel centres.
        const QRectF box(Margin + boxes.size() * pitch + 0.5, std::round(y) - 11.5, pitch - gap, 24);
        drawStage(painter, box, stage, boxes.size() == lit);
        if (!boxes.empty())
            drawArrow(painter,
                      {{box.left() - gap + 2, box.center().y()}, {box.left() - 2, box.center().y()}});
        boxes.append(box);
    }
    return boxes;
}

void drawKnobPair(QPainter& painter)
{
    for (const qreal x : {-24, 24}) {
        painter.setPen(stroke(Colour::Faint, 1.4));
        painter.drawEllipse(QPointF(x, 0), 14, 14);
        painter.drawArc(QRectF(x - 20, -20, 40, 40), -45 * 16, 270 * 16);
        painter.setPen(stroke(Colour::Accent, 2));
        painter.drawLine(QPointF(x * 1.1, -3), QPointF(x * 1.33, -9));
    }
}

void drawPedal(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(-38, 10, 76, 10), 2, 2);
    painter.drawPolyline(QList<QPointF>{{-18, 10}, {-11, 1}, {-4, 10}});
    // Turns what follows, so base and hinge come first; drawControllers undoes it by restoring.
    painter.rotate(-17);
    painter.setPen(stroke(Colour::Accent, 1.4));
    painter.drawRoundedRect(QRectF(-36, -10, 76, 7), 3, 3);
}

void drawMouthpiece(QPainter& painter)
{
    painter.drawPolygon(QList<QPointF>{{-6, -3}, {12, -10}, {38, -10}, {38, 10}, {12, 10}, {-6, 3}});
    painter.drawLine(18, -10, 18, 10);
    for (const qreal y : {-9, 0, 9}) {
        QPainterPath air({-42, y * 1.4});
        air.cubicTo({-32, y * 1.4 - 6}, {-26, y + 4}, {-14, y * 0.7});
        painter.strokePath(air, stroke(Colour::Accent, 1.4));
    }
}

void drawRibbon(QPainter& painter)
{
    painter.drawRoundedRect(QRectF(-46, -9, 92, 18), 4, 4);
    for (int x = -36; x <= 0; x += 9)
        painter.drawLine(x, -3, x, 3);
    fillDisc(painter, {20, 0}, 13, withAlpha(Colour::Accent, 40));
    fillDisc(painter, {20, 0}, 5, Colour::Accent);
}

} // namespace

void drawArpeggioPattern(QPainter& painter, const QSizeF& size)
{
    const Plot plot(painter, size);
    constexpr int Steps = 16;
    constexpr int Pitches[] = {0, 2, 3, 5, 6, 5, 3, 2};
    for (int step = 0; step < Steps; ++step) {
        const qreal swing = step % 2 ? 0.25 : 0;
        // Odd steps start a quarter step late, step 1 at 1.25 / 16. Pitches reach 6, so the
        // highest note lies at 0.14 + 0.8 = 0.94, still inside the area.
        const QPointF start = plot.at((step + swing) / Steps, 0.14 + Pitches[step % 8] / 7.5);
        plot.upright((step + 1.0) / Steps);
        fillRounded(painter, {start + QPointF(2, 0), QSizeF(size.width() / Steps * 0.6, 6)}, 2,
                    withAlpha(Ink, step % 4 ? 110 : 220));
    }
    plot.below(0.125, "Quantize: where notes start");
    plot.below(0.375, "Swing: off-beats come late");
    plot.below(0.625, "Gate time: how long they last");
    plot.below(0.875, "Velocity: how hard they play");
}

void drawControllers(QPainter& painter, const QSizeF& size)
{
    const struct {
        void (*draw)(QPainter&);
        const char* abbreviation;
        const char* name;
    } controllers[] = {
        {drawKnobPair, "Asgn1, Asgn2", "Assignable knobs"},
        {drawPedal, "FC1, FC2", "Foot controllers"},
        {drawMouthpiece, "BC", "Breath controller"},
        {drawRibbon, "RB", "Ribbon controller"},
    };
    qreal x = size.width() / 8;
    for (const auto& controller : controllers) {
        painter.save();
        painter.translate(x, std::round(size.height() * 0.36));
        letter(painter, {0, 46}, controller.abbreviation, {10, Colour::Bright, true});
        letter(painter, {0, 60}, controller.name, {10, Colour::Lettering});
        // Set after the lettering, because apart from drawKnobPair the draw functions begin with
        // the pen they find.
        painter.setPen(stroke(Colour::Faint, 1.4));
        controller.draw(painter);
        painter.restore();
        x += size.width() / 4;
    }
    drawGroove(painter, 22, size.width() - 22, size.height() - 56);
    letter(painter, {size.width() / 2, size.height() - 24},
           "Each number is the MIDI control change that stands for the controller.", {10, Colour::Lettering});
}

void drawEnvelope(QPainter& painter, const QSizeF& size)
{
    constexpr qreal Peak = 0.2;
    constexpr qreal Held = 0.45;
    constexpr qreal KeyOff = 0.72;
    constexpr qreal Sustain = 0.5;
    const Plot plot(painter, size);
    for (const qreal x : {Peak, Held, KeyOff})
        plot.upright(x);
    plot.curve([=](qreal x) {
        // Each term stays at its end value: the attack reaches 1, the decay takes off 0.5 to leave
        // the sustain level, and the release takes the remaining 0.5, so that the curve ends at 0.
        return settle(x, 0, Peak) - (1 - Sustain) * settle(x, Peak, Held) - Sustain * settle(x, KeyOff, 1);
    });
    plot.below(Peak / 2, "Attack");
    plot.below((Peak + Held) / 2, "Decay");
    plot.below((Held + KeyOff) / 2, "Sustain");
    plot.below((KeyOff + 1) / 2, "Release");
    plot.above(KeyOff, 1, "Key off");
}

void drawFilterResponse(QPainter& painter, const QSizeF& size)
{
    constexpr qreal Cutoff = 0.6;
    const Plot plot(painter, size);
    plot.upright(Cutoff, 0.9);
    // Level at 0.55 up to the cutoff, where the bell adds 0.36 to make 0.91, about the height of
    // the guide, and down to 0 by 0.95.
    plot.curve([=](qreal x) { return 0.55 * (1 - glide(x, Cutoff, 0.95)) + 0.36 * bell(x, Cutoff, 0.09); });
    plot.below(Cutoff, "Cutoff");
    plot.above(Cutoff, 0.92, "Resonance");
}

void drawFiveBands(QPainter& painter, const QSizeF& size)
{
    drawBands(painter, size, {"Low", "Low Mid", "Mid", "High Mid", "High"});
}

void drawThreeBands(QPainter& painter, const QSizeF& size)
{
    drawBands(painter, size, {"Low", "Mid", "High"});
}

void drawKeyRange(QPainter& painter, const QSizeF& size)
{
    constexpr int Keys = 29;
    constexpr int KeyWidth = 9;
    constexpr int Low = 7;
    constexpr int High = 21;
    // Centres 29 keys of 9 pixels, 261 in all. With the origin at 44, the limit names at height -
    // 54 fall on height - 10, the same line as Plot::below.
    painter.translate(std::round((size.width() - Keys * KeyWidth) / 2), 44);
    for (int key = 0; key < Keys; ++key)
        fillRounded(painter, QRectF(key * KeyWidth, 0, KeyWidth - 1, 52), 1,
                    key >= Low && key <= High ? Colour::Lettering : Colour::Rule);
    for (int key = 1; key < Keys; ++key) {
        // Key 0 is a C, and there is no black key before a C (7, 14) or an F (3, 10). The others
        // lie across the border to the white key on their left.
        if (key % 7 != 0 && key % 7 != 3)
            painter.fillRect(QRectF(key * KeyWidth - 3, 0, 5, 32), Colour::Chassis);
    }
    fillRounded(painter, QRectF(Low * KeyWidth, -7, (High - Low + 1) * KeyWidth - 1, 3), 1.5, Ink);
    letter(painter, {(Low + High + 1) * KeyWidth / 2.0, -14}, "The part plays here", Note);
    letter(painter, {(Low + 0.5) * KeyWidth, size.height() - 54}, "Limit Low", Note);
    letter(painter, {(High + 0.5) * KeyWidth, size.height() - 54}, "Limit High", Note);
}

void drawVelocityResponse(QPainter& painter, const QSizeF& size)
{
    constexpr qreal Low = 0.2;
    constexpr qreal High = 0.8;
    const Plot plot(painter, size);
    // Zero outside the limits; inside them it climbs from 0.3 at Low to 0.95 at High.
    plot.curve([=](qreal x) { return x < Low || x > High ? 0 : 0.3 + 0.65 * ramp(x, Low, High); });
    plot.below(Low, "Limit Low");
    plot.below(High, "Limit High");
    plot.above(0.12, 0.2, "Offset");
    plot.above(0.45, 0.68, "Depth");
}

void drawPitchBend(QPainter& painter, const QSizeF& size)
{
    const Plot plot(painter, size);
    for (const qreal y : {0.1, 0.5, 0.9})
        plot.level(y);
    // Reaches 0.9 and 0.1, the heights of the outer guides; the base of 0.5 tints both bends from
    // the middle line.
    plot.curve([](qreal x) { return 0.5 + 0.4 * (bell(x, 0.3, 0.1) - bell(x, 0.7, 0.1)); }, 0.5);
    plot.above(0.3, 0.9, "Upper range");
    plot.below(0.7, "Lower range");
}

void drawPortamento(QPainter& painter, const QSizeF& size)
{
    const Plot plot(painter, size);
    plot.upright(0.3);
    plot.upright(0.7);
    // Starts at 0.2 and ends at 0.85, the heights at which the note names are placed.
    plot.curve([](qreal x) { return 0.2 + 0.65 * glide(x, 0.3, 0.7); });
    plot.above(0.15, 0.2, "First note");
    plot.above(0.85, 0.85, "Next note");
    plot.below(0.5, "Portamento time");
}

void drawPartRoute(QPainter& painter, const QSizeF& size)
{
    const auto boxes = drawChain(painter, size.width(), size.height() * 0.3,
                                 {"Receive Channel", "Voice", "Part EQ", "Dry Level", "Output"}, 1);
    // Box 3 is Dry Level. The side branch leaves the line between Part EQ and Dry Level and joins
    // it again before Output, so the indices depend on the order of the five stages.
    const QRectF sends = boxes[3].translated(0, 52);
    const qreal fork = std::floor((boxes[2].right() + boxes[3].left()) / 2) - 3.5;
    const qreal join = std::floor((boxes[3].right() + boxes[4].left()) / 2) - 3.5;
    const qreal upper = boxes[3].center().y();
    const qreal lower = sends.center().y();
    drawStage(painter, sends, "Reverb, Chorus", false);
    drawArrow(painter, {{fork, upper}, {fork, lower}, {sends.left() - 2, lower}});
    painter.drawPolyline(QList<QPointF>{{sends.right() + 2, lower}, {join, lower}, {join, upper}});
}

void drawInsertionRoute(QPainter& painter, const QSizeF& size)
{
    const auto boxes = drawChain(painter, size.width(), size.height() * 0.36,
                                 {"Part", "Insertion Effect", "Reverb, Chorus", "Master"}, 1);
    letter(painter, {size.width() / 2, boxes[0].bottom() + 38},
           "Up to eight parts can play through their insertion effects at once.", {10, Colour::Lettering});
}

void drawReverbRoute(QPainter& painter, const QSizeF& size)
{
    // In its block of 227 pixels this gives a gap of 11, a pitch of 70 and boxes 59 wide.
    drawChain(painter, size.width(), size.height() / 2, {"Sends", "Reverb", "Return"}, 1);
}

void drawMasterRoute(QPainter& painter, const QSizeF& size)
{
    drawChain(painter, size.width(), size.height() / 2, {"All Parts", "Master Effect", "Master EQ", "Output"},
              1);
}
