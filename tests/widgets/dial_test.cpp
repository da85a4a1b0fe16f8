/*
 * Drives dials, faders and text sliders with pointer, wheel and keys, and checks what they write,
 * show and signal. A test sets the range of the small memory, binds the control and then acts on
 * it. Input is judged by the list of written values, a change on the memory's side by the frame,
 * text or tip that follows. The wheel tests run one table of turns over several control types.
 */
#include "tests/widgets/control_fixture.h"
#include "widgets/common/value_tip.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/text_slider.h"

#include <QPainter>
#include <climits>
#include <cmath>
#include <thread>

namespace {

class Dial : public ControlFixture {
protected:
    // Vertical mode is static, so a test that turns it on would leave it on for the tests that run
    // after it.
    ~Dial() override { CDial::setVerticalMode(false); }

    /// On a circle around the dial's centre, clockwise from twelve o'clock.
    static QPoint at(double degrees, double radius = 90)
    {
        // The centre (20, 20) fits a dial of 40 by 40. Widget y grows downwards, hence the minus:
        // at(0, 15) is (20, 5) and at(90, 15) is (35, 20).
        const double radians = RotaryDrag::Radian(degrees);
        return QPoint(20, 20) + (radius * QPointF(std::sin(radians), -std::cos(radians))).toPoint();
    }

