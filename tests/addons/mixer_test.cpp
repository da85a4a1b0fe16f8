/*
 * Drives the mixer panel from both ends: parameters and received data change the memory beneath
 * it, while clicks, keys and the wheel work its controls. The tests then compare the texts shown,
 * the focus and the memory values. Controls follow the memory with a delay, so checks on what they
 * show mostly wait for a condition first. Parts are counted from zero, so part 9 is the tenth
 * strip.
 */
#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

namespace {

class Mixer : public PanelTest {
protected:
    // The strips repeat the same object names, so the position among the matches picks the strip,
    // which relies on the panel's children being in part order. A name that occurs once, such as
    // ReverbType, is reached with 0.
    template <class Control>
    Control& inStrip(int part, const char* name)
    {
        return *panel.findChildren<Control*>(name).at(part);
    }

    // Asks the memory for the expected name, so the tests need no voice names of their own.
    QString voiceOf(int part)
    {
        return editor.text(editor.address("FEkMixPart/kPartPrgNo", part), TextKind::PartVoiceName);
    }

    // The base class, and the editor in it, is constructed before this member, so the panel can be
    // opened here, ahead of each test's body.
    QWidget& panel = mixer();
};

TEST_F(Mixer, VoiceAndCategoryFollowThePresetsTheProgramAndTheBank)
{
    const auto& name = inStrip<QLabel>(9, "ChVoiceName");
    const auto& category = inStrip<QLabel>(9, "ChBankName");
    editor.receivePresets();
    ASSERT_TRUE(waitUntil([&] { return category.text() == "Dr"; }));
    EXPECT_EQ(name.text(), voiceOf(9));

    for (const char* parameter : {"FEkMixPart/kPartPrgNo", "FEkMixPart/kPartBankSelLSB"}) {
        SCOPED_TRACE(parameter);
        const QString before = name.text();
        editor.set(editor.address(parameter, 9), 1);
        // Waiting for a change from the earlier name keeps the comparison below from running on a
        // text that has not been updated yet. The two parameters are set in turn, so the second
        // round starts from the program already changed to 1.
        ASSERT_TRUE(waitUntil([&] { return name.text() != before; }));
        EXPECT_EQ(name.text(), voiceOf(9));
    }
    EXPECT_NE(category.text(), "Dr");

    editor.set(editor.address("FEkMixPart/kPartBankSelMSB", 9), 5);
    EXPECT_TRUE(waitUntil([&] { return category.text().isEmpty(); })) << "No such bank";
}

TEST_F(Mixer, FollowsAReceivedMultiAndSendsNothingBack)
{
    const auto& reverb = inStrip<CPopup>(0, "ReverbType");
    EXPECT_EQ(reverb.text(), "Hall 1");
    editor.receiveMulti();
    // Counted before the controls have followed, so that a control which answers its own update
    // with a message raises the later count.
    const int sent = editor.messagesSent();
    EXPECT_TRUE(waitUntil(
        [&] { return reverb.text() == "Plate" && inStrip<CFader>(15, "ChannelFader").value() == 54; }));
    editor.drainOutput();
    EXPECT_EQ(editor.messagesSent(), sent);
}

TEST_F(Mixer, TabGoesDownAStripAndOnToTheNext)
{
    inStrip<QWidget>(0, "ChBankName").setFocus();
    QStringList stops;
    // The limit of 20 ends the loop if Tab never reaches the next strip; the expected way has 13
    // stops. Each name is noted before the key moves on.
    while (editor.window().focusWidget() != &inStrip<QWidget>(1, "ChBankName") && stops.size() < 20) {
        stops << editor.window().focusWidget()->objectName();
        QTest::keyClick(editor.window().focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(stops.join(' ').toStdString(),
              "ChBankName ChVoiceName ChEqHi ChEqMid ChEqLow InsertionButton ChEffRev ChEffCho MuteButton "
              "SoloButton ChPan ChannelFader DetailButton");
}

// A control keeps the keys when the wheel turns it after a click. The wheel over any other control hands them
// to that control's window, so that they step neither the control clicked before nor the one turned.
TEST_F(Mixer, TheWheelLeavesTheKeysWithTheClickedControlAndTakesThemFromAnyOther)
{
    // Finds a visible control by class, counting from zero. The count goes down for visible
    // controls of that class alone, because the tests before it cut the condition short: with n =
    // 1 the first match lowers it to 0 and the second is returned.
    const auto shown = [](QWidget& panel, const char* className, int n) -> QWidget& {
        for (QWidget* control : panel.findChildren<QWidget*>()) {
            if (control->inherits(className) && control->isVisible() && n-- == 0)
                return *control;
        }
        throw std::runtime_error(std::string("Too few of ") + className);
    };
    constexpr char ReceiveChannel[] = "FEkMixPart/kPartRcvCh";
    constexpr char OutputSelect[] = "FEkMixPart/kPartOutputSel";
    const auto valueText = [](QWidget& panel, const char* address) -> QWidget& {
        return controlAt<CTextSlider>(panel, address);
    };
    using Control = std::function<QWidget&()>;
    // Controls are given as functions, so a row's detail panel is opened when its turn comes and
    // not while the table is built.
    const struct {
        const char* name;
        Control control;
        Qt::Key key;
        /// Turned while the control has the keys, and the panel that then has them.
        Control other;
        Control otherPanel;
        /// A switch does not: the wheel over it leaves it as it is, and it keeps the keys, whose arrows
        /// switch it.
        bool takesTheWheel = true;
    } cases[] = {
        {"pan", [&]() -> QWidget& { return inStrip<CDial>(0, "ChPan"); }, Qt::Key_Right,
         [&]() -> QWidget& { return inStrip<CDial>(1, "ChPan"); }, [&]() -> QWidget& { return panel; }},
        {"equaliser", [&]() -> QWidget& { return inStrip<CDial>(3, "ChEqMid"); }, Qt::Key_Left,
         [&]() -> QWidget& { return inStrip<CDial>(3, "ChEqHi"); }, [&]() -> QWidget& { return panel; }},
        {"fader", [&]() -> QWidget& { return inStrip<CFader>(5, "ChannelFader"); }, Qt::Key_Down,
         [&]() -> QWidget& { return inStrip<CFader>(6, "ChannelFader"); },
         [&]() -> QWidget& { return panel; }},
        {"master equaliser", [&]() -> QWidget& { return *panel.findChild<CDial*>("MasterEqHiDial"); },
         Qt::Key_Up, [&]() -> QWidget& { return inStrip<CDial>(15, "ChPan"); },
         [&]() -> QWidget& { return panel; }},
        {"detail dial", [&]() -> QWidget& { return controlAt<CDial>(partDetail(1), ReceiveChannel); },
         Qt::Key_Right, [&]() -> QWidget& { return controlAt<CDial>(partDetail(1), OutputSelect); },
         [&]() -> QWidget& { return partDetail(1); }},
        {"value text", [&]() -> QWidget& { return valueText(partDetail(1), ReceiveChannel); }, Qt::Key_Down,
         [&]() -> QWidget& { return valueText(partDetail(1), OutputSelect); },
         [&]() -> QWidget& { return partDetail(1); }},
        {"value text and a dial", [&]() -> QWidget& { return valueText(partDetail(1), ReceiveChannel); },
         Qt::Key_Up, [&]() -> QWidget& { return controlAt<CDial>(partDetail(1), OutputSelect); },
         [&]() -> QWidget& { return partDetail(1); }},
        {"common value text", [&]() -> QWidget& { return shown(commonDetail(), "CTextSlider", 0); },
         Qt::Key_Up, [&]() -> QWidget& { return shown(commonDetail(), "CTextSlider", 1); },
         [&]() -> QWidget& { return commonDetail(); }},
        {"another window", [&]() -> QWidget& { return valueText(partDetail(1), ReceiveChannel); },
         Qt::Key_Down, [&]() -> QWidget& { return inStrip<CDial>(0, "ChPan"); },
         [&]() -> QWidget& { return panel; }},
        {"switch", [&]() -> QWidget& { return inStrip<QWidget>(1, "MuteButton"); }, Qt::Key_Right,
         [&]() -> QWidget& { return inStrip<CDial>(1, "ChPan"); }, [&]() -> QWidget& { return panel; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& other = c.other();
        QWidget& otherPanel = c.otherPanel();
        QWidget& control = c.control();
        // The cast to a reference throws if the control is not tied to the memory, which ends the
        // test instead of comparing nothing.
        auto& proxy = dynamic_cast<TMemProxy&>(control);
        auto& otherProxy = dynamic_cast<TMemProxy&>(other);
        // Gives the window's focus widget even while the window is inactive, which is why the
        // click helper below asks hasFocus() instead.
        const auto keys = [&] { return editor.window().focusWidget(); };
        const auto clickAndAwaitTheKeys = [&] {
            QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());
            // The offer of preset voices may come and go at any time after the start, and leave no window
            // active; once the editor's is again, the control that was clicked has the focus.
            return waitUntil([&] {
                if (!control.window()->isActiveWindow())
                    control.window()->activateWindow();
                return control.hasFocus();
            });
        };
        // A control steps from the value it shows, which follows the memory only once the change has been
        // told: an earlier row, or this row's other control, may just have changed the same parameter.
        const auto showsTheMemory = [](QWidget& turned) {
            return waitUntil([&] {
                const QVariant shown = turned.property("value");
                // A missing property would convert to 0 and could pass for a memory value of 0,
                // hence the check for validity.
                return shown.isValid() && shown.toInt() == dynamic_cast<TMemProxy&>(turned).memoryValue();
            });
        };
        ASSERT_TRUE(clickAndAwaitTheKeys());
        // Notes where Tab leads before the wheel is used. The same key must lead there again after
        // the wheel and the arrow key, which shows that the control kept its place in the order.
        QTest::keyClick(&control, Qt::Key_Tab);
        QWidget* const next = keys();
        ASSERT_TRUE(clickAndAwaitTheKeys());

        if (c.takesTheWheel) {
            ASSERT_TRUE(showsTheMemory(control));
        }
        // Read after the click, since a click may itself change the value, as on a switch.
        const int before = proxy.memoryValue();
        turnWheelUp(control);
        const int turned = proxy.memoryValue();
        // One check for both kinds of row: the value must change where the wheel is taken and must
        // stay the same for the switch.
        EXPECT_EQ(turned != before, c.takesTheWheel);
        EXPECT_EQ(keys(), &control);
        // Sent to whatever holds the focus, as a real key press would be, and not to the control
        // directly.
        QTest::keyClick(keys(), c.key);
        EXPECT_NE(proxy.memoryValue(), turned);
        QTest::keyClick(keys(), Qt::Key_Tab);
        EXPECT_EQ(keys(), next);

        // Tab has moved the focus on to the next control, so it has to be brought back before the
        // second half.
        ASSERT_TRUE(clickAndAwaitTheKeys());
        // The detail dial row and the value text rows share the receive channel and output
        // parameters, so a box may still show what it had before an earlier row's change.
        ASSERT_TRUE(showsTheMemory(other));
        const int clicked = proxy.memoryValue();
        const int otherBefore = otherProxy.memoryValue();
        // The wheel event goes to the window and is handed to the widget at that point, so one
        // lying in front would receive it in place of this control.
        ASSERT_EQ(other.window()->childAt(other.mapTo(other.window(), other.rect().center())), &other)
            << "Nothing stands in front of it";
        turnWheelUp(other);
        const int otherTurned = otherProxy.memoryValue();
        EXPECT_NE(otherTurned, otherBefore);
        EXPECT_EQ(keys(), &otherPanel) << (keys() ? keys()->objectName().toStdString() : "no focus");
        // The key now goes to the panel. It must change neither value: the clicked control has
        // lost the keys, and the one under the wheel must not have gained them.
        QTest::keyClick(keys(), c.key);
        EXPECT_EQ(proxy.memoryValue(), clicked);
        EXPECT_EQ(otherProxy.memoryValue(), otherTurned);
    }
}

TEST_F(Mixer, KeepsItsTextsWhenTheLanguageChanges)
{
    QEvent change(QEvent::LanguageChange);
    // sendEvent() returns after the panel has handled the event, so the texts can be checked
    // without waiting. They cover both a fixed caption and a value that comes from the memory.
    QCoreApplication::sendEvent(&panel, &change);
    EXPECT_TRUE(shows(panel, "Part 16"));
    EXPECT_EQ(inStrip<CPopup>(0, "ReverbType").text(), "Hall 1");
}

} // namespace
