/*
 * Checks what memory objects share: a nesting lock, signal wiring, the blinking timer, notifier
 * proxies and the end of their life. Each test has its own reference-counted memory with a QAction
 * as its Qt side, which offers both a signal and a slot to wire. A second thread comes in where
 * ownership of the lock or of Qt objects matters.
 */
#include "platform/com/com_ptr.h"
#include "platform/memapi/simple_notifier.h"
#include "tests/support/expected_warnings.h"
#include "tests/support/small_memory.h"
#include "tests/support/waiting.h"

#include <QAction>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <future>

namespace {

template <class Call>
auto onAnotherThread(Call call)
{
    // The async policy forces a new thread, and get waits for it, so the call may capture the
    // caller's variables by reference.
    return std::async(std::launch::async, call).get();
}

class MemoryWithQtSide final : public SmallMemory {
public:
    MemoryWithQtSide() { setQself(qtSide); }

    // Does not own the action, and turns null when the action is deleted.
    const QPointer<QAction> qtSide = new QAction;
};

class MemoryBase : public testing::Test {
protected:
    bool isFreeForOthers()
    {
        // Locking and releasing happen in one call on one thread, since only the holder may
        // release. The release is tried only if the lock was obtained.
        return onAnotherThread(
            [&] { return memory->MAPI_tryLock() == S_OK && memory->MAPI_lock(false) == S_OK; });
    }

    ComPtr<MemoryWithQtSide> memory = makeCom<MemoryWithQtSide>();
};

TEST_F(MemoryBase, TheLockNestsAndOnlyItsHolderReleasesIt)
{
    {
        const MemoryLock outer(memory.get());
        ASSERT_EQ(memory->MAPI_tryLock(), S_OK);
        EXPECT_EQ(onAnotherThread([&] { return memory->MAPI_lock(false); }), E_UNEXPECTED);
        // Gives back the inner of two levels. The guard still holds the outer one, so other
        // threads stay shut out.
        EXPECT_EQ(memory->MAPI_lock(false), S_OK);
        EXPECT_FALSE(isFreeForOthers());
    }
    EXPECT_EQ(memory->MAPI_lock(false), E_UNEXPECTED);
    EXPECT_TRUE(isFreeForOthers());
}

TEST_F(MemoryBase, WiringTwiceMakesOneConnectionInEitherDirection)
{
    QAction other;
    const QSignalSpy otherCalls(&other, &QAction::hovered);
    const QSignalSpy ownCalls(memory->qtSide.data(), &QAction::hovered);
    // The rounds connect, connect again and disconnect. One connection gives 1 + 1 + 0 = 2 calls,
    // while a doubled one would give at least 3. The slot hover() emits hovered and not triggered,
    // so the two directions do not set each other off.
    for (const bool connect : {true, true, false}) {
        EXPECT_EQ(memory->MAPI_signalSlot(SIGNAL(triggered()), &other, SLOT(hover()), connect), S_OK);
        EXPECT_EQ(memory->MAPI_slotSignal(SLOT(hover()), &other, SIGNAL(triggered()), connect), S_OK);
        memory->qtSide->trigger();
        other.trigger();
    }
    EXPECT_EQ(otherCalls.size(), 2);
    EXPECT_EQ(ownCalls.size(), 2);
    const ExpectedWarning noSuchSlot(R"(No such slot QAction::missing\(\))");
    EXPECT_EQ(memory->MAPI_signalSlot(SIGNAL(triggered()), &other, SLOT(missing()), true), E_FAIL);
    EXPECT_EQ(memory->MAPI_signalSlot(SIGNAL(triggered()), nullptr, SLOT(hover()), true), E_POINTER);
}

TEST_F(MemoryBase, TheBlinkPhaseHasTurnedWhenTheTimerIsHeard)
{
    bool lit = true;
    QTimer* timer = memory->MAPI_blinkingTimer(&lit, nullptr);
    // The first request has already set lit to false, although it was true before.
    std::vector<bool> phases{lit};
    timer->callOnTimeout([&] {
        // Asking again from within the timeout must return the same timer and a phase that has
        // already turned.
        EXPECT_EQ(memory->MAPI_blinkingTimer(&lit, nullptr), timer);
        phases.push_back(lit);
    });
    ASSERT_TRUE(waitUntil([&] { return phases.size() >= 3; }));
    phases.resize(3);
    EXPECT_EQ(phases, (std::vector{false, true, false}));
}

TEST_F(MemoryBase, AForcedUpdateSurvivesAProxyThatDeletesAnother)
{
    QObject panel;
    CSimpleNotifier* second = nullptr;
    int calls = 0;
    CSimpleNotifier::Create(*memory, &panel, "first", 0, [&] {
        ++calls;
        // Runs in the middle of the update, before the second notifier's turn. Its callback fails
        // the test, so the update must not go on to the deleted object.
        delete second;
    });
    second = CSimpleNotifier::Create(*memory, &panel, "second", 0, [] { ADD_FAILURE(); });
    memory->MAPI_forceRecursiveUpdate(&panel);
    EXPECT_EQ(calls, 1);
}

TEST_F(MemoryBase, EndingOnAnotherThreadCutsTheProxiesLooseAndFreesTheQtSideLater)
{
    QObject panel;
    CSimpleNotifier* notifier = CSimpleNotifier::Create(*memory, &panel, "any", 0, [] { ADD_FAILURE(); });
    const QPointer<QObject> qtSide = memory->MAPI_qself();
    const QPointer<QTimer> timer = memory->MAPI_blinkingTimer(nullptr, nullptr);
    // With false the call only asks, and it fails until closing down has been announced with true.
    EXPECT_EQ(memory->MAPI_closingDown(false), E_FAIL);
    memory->MAPI_closingDown(true);
    EXPECT_EQ(memory->MAPI_closingDown(false), S_OK);

    onAnotherThread([&] {
        memory->change(5);
        // Gives up the fixture's reference on the other thread. The Qt objects belong to the GUI
        // thread, so they must outlast this and go only when that thread handles its events.
        memory.reset();
    });
    // The notifier outlives the memory and must report an error instead of reaching for it.
    EXPECT_EQ(notifier->setMemoryValue(1), E_UNEXPECTED);
    EXPECT_TRUE(qtSide && timer);
    deliverEvents();
    EXPECT_FALSE(qtSide || timer);
}

} // namespace