    CDial& dial = add<CDial>({40, 40});
};

TEST_F(Dial, ShowsTheFrameOfItsValue)
{
    // With -1 all five frames stand for values; row 4 or row 0 is set aside. Inverting mirrors
    // within what is left: with row 0 the values use frames 1 to 4, and the middle goes from 3 to
    // 1 + 4 - 3 = 2.
    const struct {
        int disabledRow;
        bool inverted;
        Values atMinimumMiddleMaximum;
    } cases[] = {{-1, false, {0, 2, 4}}, {-1, true, {4, 2, 0}}, {4, false, {0, 2, 3}},
                 {4, true, {3, 1, 0}},   {0, false, {1, 3, 4}}, {0, true, {4, 2, 1}}};
    // The strip has two device pixels to a logical one. The dial has to shrink to the frame's
    // logical size, and the probe at (25, 25) reads its last pixel.
    dial.setCombinedImage(numberedStrip({26, 26}, 5, 1, 2));
    dial.setnSubImages(5);
    bind(dial);
    EXPECT_EQ(dial.size(), QSize(26, 26));
    for (const auto& c : cases) {
        dial.setdisabledImageIndex(c.disabledRow);
        dial.setInverted(c.inverted);
        Values frames;
        for (const int value : {0, 64, 127}) {
            change(value);
            frames.push_back(shownFrame(dial, {25, 25}));
        }
        EXPECT_EQ(frames, c.atMinimumMiddleMaximum) << c.disabledRow << " " << c.inverted;
    }
    dial.setEnabled(false);
    EXPECT_EQ(shownFrame(dial), 0);
}

TEST_F(Dial, TransparentDialKeepsItsFaintEdge)
{
    // 40 device pixels at a ratio of 2 make 20 logical ones. Painter and mask both count in
    // logical pixels, so one rectangle serves for both.
    QPixmap knob(40, 40);
    knob.setDevicePixelRatio(2);
    knob.fill(Qt::transparent);
    QPainter(&knob).fillRect(5, 5, 10, 10, QColor(0, 0, 0, 20));
    dial.setCombinedImage(knob);
    dial.setTransparent(true);
    dial.show();
    EXPECT_EQ(dial.mask(), QRegion(5, 5, 10, 10));
}

/// Dials that show one strip share its shape, but a strip of the same size and frames has a shape of its own,
/// made from its first frame only.
TEST_F(Dial, TransparentDialsTakeTheShapeOfTheirOwnStrip)
{
    const auto strip = [](const QRect& first, const QRect& second) {
        QPixmap picture(20, 40);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.fillRect(first, Qt::red);
        painter.fillRect(second.translated(0, 20), Qt::red);
        return picture;
    };
    // Both strips hold the same two shapes, in opposite order. A shape looked up by size and frame
    // count alone, or made from both frames, would be wrong.
    const QRect wide(1, 2, 17, 3);
    const QRect narrow(9, 0, 2, 20);
    const QPixmap wideStrip = strip(wide, narrow);
    const QPixmap narrowStrip = strip(narrow, wide);
    const auto show = [this](CDial& shown, const QPixmap& picture) {
        shown.setnSubImages(2);
        shown.setCombinedImage(picture);
        shown.setTransparent(true);
        shown.show();
        return shown.mask();
    };

    EXPECT_EQ(show(dial, wideStrip), QRegion(wide));
    EXPECT_EQ(show(add<CDial>({20, 20}), narrowStrip), QRegion(narrow));
    const QRegion again = show(add<CDial>({20, 20}), wideStrip);
    EXPECT_EQ(again, QRegion(wide));
    // The same rectangles, not a copy of them.
    EXPECT_EQ(again.begin(), dial.mask().begin());
    dial.setCombinedImage(narrowStrip);
    EXPECT_EQ(dial.mask(), QRegion(narrow));
}

TEST_F(Dial, CirclingPicksTheKnobUpAndStopsAtTheEnds)
{
    // With a range of 270 a step is one degree: 0 lies at -135 degrees, 135 at the top and 270 at
    // 135 degrees.
    memory.maximum = 270;
    memory.change(135);
    bind(dial);

    // The knob points to the top. A click beside it, a drag that ends 5 degrees short of it and a
    // drag from the centre, where there is no angle, leave it alone.
    click(dial, at(90, 15));
    drag(dial, {at(-90, 15), at(-60), at(-5)});
    drag(dial, {{20, 20}, {20, 20}, at(60)});
    EXPECT_EQ(written(), Values{});

    // Picked up at the top, the knob follows to 135 + 45 = 180; the centre is passed over, and 90
    // degrees gives 225. In the next drag 170 degrees lies past the end and gives 270, and going
    // on to -120 must not jump to the low end.
    drag(dial, {at(0, 15), at(45), {20, 20}, at(90)});
    EXPECT_EQ(written(), (Values{180, 225}));
    drag(dial, {at(90, 15), at(170), at(-170), at(-120)});
    EXPECT_EQ(written(), Values{270});
    drag(dial, {at(135, 15), at(90), at(0)}, Qt::ControlModifier);
    EXPECT_EQ(written(), Values{});
    drag(dial, {at(135, 15), at(90), at(0)});
    EXPECT_EQ(written(), (Values{225, 135}));
}

TEST_F(Dial, VerticalDragCrossesAWideRangeIn128Pixels)
{
    CDial::setVerticalMode(true);
    memory.maximum = 1270;
    bind(dial);
    const QSignalSpy released(&dial, &CDial::dialReleased);
    // A pixel is worth 1270 / 128, about 9.9. One pixel sideways writes nothing, the next point
    // counts as four pixels, 39.7 cut down to 39, and the last one runs past the minimum and stops
    // at 0.
    drag(dial, {{10, 30}, {11, 30}, {14, 29}, {14, 90}});
    EXPECT_EQ(written(), (Values{39, 0}));
    EXPECT_EQ(released.size(), 1);
}

TEST_F(Dial, KeysStepAndTheWheelLeavesThemTheFocus)
{
    bind(dial);
    dial.setFocus();
    // Key_Up at 127 changes nothing, so it adds no write; the two notches back then give 125.
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Up})
        QTest::keyClick(&dial, key);
    wheel(dial, -240);
    QTest::keyClick(&dial, Qt::Key_Left);
    EXPECT_EQ(written(), (Values{10, 11, 10, 127, 125, 124}));
    EXPECT_TRUE(dial.hasFocus());
}

using FineWheel = ControlFixture;

