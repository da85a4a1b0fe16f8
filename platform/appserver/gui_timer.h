#pragma once

#include "platform/system/export.h"

#include <QTimer>

#include <functional>
#include <mutex>

/// A single-shot timer of the GUI thread that any thread may start and stop.
///
/// Callers hold `guard`, and so does the action when it runs: after stop() or another start(), the earlier
/// start no longer fires. `owner` lives on the GUI thread and holds this timer as a member.
class VARUK_EXPORT GuiTimer {
public:
    GuiTimer(QObject& owner, std::recursive_mutex& guard, std::function<void()> action);

    void start(std::chrono::milliseconds delay);
    void stop() { ++m_wantedRun; }

private:
    std::recursive_mutex& m_guard;
    QTimer m_timer;
    unsigned m_wantedRun = 0;
    unsigned m_armedRun = 0;
};
