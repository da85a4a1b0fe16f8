/*
 * Drives slider, fader and text slider widgets with simulated mouse, wheel and key input, and
 * checks what they show, signal and store. Each fixture owns one widget of fixed size, and the
 * pixel positions in its tests depend on that size. Tests that involve the parameter memory
 * connect the widget with bind(); change() then brings it a value from the memory's side, and
 * written() lists what the control stored itself. A call of written() covers only the writes since
 * the previous one, so a test can check its steps in groups.
 */
#include "platform/utilities/number_editor.h"
#include "tests/widgets/control_fixture.h"
#include "widgets/common/value_tip.h"
#include "widgets/fader.h"
#include "widgets/text_slider.h"

namespace {

// Passes values through unchanged, so that the tests see the slider's own numbers.
class PlainSlider : public CSlider {
public:
    using CSlider::CSlider;
    int applyFlipedTransformation(int value, int, int) const override { return value; }
    int tableId() const override { return 0; }
};

class Slider : public ControlFixture {
protected:
    Slider()
    {
        slider.setOrientation(Qt::Horizontal);
        slider.setValue(50);
        slider.show();
    }

    PlainSlider& slider = add<PlainSlider>({200, 20});
};

TEST_F(Slider, PressBesideTheThumbPagesUntilTheRelease)
{
    const QSignalSpy values(&slider, &CSlider::valueChanged);
    press(slider, {2, 10});
    ASSERT_TRUE(waitUntil([&] { return slider.value() <= 20; }));
    release(slider, {2, 10});
    // The spy starts after the fixture has set 50, so the leading 50 was signalled during the
    // press.
    Values seen = firstArguments(values);
    // Paging may have gone on below 20 before the release arrived, so only the first four values
    // count.
    seen.resize(4);
    EXPECT_EQ(seen, (Values{50, 40, 30, 20}));
    EXPECT_EQ(slider.tracking_state(), CSlider::Idle);
}

TEST_F(Slider, WithoutTrackingOnlyTheReleaseSetsTheValue)
{
    slider.setTracking(false);
    const QSignalSpy moved(&slider, &CSlider::sliderMoved);
    press(slider, slider.sliderRect().center());
    moveTo(slider, {199, 10});
    EXPECT_EQ(firstArguments(moved), Values{99});
    EXPECT_EQ(slider.value(), 50);
    release(slider, {199, 10});
    EXPECT_EQ(slider.value(), 99);
}

TEST_F(Slider, HorDirReversesHomeAndTheWheel)
{
    const QSignalSpy values(&slider, &CSlider::valueChanged);
    // The value carries over between the passes: from 50, Home leads to 99 and the wheel to 89;
    // reversed, they lead to 0 and 10.
    for (const bool reversed : {false, true}) {
        slider.setHorDir(reversed);
        QTest::keyClick(&slider, Qt::Key_Home);
        wheel(slider, 120);
    }
    EXPECT_EQ(firstArguments(values), (Values{99, 89, 0, 10}));
}

/// The thumb travels 100 pixels.
class Fader : public ControlFixture {
protected:
    Fader()
    {
        fader.setThumbImage(numberedStrip({20, 30}, 2, 1, 2));
        fader.setnSubImages(2);
        fader.setFlipValues(true);
    }

    CFader& fader = add<CFader>({20, 130});
};

TEST_F(Fader, FlippedFaderHasItsMaximumAtTheTopWhateverTheRange)
{
    bind(fader);
    for (const auto& [minimum, maximum] : {std::pair{0, 127}, {10, 20}, {-64, 63}, {-20, -10}}) {
        memory.minimum = minimum;
        memory.maximum = maximum;
        change(minimum);
        // A thumb 30 high in a fader of 130 has its lowest place at y 100. The drag below goes up
        // 150 pixels, more than the travel, and must stop at the maximum.
        EXPECT_EQ(fader.sliderRect(), QRect(0, 100, 20, 30));
        drag(fader, {{10, 110}, {10, -40}});
        EXPECT_EQ(memory.value(), maximum);
        EXPECT_EQ(fader.sliderStart(), 0);
        wheel(fader, -12);
        EXPECT_EQ(memory.value(), maximum - 1);
    }
}

TEST_F(Fader, ThumbThatIsNotMovedKeepsItsValue)
{
    bind(fader);
    // 128 values share 101 thumb positions, so some neighbours look alike. A value worked out
    // again from the position would change under a purely sideways drag.
    for (int value = 0; value <= 127; ++value) {
        change(value);
        const QPoint grip = fader.sliderRect().center();
        drag(fader, {grip, grip + QPoint(3, 0)});
        ASSERT_EQ(memory.value(), value);
    }
}

TEST_F(Fader, ThumbThatIsPushedAgainstAStopReachesTheEndOfTheRange)
{
    // With 1024 values on 100 pixels, 1021 already has the thumb at the top and 2 has it at the
    // bottom. The thumb cannot move any further, yet the push must still reach 1023 or 0.
    memory.maximum = 1023;
    bind(fader);
    change(1021);
    drag(fader, {{10, 10}, {10, 0}});
    EXPECT_EQ(memory.value(), 1023);
    change(2);
    drag(fader, {{10, 110}, {10, 120}});
    EXPECT_EQ(memory.value(), 0);
}

TEST_F(Fader, BesideTheThumbOnlyTheMiddleButtonMovesIt)
{
    bind(fader);
    const QSignalSpy begun(&fader, &CSlider::alternativeDisplayBegin);
    const QSignalSpy ended(&fader, &CSlider::alternativeDisplayEnd);
    click(fader, {10, 65});
    click(fader, {10, 65}, Qt::RightButton);
    EXPECT_EQ(memory.value(), 0);
    // The thumb is centred on the click: 65 less half its height of 30 gives 50, halfway along the
    // travel, and so 63 of 127.
    click(fader, {10, 65}, Qt::MiddleButton);
    EXPECT_EQ(fader.sliderStart(), 50);
    EXPECT_EQ(memory.value(), 63);
    EXPECT_EQ(begun.size(), 2);
    // Three clicks bring two begins but three ends, so a listener must cope with an end that has
    // no begin of its own.
    EXPECT_EQ(ended.size(), 3);
}

TEST_F(Fader, DrawsOnlyItsThumbAndTellsItsText)
{
    fader.setNumberToolTip(true);
    bind(fader);
    const QSignalSpy texts(&fader, &CFader::textualValueChange);
    change(127);
    // The repeated value must not signal its text a second time.
    change(127);
    EXPECT_EQ(firstArguments(texts), Values{127});
    EXPECT_EQ(window.findChild<CFaderTip*>()->text(), "127");

    // At the maximum the thumb covers y 0 to 29. The row below it shows no frame at all, which is
    // the -1.
    EXPECT_EQ(shownFrame(fader, {19, 29}), 0);
    EXPECT_EQ(shownFrame(fader, {19, 30}), -1);
    fader.useDisabledImage(true);
    EXPECT_EQ(shownFrame(fader, {19, 29}), 1);

    fader.acceptNum(90);
    EXPECT_EQ(written(), Values{90});
}

class TextSlider : public ControlFixture {
protected:
    void type(const QString& text, Qt::Key end = Qt::Key_Return)
    {
        doubleClick(box);
        auto* editor = box.findChild<NS_Utilities::CNumEdit*>();
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(editor && editor->hasFocus());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, end);
        // The editor is still read here, so closing it may hide it but must not delete it at once.
        EXPECT_FALSE(editor->isVisible());
    }

