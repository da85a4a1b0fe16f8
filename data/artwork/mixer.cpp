// The backgrounds of the part mixer. Their lettering lies where addons/mixer/ places the controls.

#include "data/artwork/look.h"
#include "data/artwork/pictures.h"

namespace {

constexpr Type Section{8, Colour::Bright, true, 1};

/// How far below the top of a small knob its legend's baseline lies.
constexpr int LegendDrop = 28;

// `top` is the upper edge of the control in its strip; the drawing code derives the baseline from
// it.
struct KnobLegend {
    int top;
    const char* text;
};

/// The thumb's line travels from 12 below the fader's top to 12 above its bottom.
constexpr int FaderTravel = 108;
// Lead, travel and lead again make a fader 132 high.
constexpr int FaderLead = 12;

// Draws 13 pairs of marks, 9 pixels apart, with every third one longer and brighter, then the slot
// between them. For a top of 276 the first mark lies at 287 and the last at 395. The slot runs 6
// pixels beyond the travel at both ends.
void drawFaderTrack(QPainter& painter, int centre, int top)
{
    constexpr int Steps = 12;
    for (int step = 0; step <= Steps; ++step) {
        const bool major = step % 3 == 0;
        const int length = major ? 9 : 5;
        const int y = top + FaderLead + FaderTravel * step / Steps - 1;
        for (const int x : {centre - 5 - length, centre + 5})
            painter.fillRect(QRectF(x, y, length, 1), major ? Colour::Faint : Colour::Rule.lighter(112));
    }
    drawWell(painter, QRectF(centre - 2, top + FaderLead - 6, 4, FaderTravel + 12));
}

void drawChannelStrip(QPainter& painter, int)
{
    // Fills the corners that the rounded plate leaves open, which would otherwise stay
    // transparent.
    painter.fillRect(QRectF(0, 0, 43, 501), Colour::Chassis);
    drawPlate(painter, {0, 0, 43, 501});
    for (const int y : {72, 185, 272})
        drawGroove(painter, 0, 43, y);
    letter(painter, {21, 84}, "EQ", Section);
    // The drop must fit between knobs: HIGH has its baseline at 89 + 28 = 117, just above the next
    // knob at 120.
    for (const KnobLegend legend :
         {KnobLegend{89, "HIGH"}, {120, "MID"}, {151, "LOW"}, {206, "REV"}, {237, "CHO"}})
        letter(painter, QPointF(21, legend.top + LegendDrop), legend.text, Legend);
    letter(painter, {21, 345}, "PAN", Legend);
    drawFaderTrack(painter, 23, 350);
}

/// A voice name is wider than its strip, so the names take turns on two rows and end in the next strip.
void drawChannelHeader(QPainter& painter, int frame)
{
    constexpr int UpperRow = 39;
    constexpr int LowerRow = 55;
    constexpr int NameWidth = 72;
    constexpr int StripPitch = 46;
    // Frame 0 has its name on the upper row and no neighbour's name to finish. Frame 1 takes the
    // lower row and finishes an upper one; frame 2 does the reverse.
    const bool startsLower = frame == 1;
    const int ownRow = startsLower ? LowerRow : UpperRow;

    // Leads from the well down to this strip's own name: 5 pixels to the upper row, 21 to the
    // lower.
    painter.fillRect(QRectF(33, 34, 1, ownRow - 34), Colour::Accent);
    drawWell(painter, {1, 2, 39, 32});
    painter.fillRect(QRectF(4, 18, 33, 1), Colour::Page);
    painter.fillRect(QRectF(1, ownRow, NameWidth, 11), Colour::Display);
    // Continues the name that began one pitch to the left. It starts at 1 - 46 = -45 and is 72
    // wide, so its last 27 pixels show here, clear of the line at 33. The picture's clip cuts off
    // the rest, as it does the overhang of this strip's own name.
    if (frame != 0)
        painter.fillRect(QRectF(1 - StripPitch, startsLower ? UpperRow : LowerRow, NameWidth, 11),
                         Colour::Display);
}

void drawMasterStrip(QPainter& painter, int)
{
    painter.fillRect(QRectF(0, 0, 91, 428), Colour::Chassis);
    drawPlate(painter, {0, 0, 91, 428});
    letter(painter, {45, 11}, "MASTER EQ", Section);
    for (const KnobLegend legend : {KnobLegend{16, "HIGH"}, {47, "HI"}, {78, "LO"}, {109, "LOW"}}) {
        // A legend of two letters marks a middle band and gets MID as a second line: HI has
        // baselines at 59 and 68, while HIGH gets a single one at 32. Any other text of two
        // letters would gain the second line as well.
        const bool midBand = qstrlen(legend.text) == 2;
        letter(painter, QPointF(28, legend.top + (midBand ? 12 : 16)), legend.text, Legend, Qt::AlignRight);
        if (midBand)
            letter(painter, QPointF(28, legend.top + 21), "MID", Legend, Qt::AlignRight);
    }

    // Here `top` belongs to a display row: the legend goes above it and the well starts one pixel
    // higher than it.
    for (const KnobLegend legend : {KnobLegend{149, "REVERB"}, {173, "CHORUS"}, {208, "MASTER EFFECT"}}) {
        letter(painter, QPointF(45, legend.top - 3), legend.text, Legend);
        drawWell(painter, QRectF(7, legend.top - 1, 75, 13));
    }
    letter(painter, {44.5, 241}, "SWITCH", Legend);
    for (const int y : {135, 191, 261})
        drawGroove(painter, 0, 91, y);

    letter(painter, {46, 275}, "VOLUME", Section);
    drawFaderTrack(painter, 47, 276);
    const char* const levels[] = {"127", "96", "64", "32", "0"};
    // Quarters of the travel are 27 pixels, which is three steps of the track's scale, so each
    // number stands beside a long mark. The 2 lowers the baseline to centre the digits on it.
    for (int mark = 0; mark < 5; ++mark)
        letter(painter, QPoint(29, 276 + FaderLead + FaderTravel * mark / 4 + 2), levels[mark], Legend,
               Qt::AlignRight);
    letter(painter, {7, 421}, "COMMON", Legend, Qt::AlignLeft);
}

void drawMixerView(QPainter& painter, int)
{
    painter.fillRect(QRectF(0, 0, 841, 511), Colour::Chassis);
    // The name of the last voice ends here, on a tongue of its strip.
    fillRounded(painter, {730, 57, 43, 17}, 3, Colour::PlateTop);

    drawMark(painter, {748, 13, 20, 20});
    letter(painter, {772, 25}, "VARUK", {16, Colour::Bright, true, 1}, Qt::AlignLeft);
    letter(painter, {773, 38}, "RQ", {11, Colour::Accent, true, 1}, Qt::AlignLeft);
    letter(painter, {833, 38}, "MIXER", {9, Colour::Lettering, false, 1}, Qt::AlignRight);
}

} // namespace

Pictures mixerBackgrounds()
{
    // Each size repeats the extent its drawing function fills, and the two must change together:
    // rendering clips to the size, and a larger one would leave a transparent margin. For the
    // headers it is the size of one frame; the three are stacked into an image 210 high.
    return {
        {"varuk_MainMixerView", {841, 511}, drawMixerView},
        {"varuk_ChannelStrip", {43, 501}, drawChannelStrip},
        {"varuk_ChannelHeaders", {43, 70}, drawChannelHeader, 3},
        {"varuk_MasterStrip", {91, 428}, drawMasterStrip},
    };
}
