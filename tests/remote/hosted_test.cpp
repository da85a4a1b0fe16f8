// The surface in the real host, with the real windows.

#include "interfaces/client_services.h"
#include "interfaces/voice_data.h"
#include "model/map/switch_addresses.h"
#include "platform/memapi/mem_api.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/system/files.h"
#include "tests/remote/test_surface.h"
#include "tests/support/hosted_editor.h"
#include "tests/support/waiting.h"

#include <QAbstractButton>
#include <QDir>
#include <QMdiArea>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

using namespace KeyFunction;

// A null widget or one that is no proxy fails the cast and answers false. Pages that are not in
// front may hold a control with the same address, so visibility counts too.
bool isVisibleControl(const QWidget* widget, MidiAddress address)
{
    const auto* proxy = dynamic_cast<const TMemProxy*>(widget);
    return proxy && widget->isVisible() && proxy->address().high == address.high()
           && proxy->address().middle == address.mid() && proxy->address().low == address.low();
}

class HostedSurface : public testing::Test {
protected:
    // The surface is connected first, so that it also gets what the editor sends while starting.
    void start()
    {
        editor.connectSurface([this](ByteView message) { surface.send(message); });
        editor.start();
    }

    void press(int key)
    {
        editor.playSurface(TestSurface::keyMessage(key, 127));
        editor.playSurface(TestSurface::keyMessage(key, 0));
    }

    // Stays null if the call sets no window.
    QWidget* activeWindow()
    {
        QWidget* window = nullptr;
        editor.memory().MAPI_cs()->CS_activeEditor(&window);
        return window;
    }

    // Windows open while events are processed, so this keeps asking until the page is in front.
    // Until then there may be no active window, or one without tabs.
    bool showsPage(const QString& name)
    {
        return waitUntil([&] {
            const auto* pages =
                activeWindow() ? activeWindow()->findChild<QStackedWidget*>("TabPages") : nullptr;
            return pages && pages->currentWidget()->objectName() == name;
        });
    }

    // Needs an active window. The value is read from the widget itself, so a match shows that the
    // edit has reached the screen and not just the memory.
    bool focusesControl(int high, int middle, int low, int value)
    {
        return waitUntil([&] {
            const QWidget* focused = activeWindow()->focusWidget();
            return isVisibleControl(focused, {high, middle, low}) && focused->property("value") == value;
        });
    }

    // The cast to a reference throws if the object lacks this interface, which fails the test at
    // once.
    bool isModified() { return dynamic_cast<IVarukVoiceData&>(*editor.memory().MAPI_qself()).isDocDirty(); }

    // Declared before the editor and so destroyed after it: the editor's callback still has its
    // target while the editor is torn down.
    TestSurface surface;
    HostedEditor editor;
};

TEST_F(HostedSurface, KeysOpenTheDetailWindowsAndEncodersMoveTheirControls)
{
    start();
    // Waits for the start to reach the surface, so that the encoder turns a value already known.
    ASSERT_TRUE(waitUntil([&] { return surface.field(1) == "L20" && surface.fader(1) == 92; }));
    editor.playSurface(TestSurface::encoderMessage(1, 4));
    // L20 stands for 64 - 20 = 44, and four steps up make 48.
    EXPECT_TRUE(focusesControl(0x37, 1, 0x0E, 48));

    press(FirstSelect + 4);
    press(Mode);
    EXPECT_TRUE(showsPage("GeneralPage"));
    // The general tab takes two pages on the surface, so the editor's next tab comes with the
    // second press.
    press(PageRight);
    press(PageRight);
    EXPECT_TRUE(showsPage("NoteVel"));
    editor.playSurface(TestSurface::encoderMessage(4, -8));
    EXPECT_TRUE(focusesControl(0x37, 4, 0x0B, 56));
    // Output to the instrument is drained before its memory is read back; the focused control
    // alone would not show that the value was sent.
    editor.drainOutput();
    EXPECT_EQ(editor.instrument.read({0x37, 4, 0x0B}), Bytes{56});

    // The tab keys are numbered in a row, so the names below must stand in the order of the keys.
    int key = ShippedKey::FirstCommonTab;
    for (const char* page : {"ArpeggiatorPage", "ReverbPage", "ChorusPage", "MEQPage", "MasterEffectPage",
                             "InsertionSwitchPage", "ControlNumberPage"}) {
        press(key++);
        EXPECT_TRUE(showsPage(page)) << page;
    }
    // The controller page, opened last, is still in front and takes this turn.
    editor.playSurface(TestSurface::encoderMessage(4, 1));
    EXPECT_TRUE(focusesControl(0x36, 0, 0x5A, 3));
}

