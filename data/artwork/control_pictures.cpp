/*
 * Paints the knobs, switches, fader thumbs and tab buttons as numbered frames. The builders return
 * a Picture with a name, the size of a frame and a draw function, which does the painting when it
 * is called with a frame number. The draw functions capture by value, since the builder's
 * arguments are gone by then.
 */
#include "data/artwork/look.h"
#include "data/artwork/pictures.h"

#include <QtMath>

namespace {

// An odd number, so that one frame stands exactly upright: with 28 steps over 270 degrees, frame
// 14 is at 0.
constexpr int KnobFrames = 29;
constexpr qreal KnobSweep = 270;

/// `degrees` run clockwise from twelve o'clock.
QPointF onCircle(qreal radius, qreal degrees)
{
    return {radius * qSin(qDegreesToRadians(degrees)), -radius * qCos(qDegreesToRadians(degrees))};
}

// Expects the origin at the centre of the circle. Qt counts arcs anticlockwise from three o'clock
// in sixteenths of a degree, hence the change of sign: -135 to 135 starts at 225 * 16 = 3600 and
// spans -270 * 16 = -4320.
void drawArc(QPainter& painter, qreal radius, qreal from, qreal to, const QPen& pen)
{
    painter.setPen(pen);
    painter.drawArc(QRectF(-radius, -radius, 2 * radius, 2 * radius), qRound((90 - from) * 16),
                    qRound((from - to) * 16));
}

// Works around the origin too. The discs shrink from one to the next, so each leaves an edge of
// the one below visible.
void drawKnobBody(QPainter& painter, qreal radius, qreal angle)
{
    const QRectF body(-radius, -radius, 2 * radius, 2 * radius);
    fillDisc(painter, {0, 0.9}, radius + 0.7, withAlpha(Qt::black, 90));
    fillDisc(painter, {}, radius + 0.4, Colour::Chassis);
    fillDisc(painter, {}, radius - 0.3, shade(body, {150, 158, 171}, {34, 37, 44}));
    fillDisc(painter, {}, radius - 1.4, shade(body, {104, 112, 126}, {52, 57, 67}));
    painter.setPen(stroke(Qt::white, radius / 4.6));
    painter.drawLine(onCircle(radius * 0.25, angle), onCircle(radius - 1.5, angle));
}

/// The small knob serves gains and levels alike, so only its position is lit; pan lights up from the centre.
enum class Ring { Position, FromCentre };

/// The ring is open at the bottom, where the background's lettering shows through.
Picture knob(const char* constant, const QString& name, int size, Ring ring)
{
    const auto draw = [size, ring](QPainter& painter, int frame) {
        // Runs from -135 at frame 0 to 135 at frame 28.
        const qreal angle = KnobSweep * frame / (KnobFrames - 1) - KnobSweep / 2;
        const qreal radius = size / 2.0 - 1.5;
        // Stays in force after the frame, so the caller has to give each frame a transform of its
        // own.
        painter.translate(size / 2.0, size / 2.0);
        // A dial takes its outline from its first frame, so that has to cover all the others.
        fillDisc(painter, {}, size / 2.0 + 0.5, withAlpha(Qt::black, 2));
        drawArc(painter, radius, -KnobSweep / 2, KnobSweep / 2, stroke(Colour::Chassis, 2.2));
        // Below the middle the arc runs anticlockwise from the top, above it clockwise; at frame
        // 14 it has no length.
        if (ring == Ring::FromCentre)
            drawArc(painter, radius, 0, angle, stroke(Colour::Accent, 2));
        fillDisc(painter, onCircle(radius, angle), 1.5, Colour::Accent);
        drawKnobBody(painter, radius * 0.74, angle);
    };
    return {name, {size, size}, draw, KnobFrames, constant};
}

// The values are frame numbers, compared with the int that draw receives.
enum SwitchFrame { Unlit, Lit, Pressed };

struct SwitchFace {
    const char* unlitText;
    const char* litText;
    QColor light; ///< invalid for a key that only opens something
};

/// The frames after `Pressed` show the switch disabled.
Picture pushSwitch(const char* constant, const QString& name, int frames, const SwitchFace& face)
{
    const auto draw = [face](QPainter& painter, int frame) {
        const QRectF area(0, 0, 31, 10);
        // A face without a light keeps the unlit cap in this frame as well.
        const bool lit = frame == Lit && face.light.isValid();
        // Frames 3 and up are alike: the unlit face at 45 percent.
        painter.setOpacity(frame > Pressed ? 0.45 : 1);
        fillRounded(painter, area, 2, lit ? face.light.darker(150) : Colour::Chassis);
        const auto cap = lit                ? shade(area, face.light.lighter(118), face.light)
                         : frame == Pressed ? shade(area, Colour::Chassis, Colour::Plate)
                                            : shade(area, {88, 95, 108}, {60, 65, 76});
        fillRounded(painter, area.adjusted(0.5, 0.5, -0.5, -0.5), 1.6, cap);
        // The pressed frame stands for both states, so it cannot name one.
        if (frame == Pressed && qstrcmp(face.litText, face.unlitText) != 0)
            return;
        letter(painter, {15.5, 8}, frame == Lit ? face.litText : face.unlitText,
               {8, lit ? Colour::Chassis : Colour::Bright.darker(112), lit});
    };
    return {name, {31, 10}, draw, frames, constant};
}

Picture faderThumb(const char* constant, const QString& name, const QColor& cap, const QColor& line)
{
    const auto draw = [cap, line](QPainter& painter, int) {
        const QRectF body(2, 1, 16, 22);
        fillRounded(painter, body.adjusted(-1.5, 0, 1.5, 1), 3.5, withAlpha(Qt::black, 70));
        fillRounded(painter, body.adjusted(-0.6, -0.6, 0.6, 0.6), 2.6, Colour::Chassis);
        QLinearGradient hollow = shade(body, cap.lighter(125), cap.darker(230));
        // Two close pairs of stops, 0.14 with 0.18 and 0.82 with 0.87, make sharp edges where
        // single stops would fade.
        hollow.setColorAt(0.14, cap.lighter(110));
        hollow.setColorAt(0.18, cap.darker(165));
        hollow.setColorAt(0.82, cap.lighter(108));
        hollow.setColorAt(0.87, cap.darker(170));
        fillRounded(painter, body, 2, hollow);
        for (const int y : {7, 16})
            painter.fillRect(QRectF(4, y, 12, 1), withAlpha(Qt::black, 36));
        painter.fillRect(QRectF(2, 11, 16, 2), line);
    };
    return {name, {20, 24}, draw, 1, constant};
}

} // namespace

