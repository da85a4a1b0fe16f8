/*
 * Times how long successive readings of a server's progress stay the same; any change restarts the
 * clock.
 */
#include "host/midi/freeze_watch.h"

#include <utility>

FreezeWatch::FreezeWatch(const ServerProgress& progress, Clock::time_point now)
    : m_last(runSoFar(progress))
    , m_runSeen(now)
{
}

std::optional<std::uint64_t> FreezeWatch::runSoFar(const ServerProgress& progress)
{
    if (progress.active)
        return progress.cycles;
    return progress.frameTime == 0 ? std::nullopt : std::optional<std::uint64_t>(progress.frameTime);
}

bool FreezeWatch::isFrozen(const ServerProgress& progress, Clock::time_point now)
{
    const std::optional<std::uint64_t> run = runSoFar(progress);
    // Without a reading the server counts as running and m_last stays as it was; otherwise the new
    // reading is stored and the old one compared.
    if (!run || std::exchange(m_last, run) != run)
        m_runSeen = now;
    return now - m_runSeen > FrozenAfter;
}
