#include "tests/addons/panel_test.h"
#include "widgets/dial.h"
#include "widgets/fader.h"
#include "widgets/popup.h"
#include "widgets/text_slider.h"

namespace {

class Mixer : public PanelTest {
protected:
    template <class Control>
    Control& inStrip(int part, const char* name)
    {
        return *panel.findChildren<Control*>(name).at(part);
    }

    QString voiceOf(int part)
    {
        return editor.text(editor.address("FEkMixPart/kPartPrgNo", part), TextKind::PartVoiceName);
    }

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
    while (editor.window().focusWidget() != &inStrip<QWidget>(1, "ChBankName") && stops.size() < 20) {
        stops << editor.window().focusWidget()->objectName();
        QTest::keyClick(editor.window().focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(stops.join(' ').toStdString(),
              "ChBankName ChVoiceName ChEqHi ChEqMid ChEqLow InsertionButton ChEffRev ChEffCho MuteButton "
              "SoloButton ChPan ChannelFader DetailButton");
}

TEST_F(Mixer, TheWheelLeavesTheKeysWithTheClickedControl)
{
    const auto firstShown = [](QWidget& panel, const char* className) -> QWidget& {
        for (QWidget* control : panel.findChildren<QWidget*>()) {
            if (control->inherits(className) && control->isVisible())
                return *control;
        }
        throw std::runtime_error(std::string("No ") + className);
    };
    const struct {
        const char* name;
        std::function<QWidget&()> control;
        Qt::Key key;
    } cases[] = {
        {"pan", [&]() -> QWidget& { return inStrip<CDial>(0, "ChPan"); }, Qt::Key_Right},
        {"equaliser", [&]() -> QWidget& { return inStrip<CDial>(3, "ChEqMid"); }, Qt::Key_Left},
        {"fader", [&]() -> QWidget& { return inStrip<CFader>(5, "ChannelFader"); }, Qt::Key_Down},
        {"detail dial", [&]() -> QWidget& { return firstShown(partDetail(1), "CDial"); }, Qt::Key_Right},
        {"value text", [&]() -> QWidget& { return firstShown(partDetail(1), "CTextSlider"); }, Qt::Key_Down},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& control = c.control();
        auto& proxy = dynamic_cast<TMemProxy&>(control);
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());
        // The offer of preset voices may come and go at any time after the start, and leave no window active;
        // once the editor's is again, the control that was clicked has the focus.
        ASSERT_TRUE(waitUntil([&] {
            if (!control.window()->isActiveWindow())
                control.window()->activateWindow();
            return control.hasFocus();
        }));
        QTest::keyClick(&control, Qt::Key_Tab);
        QWidget* const next = QApplication::focusWidget();
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());

        const int before = proxy.memoryValue();
        turnWheelUp(control);
        const int turned = proxy.memoryValue();
        EXPECT_NE(turned, before);
        EXPECT_TRUE(control.hasFocus());
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_NE(proxy.memoryValue(), turned);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(Mixer, KeepsItsTextsWhenTheLanguageChanges)
{
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&panel, &change);
    EXPECT_TRUE(shows(panel, "Part 16"));
    EXPECT_EQ(inStrip<CPopup>(0, "ReverbType").text(), "Hall 1");
}

} // namespace