TEST_F(FineWheel, StepsDialsAndTextSlidersOncePerNotchHoweverFineTheTurns)
{
    constexpr ulong Pause = WheelSteps::Pause;
    struct Turn {
        int delta;
        /// Since the turn before, in milliseconds.
        ulong after = 10;
    };
    // Turns add up to notches of 120 and the rest is carried on: 100 + 100 steps once and keeps
    // 80, and 40 more makes the second step. The rest is dropped when the direction changes, so
    // 90, -60, -60 gives -1 and not 0, and when more than Pause has gone by; a gap of exactly
    // Pause still counts.
    const struct {
        const char* name;
        std::vector<Turn> turns;
        int steps;
    } cases[] = {
        {"notches", {{120}, {240}, {-120}}, 2},
        {"fine turns", {{15}, {45}, {30}, {30}}, 1},
        {"a turn back starts afresh", {{90}, {-60}, {-60}}, -1},
        {"what is left waits for more", {{100}, {100}, {40}}, 2},
        {"less than a notch", {{60}}, 0},
        {"a slow turn goes on", {{60}, {60, Pause}}, 1},
        {"a pause starts afresh", {{100}, {30, Pause + 1}, {60}}, 0},
        {"a touch long after a turn", {{110}, {20, 5000}}, 0},
    };
    QWidget* const controls[] = {&add<CDial>({40, 40}), &add<CTextSlider>({40, 40})};
    ulong time = 1'000'000;
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        bind(*control);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            change(64);
            // Long enough for a rest left by the case before, such as the 60 of half a notch, to
            // be forgotten.
            time += 10 * Pause;
            for (const Turn& turn : c.turns)
                wheel(*control, turn.delta, time += turn.after);
            EXPECT_EQ(memory.value(), 64 + c.steps);
        }
    }
}

using WheelFocus = ControlFixture;

