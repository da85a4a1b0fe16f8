/*
 * Lets a test on the GUI thread wait by polling, with events delivered between two looks at the
 * condition.
 */
#include "tests/support/waiting.h"

#include <QCoreApplication>

#include <thread>

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        deliverEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void deliverEvents()
{
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions waiting when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
