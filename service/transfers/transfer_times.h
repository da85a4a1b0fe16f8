#pragma once

#include <chrono>

/// How long the instrument has to answer an identity request, or to begin a dump. Waited through TimeScale.
inline constexpr std::chrono::milliseconds AnswerTime(4000);

/// An instrument that did not say who it is gets its messages no faster than this.
inline constexpr std::chrono::milliseconds CautiousInterval(15);
