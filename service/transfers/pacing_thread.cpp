#include "service/transfers/pacing_thread.h"

#include <algorithm>
#include <utility>

namespace {

/// Mutexes are not fair: without a pause between steps, nobody else would get the guard.
constexpr std::chrono::microseconds ShortestPause(50);

} // namespace

PacingThread::PacingThread(std::recursive_mutex& guard, std::function<void()> action)
    : m_guard(guard)
    , m_action(std::move(action))
{
}

PacingThread::~PacingThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void PacingThread::start(std::chrono::milliseconds delay)
{
    const std::lock_guard lock(m_mutex);
    if (m_ending)
        return;
    m_due = Clock::now() + std::max<Clock::duration>(delay, ShortestPause);
    if (!m_thread.joinable())
        m_thread = std::thread(&PacingThread::run, this);
    m_changed.notify_one();
}

void PacingThread::stop()
{
    const std::lock_guard lock(m_mutex);
    m_due.reset();
}

void PacingThread::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        const auto due = m_due;
        const auto changed = [&] { return m_ending || m_due != due; };
        if (!due) {
            m_changed.wait(lock, changed);
        } else if (!m_changed.wait_until(lock, *due, changed)) {
            lock.unlock();
            if (const std::lock_guard guarded(m_guard); takeIfDue())
                m_action();
            lock.lock();
        }
    }
}

// The timer may have been stopped or restarted while the thread waited for the guard.
bool PacingThread::takeIfDue()
{
    const std::lock_guard lock(m_mutex);
    if (m_ending || !m_due || Clock::now() < *m_due)
        return false;
    m_due.reset();
    return true;
}
