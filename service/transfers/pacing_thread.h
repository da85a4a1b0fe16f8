#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/// A single-shot timer on a thread of its own, for intervals that an event loop cannot keep.
///
/// The action runs with `guard` held. Once a holder of `guard` has stopped or restarted the timer, the
/// earlier start no longer fires. The destructor joins the thread, so it must not run under `guard`.
class PacingThread {
public:
    PacingThread(std::recursive_mutex& guard, std::function<void()> action);
    ~PacingThread();

    void start(std::chrono::milliseconds delay);
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    void run();
    bool takeIfDue();

    std::recursive_mutex& m_guard;
    const std::function<void()> m_action;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Clock::time_point> m_due;
    bool m_ending = false;
    std::thread m_thread; ///< started on first use
};
