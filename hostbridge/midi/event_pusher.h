#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/// The thread that delivers incoming MIDI. Every wake() is followed by a run of `deliver`, unless the pusher
/// is destroyed first, which joins the thread.
class EventPusher {
public:
    explicit EventPusher(std::function<void()> deliver);
    ~EventPusher();

    /// From any thread.
    void wake();

private:
    void run();
    /// False once the thread is to end.
    bool waitForWork();

    std::function<void()> m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
};