    CTextSlider& box = add<CTextSlider>({56, 20});
};

TEST_F(TextSlider, FormatsItsValueWithAnyLabel)
{
    // Only the first number conversion takes the value, and %% gives a percent sign. Any further
    // conversion has no argument and stays as written, as does a format without a number. The
    // label is appended literally, even when it contains percent signs.
    const struct {
        const char* format;
        const char* label;
        const char* expected;
    } cases[] = {{"%0.1f", " dB", "12.5 dB"}, {"%.2f", "%", "12.50%"},          {"%.1f", "%s%n", "12.5%s%n"},
                 {"%+.1f%%", "", "+12.5%"},   {"%.1f %s %f", "", "12.5 %s %f"}, {"%n", "", "%n"}};
    memory.change(125);
    bind(box);
    for (const auto& c : cases) {
        box.setFormatLabel(c.format);
        box.setValueLabel(c.label);
        box.forceUpdate();
        EXPECT_EQ(box.text().toStdString(), c.expected);
    }
    box.setMatchLabel("off");
    change(0);
    EXPECT_EQ(box.text(), "off");
    box.setLookupFunc([](QString& text, int value) {
        text = QString(value, '*');
        return true;
    });
    change(3);
    EXPECT_EQ(box.text(), "***");
}

TEST_F(TextSlider, TextFollowsTheMemoryAlsoWhenTheValueStaysTheSame)
{
    box.setUseTableId(true);
    box.show();
    bind(box);
    EXPECT_EQ(box.text(), "0");
    memory.text = [](int) { return "thru"; };
    // The value is 0 as before and only its text is new, so a control that skipped equal values
    // would go on showing "0".
    change(0);
    EXPECT_EQ(box.text(), "thru");
}

TEST_F(TextSlider, DragIsCoarserForWideRangesUnlessShiftIsHeld)
{
    // Ten pixels upwards are worth 5 at the fine rate. A maximum of 127 makes that ten times as
    // much and 1000 a hundred times, while 3 cuts the 5 off at the end of the range.
    const struct {
        int maximum;
        Qt::KeyboardModifiers keys;
        int expected;
    } cases[] = {{100, {}, 5}, {127, {}, 50}, {127, Qt::ShiftModifier, 5}, {1000, {}, 500}, {3, {}, 3}};
    bind(box);
    for (const auto& c : cases) {
        memory.maximum = c.maximum;
        change(0);
        drag(box, {{5, 15}, {5, 5}}, c.keys);
        EXPECT_EQ(written(), Values{c.expected});
    }
}

TEST_F(TextSlider, ClicksKeysAndWheelStep)
{
    bind(box);
    click(box, {5, 2});
    box.setClickStepping(true);
    // With click stepping, y 10 still steps up and y 11 steps down. The double click counts as a
    // single step.
    doubleClick(box, {5, 10});
    click(box, {5, 11});
    EXPECT_EQ(written(), (Values{1, 2, 1}));

    // Left writes nothing, which is why four keys leave three values. The two half notches of the
    // wheel add up to one step.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Home})
        QTest::keyClick(&box, key);
    for (const int delta : {60, 60, 120})
        wheel(box, delta);
    EXPECT_EQ(written(), (Values{127, 117, 0, 1, 2}));
}

TEST_F(TextSlider, TypedNumberIsScaledOrLookedUp)
{
    box.setEditable(true);
    box.setRangeDiv(100);
    bind(box);
    // In floating point 0.29 times 100 falls just short of 29, so the result must be rounded, not
    // cut off. Escape and a text that is no number write nothing, and a number too large for an
    // int ends at the maximum of 127.
    type("0.29");
    type("0.5", Qt::Key_Escape);
    type("loud");
    type("99999999999");
    box.setUseTableId(true);
    memory.text = [](int value) { return QString::asprintf("%+d", value - 64); };
    // The table shows each value less 64, so "-4" is found at 60.
    type("-4");
    EXPECT_EQ(written(), (Values{29, 127, 60}));
}

} // namespace
