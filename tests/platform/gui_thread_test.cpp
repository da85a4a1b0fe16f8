/*
 * Checks the handing over of work to the GUI thread and what relies on it: the busy cursor, the
 * host's window and modal dialogs; the scaling of times is tested apart. The tests themselves run
 * on the GUI thread, so a posted call runs only while a test waits, delivers events or runs a
 * loop.
 */
#include "platform/appserver/app_server.h"
#include "platform/appserver/foreign_window.h"
#include "platform/appserver/gui_thread.h"
#include "platform/appserver/time_scale.h"
#include "platform/utilities/modal_dialogs.h"
#include "platform/utilities/utilities.h"
#include "tests/support/waiting.h"

#include <QApplication>
#include <QMessageBox>
#include <gmock/gmock.h>

#include <numeric>
#include <thread>

namespace {

TEST(GuiThread, CallsOfEachThreadArriveInOrder)
{
    constexpr int Calls = 500;
    QObject context;
    // One log for each thread. Only the posted calls write to them, one after another on the GUI
    // thread, so they need no lock. An entry of -1 marks a call that ran on another thread.
    std::vector<int> arrived[3];
    {
        std::vector<std::jthread> threads;
        for (std::vector<int>& log : arrived) {
            threads.emplace_back([&context, &log] {
                for (int n = 0; n < Calls; ++n)
                    postToGuiThread(&context,
                                    [&log, n] { log.push_back(NS_Utilities::mainThreadRunning() ? n : -1); });
            });
        }
        ASSERT_TRUE(waitUntil(
            [&] { return std::ranges::all_of(arrived, [](auto& log) { return log.size() == Calls; }); }));
    }
    std::vector<int> expected(Calls);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_THAT(arrived, testing::Each(expected));
}

TEST(GuiThread, NothingReachesADestroyedObject)
{
    auto context = std::make_unique<QObject>();
    auto captured = std::make_shared<int>(0);
    std::jthread([&] { postToGuiThread(context.get(), [captured] { ++*captured; }); }).join();
    // This event is addressed to the server, so Qt does not discard it when the context is
    // destroyed, as it does with events posted to the context itself.
    QCoreApplication::postEvent(CAppServer::MS(),
                                new TMarshallEvent(
                                    context.get(), [&](QObject*, int step) { *captured += step; }, 1));
    context.reset();

    dropOrphanedGuiCalls();
    // A count of 1 shows that the waiting call was destroyed along with its copy of the pointer,
    // and not just skipped.
    EXPECT_EQ(captured.use_count(), 1);
    deliverEvents();
    EXPECT_EQ(*captured, 0);
}

TEST(GuiThread, DeferredDeletionKeepsItsPlaceInTheQueue)
{
    auto* object = new QObject;
    std::vector<int> log;
    QEventLoop loop;
    // Everything is queued from within the running loop, because Qt ties a deferred deletion to
    // the loop level at which it was requested.
    postToGuiThread(nullptr, [&] {
        postToGuiThread(object, [&] { log.push_back(1); });
        object->deleteLater();
        postToGuiThread(object, [&] { log.push_back(2); });
        // Queued last, so the loop ends only after the calls and the deletion before it have had
        // their turn.
        postToGuiThread(&loop, [&] { loop.quit(); });
    });
    loop.exec();
    EXPECT_EQ(log, std::vector{1});
}

TEST(GuiThread, BusyCursorEndsWithTheAction)
{
    CAppServer::PrepareForBusyAction();
    // Qt stacks override cursors, and each needs its own restore. The second call must therefore
    // not leave a cursor behind after the events are delivered.
    CAppServer::PrepareForBusyAction();
    EXPECT_TRUE(QGuiApplication::overrideCursor());
    deliverEvents();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST(ForeignWindow, LivesInTheHostsWindowUntilAnyThreadRemovesIt)
{
    QWidget host;
    const QPoint position(5, 7);
    const QSize size(300, 200);
    int focus = -1;
    CForeignWindowWrapper wrapper(&host, &position, &size, [&](auto*, int gained) { focus = gained; });
    wrapper.show();
    host.show();
    host.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return focus == 1; }));
    EXPECT_EQ(wrapper.window(), &host);
    EXPECT_EQ(wrapper.geometry(), QRect(position, size));

    std::jthread([&] { wrapper.myRemoveParent(); }).join();
    // The host is let go at once, on the calling thread. The widget's Qt parent changes only when
    // the GUI thread handles its events, since widgets may be touched only there.
    EXPECT_EQ(wrapper.hostParent(), nullptr);
    deliverEvents();
    EXPECT_EQ(wrapper.parent(), nullptr);
    EXPECT_FALSE(wrapper.isVisible());
}

TEST(ModalDialogs, AreAnsweredWithCancel)
{
    TModalDialogObserver observer;
    // The question below blocks in an event loop of its own, so the call that cancels it has to be
    // queued first and runs inside that loop.
    postToGuiThread(nullptr, [&] {
        EXPECT_TRUE(observer.moreProcessingNeeded());
        observer.cancelAllDialogs();
    });
    EXPECT_EQ(QMessageBox::question(nullptr, "Save", "Save?",
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
              QMessageBox::Cancel);
    EXPECT_FALSE(observer.moreProcessingNeeded());
}

TEST(TimeScale, KeepsEveryTimeWholeAndAShortenedOneItsFraction)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(TimeScale::of(8s), 8000ms);
    EXPECT_EQ(TimeScale::of(320us), 320us);
    {
        const TimeScale::Shortened shorter(100);
        EXPECT_EQ(TimeScale::of(8s), 80ms);
        // A hundredth of 320000 ns is 3200 ns, or 3.2 us. Counting in whole microseconds would
        // lose the 200 ns.
        EXPECT_EQ(TimeScale::of(320'000ns), 3200ns);
        {
            // A divisor of 0 leaves times at full length, even inside the outer scale. When it
            // goes, the outer 100 holds again and 4000 ms become 40 ms.
            const TimeScale::Shortened nonsense(0);
            EXPECT_EQ(TimeScale::of(8s), 8s);
        }
        EXPECT_EQ(TimeScale::of(4000ms), 40ms);
    }
    EXPECT_EQ(TimeScale::of(4000ms), 4000ms);
}

} // namespace
