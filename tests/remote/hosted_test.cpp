// The surface in the real host, with the real windows.

#include "interfaces/client_services.h"
#include "interfaces/voice_data.h"
#include "platform/memapi/mem_api.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/remote/test_surface.h"
#include "tests/support/hosted_editor.h"
#include "tests/support/waiting.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

using namespace KeyFunction;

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
            const auto* proxy = dynamic_cast<const TMemProxy*>(focused);
            return proxy && focused->isVisible() && proxy->address().high == high
                   && proxy->address().middle == middle && proxy->address().low == low
                   && focused->property("value") == value;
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

TEST_F(HostedSurface, TheEditorRunsWithoutADescription)
{
    ASSERT_TRUE(QDir().remove(editor.installation.filePath("ZEVOVIRI/RAZAVAV6/X8K.tpr")));
    editor.dialogs.expectMessage("Not support");
    editor.dialogs.expectMessage("ERROR");
    start();
    EXPECT_TRUE(waitUntil([&] { return editor.dialogs.isDone(); }));
}

} // namespace
