#pragma once

#include "platform/appserver/gui_timer.h"
#include "service/transfers/pacing_thread.h"

/// Spaces the messages of a transmission: by a timer of the GUI thread, or by a thread where the interval is
/// too short for that. Callers hold `guard`, and so does the step.
class Pacer {
public:
    Pacer(QObject& owner, std::recursive_mutex& guard, const std::function<void()>& step)
        : m_timer(owner, guard, step)
        , m_thread(guard, step)
    {
    }

    /// Runs the step once, no sooner than `interval` from now, in place of any that was due.
    void scheduleStep(std::chrono::milliseconds interval)
    {
        stop();
        if (interval < ShortestTimerInterval)
            m_thread.start(interval);
        else
            m_timer.start(interval);
    }

    void stop()
    {
        m_timer.stop();
        m_thread.stop();
    }

private:
    static constexpr std::chrono::milliseconds ShortestTimerInterval{20};

    GuiTimer m_timer;
    PacingThread m_thread;
};
