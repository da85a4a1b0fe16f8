#include "platform/appserver/gui_timer.h"

#include "platform/appserver/gui_thread.h"

GuiTimer::GuiTimer(QObject& owner, std::recursive_mutex& guard, std::function<void()> action)
    : m_guard(guard)
    , m_timer(&owner)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.callOnTimeout([this, action = std::move(action)] {
        const std::lock_guard lock(m_guard);
        if (m_armedRun == m_wantedRun)
            action();
    });
}

void GuiTimer::start(std::chrono::milliseconds delay)
{
    runOnGuiThread(&m_timer, [this, delay, run = ++m_wantedRun] {
        const std::lock_guard lock(m_guard);
        if (run != m_wantedRun)
            return;
        m_armedRun = run;
        m_timer.start(delay);
    });
}
