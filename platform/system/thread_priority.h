#pragma once

/// Priorities are nice values: lower runs sooner.
namespace ThreadPriority {
inline constexpr int Highest = -5;
inline constexpr int TimeCritical = -10;
} // namespace ThreadPriority

/// Of the calling thread.
int GetThreadPriority();
/// Best effort: most users may not raise a priority, and the thread then runs on as it did.
void SetThreadPriority(int priority);