TEST_F(HostedSurface, AMuteModifiesTheDocumentAndANewOneClearsIt)
{
    start();
    press(FirstStrip + 2);
    // A strip's light is on while its part sounds, so the third goes dark with the mute.
    EXPECT_TRUE(waitUntil([&] { return isModified() && surface.lights(FirstStrip) == "oo.ooooo"; }));

    // The answer has to be ready before fileNew, which asks about the changes before it returns.
    editor.dialogs.expectMessage("Save the modified", QMessageBox::No);
    QMetaObject::invokeMethod(editor.memory().MAPI_qself(), "fileNew");
    EXPECT_TRUE(waitUntil([&] { return surface.lights(FirstStrip) == "oooooooo"; }));
    press(ShippedKey::Voice);
    EXPECT_TRUE(waitUntil([&] { return surface.field(0) == "Init V"; }));
}

TEST_F(HostedSurface, SwitchesThatAreBitsOfAParameterShowOnScreen)
{
    const auto showsSwitch = [&](MidiAddress address, bool on) {
        return waitUntil([&] {
            const auto buttons = editor.workspace().findChildren<QAbstractButton*>();
            return std::ranges::any_of(buttons, [&](const QAbstractButton* button) {
                // A button with inverted logic is unchecked while its switch is on: unchecked and
                // inverted gives false != true, which is on. Without the property the plain state
                // counts.
                const bool showsOn = button->isChecked() != button->property("invertedLogic").toBool();
                return isVisibleControl(button, address) && showsOn == on;
            });
        });
    };
    start();
    press(ShippedKey::Insertion);
    for (const bool on : {true, false}) {
        editor.playSurface(TestSurface::encoderMessage(6, on ? 1 : -1));
        EXPECT_TRUE(showsSwitch(partSwitchAddress(6, PartSwitch::InsertionEffect), on));
    }

    // Backwards to the first of the three pages of receive switches, whose second is number 2.
    press(Mode);
    // From the first page the first press goes round to page 3/3 of the switches, and two more
    // lead to 1/3.
    for (int page = 0; page < 3; ++page)
        press(PageLeft);
    ASSERT_TRUE(showsPage("RCV_SWPage"));
    for (const bool on : {true, false}) {
        editor.playSurface(TestSurface::encoderMessage(1, on ? 1 : -1));
        EXPECT_TRUE(showsSwitch(receiveSwitchAddress(0, 2), on));
    }
}

TEST_F(HostedSurface, QuittingPutsOutTheRemoteLight)
{
    start();
    // The light must have been seen on, or finding it off after quitting would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return surface.isLit(Remote); }));
    editor.quit();
    // There is no waiting here: the message that puts the light out has to be sent by the time
    // quit returns.
    EXPECT_FALSE(surface.isLit(Remote));
}