// The wheel leaves the keys with a control that has them; over any other control it hands them to the
// editor window, unless it does not step that control at all where only a step counts. A dial and a fader
// take the wheel only while the pointer is over them; a value box wherever it is, as while a touchpad's
// scroll goes on past the box's edge.
TEST_F(WheelFocus, StaysWithTheTurnedControlThatHasItAndElseGoesToTheEditor)
{
    const auto dial = [&]() -> QWidget& { return add<CDial>({40, 40}); };
    const auto fader = [&]() -> QWidget& { return add<CFader>({20, 130}); };
    const auto valueBox = [&]() -> QWidget& { return add<CTextSlider>({56, 11}); };
    constexpr bool Inside = true;
    constexpr bool Outside = false;
    // Stepping and handing on the focus are checked apart: 30 on a dial is too little to step and
    // still moves the focus, while 11 on a fader does neither.
    const struct {
        const char* name;
        std::function<QWidget&()> make;
        int delta;
        bool inside;
        bool steps;
        bool handedOn;
    } cases[] = {
        {"dial", dial, 120, Inside, true, true},
        {"dial, less than a notch", dial, 30, Inside, false, true},
        {"dial, pointer beside it", dial, 120, Outside, false, false},
        {"fader", fader, -120, Inside, true, true},
        {"fader, too little to step", fader, 11, Inside, false, false},
        {"fader, pointer beside it", fader, -120, Outside, false, false},
        {"text slider", valueBox, 120, Inside, true, true},
        {"text slider, less than a notch", valueBox, 60, Inside, false, true},
        {"text slider, pointer beside it", valueBox, 120, Outside, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& clicked = c.make();
        QWidget& turned = c.make();
        // New controls all start at the same place. Moved aside, the second leaves the outside
        // point, 5 pixels past its right edge, over neither of them.
        turned.move(turned.pos() + QPoint(100, 0));
        clicked.show();
        turned.show();
        const QPoint at = c.inside ? turned.rect().center() : QPoint(turned.width() + 5, turned.height() / 2);

        clicked.setFocus();
        const QVariant before = turned.property("value");
        wheel(turned, c.delta, 0, at);
        EXPECT_EQ(turned.property("value") != before, c.steps);
        EXPECT_EQ(QApplication::focusWidget(), c.handedOn ? &window : &clicked);

        turned.setFocus();
        wheel(turned, c.delta, 0, at);
        EXPECT_EQ(QApplication::focusWidget(), &turned);
        delete &clicked;
        delete &turned;
    }
}

TEST_F(Dial, TenthSecondStepsAndTheUnboundRangeDoNotOverflow)
{
    dial.setnSubImages(29);
    dial.setValue(dial.maximum());
    dial.addPage();
    EXPECT_EQ(dial.currentIndex(), 28);

    dial.setTableId(CDial::TenthSecondTable);
    memory.maximum = INT_MAX;
    bind(dial);
    // A step here is 4800, counted from the value cut down to whole steps. 7000 is step 1, so up
    // gives 2 * 4800 = 9600 and down gives 0. INT_MAX - 1 has no room for a step and must end at
    // INT_MAX, not wrap round.
    for (const int samples : {7000, 4'800'000, INT_MAX - 1}) {
        change(samples);
        dial.addLine();
    }
    change(7000);
    dial.subtractLine();
    EXPECT_EQ(written(), (Values{9600, 4'804'800, INT_MAX, 0}));
}

TEST_F(Dial, SignalsCarryTheTextOfWhatTheMemoryHolds)
{
    memory.minimum = -64;
    memory.maximum = 63;
    bind(dial);
    QStringList texts;
    QObject::connect(&dial, &CDial::textualValueChange, [&](const QString& text) { texts << text; });

    // Joining ends the other thread before the texts are read. Its notice and the change to 0 must
    // yield one text between them, counted from the minimum: 0 + 64 = 64.
    std::thread([&] { dial.process(nullptr, ProxyOperation::Refresh, AlwaysEmit); }).join();
    deliverEvents();
    change(0);
    EXPECT_EQ(std::exchange(texts, {}), QStringList{"64"});

    // The page up asks for 10, which would read 74; the memory keeps 0, so the signal has to say
    // 64.
    memory.refusesWrites = true;
    dial.addPage();
    EXPECT_EQ(std::exchange(texts, {}), QStringList{"64"});

    change(5);
    dial.changeAltAddressMode(true);
    change(5);
    change(-64);
    EXPECT_EQ(texts, (QStringList{"69", "ON", "OFF"}));
}

TEST_F(Dial, BlockedSignalsDelayTheSignalsButNotTheWrite)
{
    bind(dial);
    const QSignalSpy values(&dial, &CDial::memoryAPIValueChange);
    dial.blockSignals(true);
    dial.addLine();
    // The echo of the write is delivered here, while signals are still blocked. The dial has to
    // signal it later without another change in the memory.
    EXPECT_EQ(written(), Values{1});
    dial.blockSignals(false);
    ASSERT_TRUE(waitUntil([&] { return !values.isEmpty(); }));
    EXPECT_EQ(firstArguments(values), Values{1});
}

TEST_F(Dial, TypedNumberSelectsTheValueWhoseTextIsClosest)
{
    // The text of value 0 holds no number, so 0.0 picks 64 and -1000 picks 1, the lowest value
    // that has one. -0.6 is nearer to -0.5, value 63, than to -1.
    memory.text = [](int value) { return value == 0 ? "off" : QString("%1 dB").arg((value - 64) / 2.0); };
    bind(dial);
    for (const double number : {6.0, -0.6, 0.0, -1000.0})
        dial.acceptNum(number);
    // Where no text holds a number, the typed one is taken as the value itself; a NaN writes
    // nothing.
    memory.text = [](int) { return "Hall"; };
    dial.acceptNum(17);
    dial.acceptNum(std::nan(""));
    EXPECT_EQ(written(), (Values{76, 63, 64, 1, 17}));
}

TEST_F(Dial, TipShowsTheValueWhileThePointerIsOverIt)
{
    dial.setNumberToolTip(true);
    dial.move(380, 200);
    memory.text = [](int value) { return QString("%1 percent").arg(value); };
    bind(dial);
    moveTo(window, {5, 5});
    const auto tipShown = [&] {
        const CDialTip* tip = window.findChild<CDialTip*>();
        return tip && tip->isVisible();
    };
    EXPECT_FALSE(tipShown());

    moveTo(dial, {5, 5});
    // The QPointer turns null when the tip is destroyed, which shows at the end that it goes with
    // its dial.
    const QPointer tip = window.findChild<CDialTip*>();
    ASSERT_TRUE(tip);
    change(42);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), "42 percent");
    EXPECT_EQ(tip->y(), dial.geometry().bottom());
    EXPECT_TRUE(window.rect().contains(tip->geometry()));

    moveTo(window, {5, 5});
    EXPECT_FALSE(tip->isVisible());
    moveTo(dial, {5, 5});
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(window.findChildren<CDialTip*>().size(), 1);
    delete &dial;
    EXPECT_FALSE(tip);
}

} // namespace
