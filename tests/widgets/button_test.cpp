/*
 * Checks what on/off and radio buttons write for clicks, keys and focus, and which picture of
 * their strip they draw. Values go through the fixture's memory or, in one test, a selection
 * object. Pictures are numbered strips, whose colours tell shownFrame the row and shownCategory
 * the column. Unless swapped, frame 0 is the look of a checked button, 1 of an unchecked one and 2
 * of a pressed one.
 */
#include "platform/memapi/simple_notifier.h"
#include "tests/widgets/control_fixture.h"
#include "widgets/dial.h"
#include "widgets/on_off_button.h"
#include "widgets/radio_button.h"

namespace {

constexpr QSize FrameSize(31, 10);

template <typename Button>
void givePictures(Button& button, int frames, int categories = 1)
{
    // The strip has two pixels to a unit, so a frame of 31 by 10 takes 62 by 20 pixels, and a
    // button that cuts it by raw pixels is found out.
    button.setCombinedImage(numberedStrip(FrameSize, frames, categories, 2));
    button.setnSubImages(frames);
}

class OnOffButton : public ControlFixture {
protected:
    COnOffButton& button = add<COnOffButton>();
};

TEST_F(OnOffButton, WritesWhatItsLogicAsksFor)
{
    const struct {
        const char* name;
        bool inverted;
        int clip;
        bool hasOffState;
        // A clip value of 5 makes the button stand for 4, one less. Without an off state the
        // second click writes nothing, hence the single entry.
        Values forTwoClicks;
    } cases[] = {{"plain", false, 0, false, {1, 0}},
                 {"inverted", true, 0, false, {1, 0}},
                 {"radio member", false, 5, false, {4}},
                 {"radio member with an off state", false, 5, true, {4, 0}}};
    bind(button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button.setInvertedLogic(c.inverted);
        button.setBoolClipValue(c.clip);
        button.setHasOffState(c.hasOffState);
        // Set after the logic, so that the button judges the 0 by the new settings and each case
        // starts alike.
        change(0);
        // Inverted logic shows 0 as checked, but two clicks still write 1 and then 0.
        EXPECT_EQ(button.isChecked(), c.inverted);
        click(button);
        click(button);
        EXPECT_EQ(written(), c.forTwoClicks);
    }
}

TEST_F(OnOffButton, KeysFollowTheMousesRuleForARadioMemberThatIsOn)
{
    const struct {
        const char* name;
        std::function<void(COnOffButton&)> input;
    } cases[] = {
        {"click", [](COnOffButton& button) { click(button); }},
        {"space", [](COnOffButton& button) { QTest::keyClick(&button, Qt::Key_Space); }},
        {"arrow", [](COnOffButton& button) { QTest::keyClick(&button, Qt::Key_Down); }},
    };
    button.setBoolClipValue(5);
    button.setFocusColor(Qt::black);
    bind(button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a clip value of 5, 4 means that the button is on already, so no input may write or
        // switch it off.
        change(4);
        c.input(button);
        EXPECT_TRUE(button.isChecked());
        EXPECT_EQ(written(), Values{});

        change(0);
        c.input(button);
        EXPECT_TRUE(button.isChecked());
        EXPECT_EQ(written(), Values{4});
    }
}

TEST_F(OnOffButton, WithoutAnAddressItKeepsItsStateAndCompletesItsClick)
{
    givePictures(button, 3);
    button.setChecked(true);
    button.show();
    // There is no address to connect to, so the checked state set above has to survive this.
    memory.MAPI_connectWidgetTree(&window, 0);
    EXPECT_EQ(shownFrame(button), 0);

    const QSignalSpy clicks(&button, &QPushButton::clicked);
    press(button, {3, 3});
    EXPECT_EQ(shownFrame(button), 2);
    release(button, {3, 3});
    EXPECT_EQ(clicks.size(), 1);
    // The unchecked look need not be there as soon as the button is released, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return shownFrame(button) == 1; }));
    EXPECT_EQ(written(), Values{});
}

TEST_F(OnOffButton, CutsItsPicturesFromTheChosenColumn)
{
    givePictures(button, 6, 3);
    button.setnImageCategories(3);
    button.setHasDisableImage(true);
    button.setimagesSwapped(true);
    bind(button);
    EXPECT_EQ(button.size(), FrameSize);
    // The last pixel of a 31 by 10 frame, so the picture must fill the button. Swapped, the
    // unchecked look is frame 0 instead of 1.
    EXPECT_EQ(shownFrame(button, {30, 9}), 0);

    button.setCurrentImage(2);
    // Columns run from 0 to 2, so 3 is refused and 2 stays.
    button.setCurrentImage(3);
    EXPECT_EQ(shownCategory(button), 2);
    button.setEnabled(false);
    // The disabled look of the unchecked button is the last of the six frames.
    EXPECT_EQ(shownFrame(button), 5);
}

TEST_F(OnOffButton, SwitchesOnThePushOrAnArrowKeyWhenAskedTo)
{
    button.setOnStateTrigger(COnOffButton::buttonPush);
    button.setFocusColor(Qt::black);
    bind(button);
    press(button, {3, 3});
    EXPECT_EQ(written(), Values{1});
    release(button, {3, 3});
    // Pushing a button that is on writes nothing yet; the 0 follows when it is let go.
    press(button, {3, 3});
    EXPECT_EQ(written(), Values{});
    release(button, {3, 3});
    QTest::keyClick(&button, Qt::Key_Left);
    button.setDisabledUI(true);
    click(button);
    // The 0 is from the second release, the 1 from the arrow key. The click on the button with its
    // interface disabled adds nothing.
    EXPECT_EQ(written(), (Values{0, 1}));
}

TEST_F(OnOffButton, SelectionObjectStandsInForTheMemory)
{
    CSimpleNotifier selection;
    button.setBoolClipValue(3);
    button.setSelectionObject(&selection);
    button.show();
    click(button);
    // A clip value of 3 stands for 2, as it would in the memory.
    EXPECT_EQ(selection.getValue(), 2);
    selection.setValue(7);
    EXPECT_FALSE(button.isChecked());

    // This checks the button, as 2 is its value, but leaves the selection object at 7.
    button.setNonBoolValue(2);
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(selection.getValue(), 7);
}

TEST_F(OnOffButton, BlinksWithTheMemorysTimer)
{
    struct Blinker : COnOffButton {
        using COnOffButton::COnOffButton;
        bool blinkingMode() const override { return true; }
        // Draws nothing and only notes which picture is due; two different keys prove that the
        // button blinked.
        void repaintScreenPrimitive(QPainter&) override { pictures.insert(staticPixmap().cacheKey()); }
        QSet<qint64> pictures;
    };
    auto& blinker = add<Blinker>();
    givePictures(blinker, 2);
    bind(blinker);
    EXPECT_TRUE(waitUntil([&] { return blinker.pictures.size() == 2; }));
}

TEST_F(OnOffButton, ButtonsOfOnePictureShareTheirFramesAndKeepTheirOwnLook)
{
    struct Watched : COnOffButton {
        using COnOffButton::COnOffButton;
        // Equal keys mean that two pixmaps share their data, not just that they look alike.
        qint64 picture() { return staticPixmap().cacheKey(); }
    };
    const QPixmap strip = numberedStrip(FrameSize, 2, 2);
    std::vector<std::unique_ptr<Watched>> buttons;
    for (const char* name : {"Mute", "Solo", "Other"}) {
        buttons.push_back(std::make_unique<Watched>(nullptr, name));
        buttons.back()->setCombinedImage(strip);
        buttons.back()->setnSubImages(2);
        buttons.back()->setnImageCategories(2);
        buttons.back()->show();
    }
    Watched& first = *buttons[0];
    Watched& second = *buttons[1];
    Watched& other = *buttons[2];
    other.setCurrentImage(1);
    second.setChecked(true);

    EXPECT_NE(first.picture(), second.picture());
    second.setChecked(false);
    EXPECT_EQ(first.picture(), second.picture());
    EXPECT_NE(first.picture(), other.picture());
    EXPECT_EQ(shownCategory(other), 1);

    // What the others were given stays theirs.
    buttons.erase(buttons.begin());
    // Erasing moved only the pointers, so second and other still refer to living buttons; first
    // does not.
    second.update();
    EXPECT_EQ(shownFrame(second), 1);
    EXPECT_EQ(shownCategory(second), 0);
    second.setChecked(true);
    EXPECT_EQ(shownFrame(second), 0);
}

TEST(ImageCache, NamesakesShareTheirPicturesAndDialsKeepTheirOwn)
{
    // Declared before its children, which are on the stack too, so that they are destroyed first
    // and the window does not try to delete them.
    struct Window : QWidget, TCacheServer {
    } window;
    window.setWindowTitle("Mixer");
    COnOffButton first(&window, "Mute");
    COnOffButton namesake(&window, "Mute");
    COnOffButton other(&window, "Solo");
    givePictures(first, 2);

    CDial numbered(&window);
    numbered.setCombinedImage(numberedStrip(FrameSize, 1));
    CDial white(&window);
    QPixmap plain(FrameSize);
    plain.fill(Qt::white);
    white.setCombinedImage(plain);
    window.show();

    // The namesake was given no picture and shows that of the first "Mute". "Solo" has none to
    // share, hence -1.
    EXPECT_EQ(shownFrame(namesake), 1);
    EXPECT_EQ(shownFrame(other), -1);
    EXPECT_EQ(shownFrame(numbered), 0);
    // Both dials are nameless, yet the white one must not take the numbered picture.
    EXPECT_EQ(shownFrame(white), -1);
}

class RadioButton : public ControlFixture {
protected:
    CRadioButton& member(int onValue, short part = 0)
    {
        auto& button = add<CRadioButton>();
        button.move(70 * onValue, 30 * part);
        button.setOnValue(onValue);
        givePictures(button, 3);
        bind(button);
        // bind() has connected the button to part 0; this moves it to the part that was asked for.
        memory.MAPI_connectWidgetTree(&button, part);
        return button;
    }
};

TEST_F(RadioButton, GroupsInOneParentFollowTheirOwnParameters)
{
    CRadioButton& first = member(0);
    CRadioButton& second = member(1);
    CRadioButton& foreign = member(0, 1);
    press(second, {3, 3});
    EXPECT_EQ(shownFrame(second), 2);
    release(second, {3, 3});
    // The press and release above have chosen it already, so this click must add no second write.
    click(second);
    EXPECT_EQ(written(), Values{1});
    EXPECT_FALSE(first.isChecked());
    EXPECT_TRUE(second.isChecked());
    // It shares the parent but follows part 1, which is still 0, so the choice in part 0 must not
    // uncheck it.
    EXPECT_TRUE(foreign.isChecked());
}

TEST_F(RadioButton, DefaultThatIsAnotherMembersValueMovesTheWholeGroup)
{
    CRadioButton& first = member(0);
    CRadioButton& second = member(1);
    change(1);
    second.reset2defaults(0);
    // The default is 0, which is the value of first: resetting second therefore unchecks it.
    EXPECT_EQ(written(), Values{0});
    EXPECT_TRUE(first.isChecked());
    EXPECT_FALSE(second.isChecked());
}

TEST_F(RadioButton, KeyboardFocusChoosesItButAReturningWindowDoesNot)
{
    CRadioButton& button = member(1);
    // The reason Qt gives when a window becomes active again, which is not a user's choice.
    button.setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(written(), Values{});
    // Without this the button would keep the focus, and the next call would cause no focus event.
    button.clearFocus();
    button.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(written(), Values{1});
}

} // namespace