TEST_F(HostedSurface, AWindowSharesTheNextPagesAcrossASectionButNotOnceItsOwnHeadersAreLost)
{
    constexpr auto PanLabels = "Pan  1 Pan  2 Pan  3 Pan  4 Pan  5 Pan  6 Pan  7 Pan  8";
    const QString description = "ZEVOVIRI/RAZAVAV6/X8K.tpr";
    // Read once before the first change, so that each case patches the shipped text and not what
    // the case before left in the file.
    const QByteArray shipped = toByteArray(readFile(editor.installation.filePath(description)).value());
    const struct {
        const char* name;
        std::vector<std::pair<QByteArray, QByteArray>> patches;
        // The captions of the expected boxes in their order. An empty list means that the
        // description is accepted.
        QStringList boxes;
        /// What the upper line shows after this key, and whether the window it leads to lights the key.
        int key;
        const char* upper;
        bool lit;
    } cases[] = {
        // The first window of this name, which lights the Sends key, has the pages of the Pan window.
        {"shared at once",
         {{"[Mixer.Pan.Window]\r\n",
           "[Mixer.ReverbSend.Window]\r\nMidiFormat=0\r\nSendMsg1Size=1\r\nSendMsg2Size=1\r\n0=3,903C7F\r\n"
           "0=3,903C00\r\n\r\n[Mixer.Pan.Window]\r\n"}},
         {},
         ShippedKey::Sends,
         PanLabels,
         true},
        {"shared across a section",
         {{"[Mixer.Pan.Window]\r\n",
           "[Mixer.ReverbSend.Window]\r\nMidiFormat=0\r\nSendMsg1Size=1\r\nSendMsg2Size=1\r\n0=3,903C7F\r\n"
           "0=3,903C00\r\n\r\n[Notes]\r\nText=Pan\r\n\r\n[Mixer.Pan.Window]\r\n"}},
         {},
         ShippedKey::Sends,
         PanLabels,
         true},
        {"shared across a section of numbered lines",
         {{"[Mixer.Pan.Window]\r\n",
           "[Mixer.ReverbSend.Window]\r\nMidiFormat=0\r\nSendMsg1Size=1\r\nSendMsg2Size=1\r\n0=3,903C7F\r\n"
           "0=3,903C00\r\n\r\n[Spare.Style]\r\nParamSize=2\r\n0=0,Off\r\n1=1,On\r\n\r\n[Mixer.Pan.Window]"
           "\r\n"}},
         {},
         ShippedKey::Sends,
         PanLabels,
         true},
        {"one page header misspelt",
         {{"[DispModeName]\r\n", "[DispModeNames]\r\n"}},
         {"A section is not found... : [DispModeName]\n", "CRemoteCtrlMng::MakeList - 10",
          "RemoteCtrl-MakeList"},
         ShippedKey::Pan,
         "",
         false},
        {"one page header lost",
         {{"[DispModeValue]\r\n", ""}},
         {"A section is not found... : [DispModeValue]\n", "CRemoteCtrlMng::MakeList - 10",
          "RemoteCtrl-MakeList"},
         ShippedKey::Pan,
         "",
         false},
        {"both page headers lost",
         {{"[DispModeValue]\r\n", ""}, {"[DispModeName]\r\n", ""}},
         {"Keyword \"DispModeValue\" is not found...\nSECTION [Mixer.Pan.Window]",
          "CRemoteCtrlMng::MakeList - 10", "RemoteCtrl-MakeList"},
         ShippedKey::Pan,
         "",
         false},
        {"both page headers damaged",
         {{"[DispModeValue]\r\n", "[DispModeValue\r\n"}, {"[DispModeName]\r\n", "DispModeName]\r\n"}},
         {"A section is not found... : [DispModeValue]\n", "CRemoteCtrlMng::MakeList - 10",
          "RemoteCtrl-MakeList"},
         ShippedKey::Pan,
         "",
         false},
        {"both page headers misspelt",
         {{"[DispModeValue]\r\n", "[DispModeValu]\r\n"}, {"[DispModeName]\r\n", "[DispModeNam]\r\n"}},
         {"A section is not found... : [DispModeValue]\n", "CRemoteCtrlMng::MakeList - 10",
          "RemoteCtrl-MakeList"},
         ShippedKey::Pan,
         "",
         false},
    };
    // Connected once for all the runs below, which is why they call the editor's own start and not
    // the fixture's.
    editor.connectSurface([this](ByteView message) { surface.send(message); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray changed = shipped;
        for (const auto& [from, to] : c.patches) {
            const auto position = changed.indexOf(from);
            // A patch that finds nothing would leave the shipped text in place and test nothing.
            ASSERT_GE(position, 0) << from.constData();
            changed.replace(position, from.size(), to);
        }
        editor.installation.write(description, changed);
        // The answers are registered before the start, since each box holds it up until accepted.
        for (const QString& caption : c.boxes) {
            editor.dialogs.expect("QMessageBox", [caption](QDialog& box) {
                EXPECT_EQ(box.windowTitle().toStdString(), caption.toStdString());
                EXPECT_EQ(static_cast<QMessageBox&>(box).text().toStdString(), "ERROR");
                box.accept();
            });
        }
        surface.clearDisplay();
        editor.start();
        EXPECT_TRUE(waitUntil([&] { return editor.dialogs.isDone(); }));
        // The surface has been sent whatever came before the solo mode's light.
        press(c.key);
        press(SoloMode);
        // An empty upper line gives nothing to wait for. The solo light serves as a mark: messages
        // arrive in order, so what the key before it caused has been received.
        ASSERT_TRUE(waitUntil([&] { return surface.isLit(SoloMode); }));
        EXPECT_EQ(surface.upper(), c.upper);
        EXPECT_EQ(surface.isLit(c.key), c.lit);
        // Puts the light out again on the shared surface, or the next run would take the old light
        // for its own mark.
        press(SoloMode);
        ASSERT_TRUE(waitUntil([&] { return !surface.isLit(SoloMode); }));
        // The description is read at the start, so the next case needs a new run to see its
        // changes.
        editor.quit();
    }
}

TEST_F(HostedSurface, TheEditorRunsWithoutADescription)
{
    ASSERT_TRUE(QDir().remove(editor.installation.filePath("ZEVOVIRI/RAZAVAV6/X8K.tpr")));
    // Without the file the model counts as unsupported, and the closing box follows. Both answers
    // must be registered before the start.
    editor.dialogs.expectMessage("Not support");
    editor.dialogs.expectMessage("ERROR");
    start();
    EXPECT_TRUE(waitUntil([&] { return editor.dialogs.isDone(); }));
}

} // namespace
