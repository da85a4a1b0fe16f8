/*
 * Runs a callback on a thread of its own whenever it is woken. Wakes that come during a run merge
 * into one further run, so the callback has to take everything that waits.
 */
#include "hostbridge/midi/event_pusher.h"

#include "platform/system/thread_priority.h"

#include <utility>

EventPusher::EventPusher(std::function<void()> deliver)
    : m_deliver(std::move(deliver))
    , m_thread(&EventPusher::run, this)
{
}

EventPusher::~EventPusher()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void EventPusher::wake()
{
    const std::lock_guard lock(m_mutex);
    m_woken = true;
    m_changed.notify_one();
}

void EventPusher::run()
{
    SetThreadPriority(ThreadPriority::Highest);
    while (waitForWork())
        m_deliver();
}

bool EventPusher::waitForWork()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_woken || m_stopping; });
    // Cleared before the callback runs, so a wake during the run is kept.
    m_woken = false;
    return !m_stopping;
}
