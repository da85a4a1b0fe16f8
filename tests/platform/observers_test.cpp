/*
 * Checks the table that calls observers registered under a key. Alerts may come from any thread,
 * but observers are called on the GUI thread: an alert from elsewhere waits until events are
 * delivered, while alertAll, called on the GUI thread, reaches them before it returns. Much of
 * this concerns observers that leave while calls to them are still due.
 */
#include "platform/memapi/mem_proxy.h"
#include "platform/memapi/observers.h"
#include "platform/utilities/utilities.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Observer : TMemProxyBasic {
    void process(const std::uint8_t*, int, std::uint32_t) override
    {
        EXPECT_TRUE(NS_Utilities::mainThreadRunning());
        ++calls;
        // Lets a test act in the middle of an alert, for instance by destroying the next observer.
        if (onCall)
            onCall();
    }

    int calls = 0;
    std::function<void()> onCall;
};

class Observers : public testing::Test {
protected:
    // The thread has ended on return, so the alert is waiting but not yet delivered.
    void alertFromAnotherThread(ObserverKey key)
    {
        std::jthread([&] { table->alert(key); }).join();
    }

    const std::shared_ptr<ObserverTable> table = std::make_shared<ObserverTable>();
};

TEST_F(Observers, ComeAndGoUnderConcurrentAlerts)
{
    std::vector<std::jthread> alerters;
    for (int n = 0; n < 2; ++n) {
        // Both threads go through keys 0 to 3 until the vector is destroyed, when each jthread
        // asks its thread to stop and joins it.
        alerters.emplace_back([this](const std::stop_token& stop) {
            for (ObserverKey key = 0; !stop.stop_requested(); key = (key + 1) % 4) {
                table->alert(key);
                std::this_thread::yield();
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        const auto staying = std::make_unique<Observer>();
        auto leaving = std::make_unique<Observer>();
        table->add(*leaving, round % 4, nullptr);
        table->add(*staying, round % 4, nullptr);
        // Leaves an event waiting for an observer that is destroyed right after, and which the
        // event must then not reach.
        std::jthread([&] { MAPI_postObserverEvent(nullptr, leaving.get()); }).join();
        leaving.reset();
        ASSERT_TRUE(waitUntil([&] { return staying->calls > 0; }));
    }
    // Each observer was destroyed at the latest when its round ended and must have taken its entry
    // along.
    EXPECT_EQ(table->find(0), nullptr);
}

TEST_F(Observers, WaitingAlertsAreMergedAndEndWithTheRegistration)
{
    Observer staying, leaving, elsewhere;
    table->add(staying, 1, nullptr);
    table->add(leaving, 1, nullptr);
    table->add(elsewhere, 2, nullptr);
    alertFromAnotherThread(1);
    alertFromAnotherThread(1);
    // Comes between the alerts and their delivery, so a waiting alert has to look at the
    // registrations again.
    table->remove(leaving, 1);
    deliverEvents();
    EXPECT_EQ(staying.calls, 1);
    EXPECT_EQ(leaving.calls, 0);
    EXPECT_EQ(elsewhere.calls, 0);
}

TEST_F(Observers, OneMayDestroyTheNext)
{
    Observer first;
    auto second = std::make_unique<Observer>();
    first.onCall = [&] { second.reset(); };
    second->onCall = [] { ADD_FAILURE(); };
    table->add(first, 1, nullptr);
    table->add(*second, 1, nullptr);
    table->alertAll();
    EXPECT_EQ(first.calls, 1);
}

TEST_F(Observers, OneThatGoesTakesAllItsEntriesAndNoOthers)
{
    auto leaving = std::make_unique<Observer>();
    Observer helped, staying, returning;
    table->add(*leaving, 1, nullptr);
    table->add(*leaving, 2, nullptr);
    // The third argument is the observer to be called in place of the first. When it goes, this
    // entry has to go too, although helped itself stays.
    table->add(helped, 1, leaving.get());
    table->add(staying, 2, nullptr);
    table->add(returning, 3, nullptr);
    table->remove(returning, 3);
    // Removing and adding again must leave a single entry, or the alert would count 2 calls.
    table->add(returning, 3, nullptr);

    leaving.reset();
    EXPECT_EQ(table->find(1), nullptr);
    EXPECT_EQ(table->find(2), &staying);
    table->alertAll();
    EXPECT_EQ(helped.calls, 0);
    EXPECT_EQ(staying.calls, 1);
    EXPECT_EQ(returning.calls, 1);

    table->forget(returning);
    EXPECT_EQ(table->find(3), nullptr);
    table->add(helped, 1, nullptr);
    EXPECT_EQ(table->find(1), &helped);
}

TEST_F(Observers, SuspendedAlertsAreDeliveredAfterwards)
{
    Observer observer, standIn;
    table->add(observer, 1, &standIn);
    table->suspend(true);
    table->suspend(true);
    table->alert(1);
    // Suspensions nest: after two calls with true, the first false still holds the alert back and
    // the second lets it go.
    table->suspend(false);
    deliverEvents();
    EXPECT_EQ(standIn.calls, 0);

    table->suspend(false);
    deliverEvents();
    EXPECT_EQ(standIn.calls, 1);
    EXPECT_EQ(observer.calls, 0);
}

} // namespace
