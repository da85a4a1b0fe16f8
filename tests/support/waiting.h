#pragma once

#include <chrono>
#include <functional>

/// Runs the event loop until the condition holds. The limit only ends a test that has already failed.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(60));

/// Delivers what has been posted to the GUI thread so far, deferred deletions included.
void deliverEvents();
