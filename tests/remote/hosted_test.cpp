// The surface in the real host, with the real windows.

#include "interfaces/client_services.h"
#include "interfaces/voice_data.h"
#include "model/map/switch_addresses.h"
#include "platform/memapi/mem_api.h"
#include "platform/memapi/mem_proxy.h"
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

bool isVisibleControl(const QWidget* widget, MidiAddress address)
{
    const auto* proxy = dynamic_cast<const TMemProxy*>(widget);
    return proxy && widget->isVisible() && proxy->address().high == address.high()
           && proxy->address().middle == address.mid() && proxy->address().low == address.low();
}

class HostedSurface : public testing::Test {
protected:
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

    QWidget* activeWindow()
    {
        QWidget* window = nullptr;
        editor.memory().MAPI_cs()->CS_activeEditor(&window);
        return window;
    }

    bool showsPage(const QString& name)
    {
        return waitUntil([&] {
            const auto* pages =
                activeWindow() ? activeWindow()->findChild<QStackedWidget*>("TabPages") : nullptr;
            return pages && pages->currentWidget()->objectName() == name;
        });
    }

    bool focusesControl(int high, int middle, int low, int value)
    {
        return waitUntil([&] {
            const QWidget* focused = activeWindow()->focusWidget();
            return isVisibleControl(focused, {high, middle, low}) && focused->property("value") == value;
        });
    }

    bool isModified() { return dynamic_cast<IVarukVoiceData&>(*editor.memory().MAPI_qself()).isDocDirty(); }

    TestSurface surface;
    HostedEditor editor;
};

TEST_F(HostedSurface, KeysOpenTheDetailWindowsAndEncodersMoveTheirControls)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return surface.field(1) == "L20" && surface.fader(1) == 92; }));
    editor.playSurface(TestSurface::encoderMessage(1, 4));
    EXPECT_TRUE(focusesControl(0x37, 1, 0x0E, 48));

    press(FirstSelect + 4);
    press(Mode);
    EXPECT_TRUE(showsPage("GeneralPage"));
    press(PageRight);
    press(PageRight);
    EXPECT_TRUE(showsPage("NoteVel"));
    editor.playSurface(TestSurface::encoderMessage(4, -8));
    EXPECT_TRUE(focusesControl(0x37, 4, 0x0B, 56));
    editor.drainOutput();
    EXPECT_EQ(editor.instrument.read({0x37, 4, 0x0B}), Bytes{56});

    int key = ShippedKey::FirstCommonTab;
    for (const char* page : {"ArpeggiatorPage", "ReverbPage", "ChorusPage", "MEQPage", "MasterEffectPage",
                             "InsertionSwitchPage", "ControlNumberPage"}) {
        press(key++);
        EXPECT_TRUE(showsPage(page)) << page;
    }
    editor.playSurface(TestSurface::encoderMessage(4, 1));
    EXPECT_TRUE(focusesControl(0x36, 0, 0x5A, 3));
}

TEST_F(HostedSurface, AMuteModifiesTheDocumentAndANewOneClearsIt)
{
    start();
    press(FirstStrip + 2);
    EXPECT_TRUE(waitUntil([&] { return isModified() && surface.lights(FirstStrip) == "oo.ooooo"; }));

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
    ASSERT_TRUE(waitUntil([&] { return surface.isLit(Remote); }));
    editor.quit();
    EXPECT_FALSE(surface.isLit(Remote));
}

TEST_F(HostedSurface, TheEditorRunsWithoutADescription)
{
    ASSERT_TRUE(QDir().remove(editor.installation.filePath("ZEVOVIRI/RAZAVAV6/X8K.tpr")));
    editor.dialogs.expectMessage("Not support");
    editor.dialogs.expectMessage("ERROR");
    start();
    EXPECT_TRUE(waitUntil([&] { return editor.dialogs.isDone(); }));
}

} // namespace
