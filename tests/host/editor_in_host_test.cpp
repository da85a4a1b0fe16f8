// What only shows when host, bridge and the real add-ons work together.

#include "interfaces/editor_windows.h"
#include "interfaces/preferences.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/waiting.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include <future>

namespace {

// The parameter that the tests set before a save and read after a restart, to see that the project
// was kept.
constexpr VirtualInstrument::Address PartVolume{0x37, 2, 0x0D};

class EditorInHost : public testing::Test, protected HostedPanels {
protected:
    EditorInHost()
    {
        // The offer of the presets would come in the middle of the dialogs under test.
        receivePresets();
    }

    int volume() { return memory().MAPI_value(PartVolume.high, PartVolume.low, PartVolume.mid, 0, nullptr); }
    void setVolume(int value)
    {
        memory().MAPI_setValue(PartVolume.high, PartVolume.low, PartVolume.mid, value, ~0U, 1);
    }

    /// Runs the command and has `action` taken in the dialog that it opens.
    void during(int command, const DialogScript::Action& action)
    {
        // Scripted before the command, since the dialog may be answered before openEditor returns.
        dialogs.expect("QDialog", action);
        openEditor(&services(), WindowGuid::Dialogs, command);
        // A failed wait returns from this method only, so a caller that must stop has to check
        // HasFailure itself.
        ASSERT_TRUE(waitUntil([this] { return dialogs.isDone(); }));
        deliverEvents();
    }

    /// True if the user sees the window's title and can take hold of it.
    bool isAtHand(const QString& title)
    {
        const QMdiSubWindow* frame = workspace().subWindowList(QMdiArea::StackingOrder).last();
        // A point near the frame's top left corner stands for the title bar. A frame at (-1500,
        // -900) puts it at (-1460, -890), outside the viewport, and so fails.
        return frame->windowTitle().trimmed() == title && frame->isVisible()
               && workspace().viewport()->rect().contains(frame->pos() + QPoint(40, 10));
    }
};

TEST_F(EditorInHost, EveryPanelCanBeReachedFromTheMenuWhereverItWasLeft)
{
    const std::pair<const char*, const char*> panels[] = {
        {"Part Mixer", "Part Mixer"}, {"Common Detail", "Common Detail"}, {"Part 16", "Part Detail 16"}};
    // `situation` describes how the panels were left before the call, and `leave` prepares the
    // state for the next round once a panel has been checked.
    const auto reachAll = [&](const char* situation, const std::function<void(QWidget&)>& leave) {
        for (const auto& [item, title] : panels) {
            choose(item);
            EXPECT_TRUE(isAtHand(title)) << title << ", " << situation;
            leave(*workspace().subWindowList(QMdiArea::StackingOrder).last());
        }
    };
    // Goes through -1500, -3000 and -4500 in one round, then -1500, 1500 and 4500 in the next, so
    // no two panels are left in the same place.
    int distance = 0;

    reachAll("new", [](QWidget&) {});
    reachAll("covered", [&](QWidget& frame) { frame.move(distance -= 1500, -900); });
    reachAll("above and to the left", [&](QWidget& frame) { frame.move(distance += 3000, 2000); });
    window().resize(400, 300);
    reachAll("below and to the right", &QWidget::close);
    reachAll("closed", [](QWidget&) {});
    quit();
    start();
    reachAll("reopened", &QWidget::close);
    quit();
    start();
    EXPECT_TRUE(isAtHand("Part Mixer")) << "A project without windows starts with the mixer";
}

TEST_F(EditorInHost, NoDialogHoldsUpASaveOrOutlivesTheHost)
{
    QFile::remove(installation.filePath("Manual.pdf"));
    int wanted = 0;
    for (const int command : {Command::Manual, Command::About, Command::Setup, Command::New, Command::SaveAs,
                              Command::VoiceList, Command::ArpeggioSelect, Command::Store}) {
        SCOPED_TRACE(command);
        setVolume(++wanted);
        // Declared outside the action because the destructor of a future from std::async waits for
        // its thread. Inside, it would wait for a save that the open dialog might be blocking.
        std::future<void> saver;
        during(command, [&](QDialog& dialog) {
            saver = std::async(std::launch::async, [this] { EXPECT_TRUE(window().editor().save()); });
            // Blocks this thread without running events, so the save must finish without any help
            // from the dialog's thread.
            if (saver.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
                return quit();
            ADD_FAILURE() << "The dialog runs under a lock";
            dialog.close();
        });
        ASSERT_FALSE(HasFailure());
        EXPECT_FALSE(QApplication::activeModalWidget());
        start();
        EXPECT_EQ(volume(), wanted);
    }
}

TEST_F(EditorInHost, ProjectSavedOrLeftDuringATransferLoadsAgain)
{
    int wanted = 0;
    for (const int command : {Command::ReceiveVoices, Command::TransmitVoices}) {
        SCOPED_TRACE(command);
        setVolume(++wanted);
        memory().MAPI_prefs()->PQ_setValue(PrefKey::BulkInterval, 20);
        during(command, [this](QDialog& dialog) {
            const int sent = messagesSent();
            dialog.findChild<QPushButton*>("StartButton")->click();
            ASSERT_TRUE(waitUntil([&] { return messagesSent() > sent; }));
            EXPECT_EQ(window().project().save(), Project::Saved::Yes);
            EXPECT_TRUE(waitUntil([&] { return messagesSent() > sent + 2; })) << "The transfer goes on";
            quit();
        });
        start();
        EXPECT_EQ(volume(), wanted);
    }
    // Quitting in the middle of a transfer must not leave the instrument with a message it
    // refuses.
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

} // namespace