Pictures sharedControls()
{
    return {
        knob("SmallKnob", "varuk_knob1states", 26, Ring::Position),
        pushSwitch("OnOffSwitch", "varuk_OFF_MTF", 5, {"OFF", "ON", Colour::Accent}),
    };
}

// The words are the same in both states, so these switches keep them while pressed, unlike
// OnOffSwitch with its OFF and ON.
Pictures mixerControls()
{
    return {
        knob("PanKnob", "varuk_knob2states", 36, Ring::FromCentre),
        pushSwitch("InsertionSwitch", "varuk_INS_EF", 5, {"INS", "INS", Colour::Accent}),
        pushSwitch("MuteSwitch", "varuk_MuteBtn", 6, {"MUTE", "MUTE", Colour::Accent}),
        pushSwitch("SoloSwitch", "varuk_SoloBtn", 6, {"SOLO", "SOLO", Colour::Cyan}),
        pushSwitch("DetailSwitch", "varuk_Detail", 6, {"Detail", "Detail", {}}),
        faderThumb("FaderThumb", "varuk_SliderKnob", {196, 202, 212}, Colour::Chassis),
        faderThumb("MasterFaderThumb", "varuk_MasterSliderKnob", Colour::Accent, Qt::white),
    };
}

Picture tabButton(const QString& name, const QString& text)
{
    enum TabFrame { Selected, Resting, Down };
    const auto draw = [text](QPainter& painter, int frame) {
        // Reaches beyond the frame, so that only its upper corners are round.
        const QRectF tab(0, 0, 56, 24);
        if (frame == Selected) {
            fillRounded(painter, tab, 3, Colour::Accent);
            // Leaves two pixels of accent along the top and no line at the bottom, so the tab runs
            // into the page below; the other frames are closed off at y = 16, the last row.
            painter.fillRect(QRectF(0, 2, 56, 15), shade({0, 2, 56, 15}, Colour::PlateTop, Colour::Page));
        } else {
            fillRounded(painter, tab, 3, frame == Down ? Colour::Rule : Colour::Page);
            painter.fillRect(QRectF(0, 16, 56, 1), Colour::Chassis);
        }
        letter(painter, {28, 13}, text, {10, frame == Resting ? Colour::Lettering : Colour::Bright});
    };
    return {name, {56, 17}, draw, 3};
}
