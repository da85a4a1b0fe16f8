#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

/// What a JACK server shows of how far it has run.
struct ServerProgress {
    /// Whether our client is active, so that its process callback runs in each cycle.
    bool active = false;
    /// How often that callback has run.
    std::uint64_t cycles = 0;
    /// The server's frame time, as our client sees it.
    std::uint32_t frameTime = 0;
};

/// Tells a server that runs no cycles, on which whatever asks it something waits until it runs again, from
/// one that runs. The caller reads the server and the clock.
class FreezeWatch {
public:
    using Clock = std::chrono::steady_clock;

    /// Many times the longest cycle that a server may be set to.
    static constexpr std::chrono::seconds FrozenAfter{1};

    FreezeWatch(const ServerProgress& progress, Clock::time_point now);

    /// How far the server has run: the cycles of an active client, and before that the server's frame time.
    /// None where that tells nothing: PipeWire shows a client that is not active a frame time of 0.
    static std::optional<std::uint64_t> runSoFar(const ServerProgress& progress);

    /// True once the server has run no further for longer than `FrozenAfter`.
    bool isFrozen(const ServerProgress& progress, Clock::time_point now);

private:
    std::optional<std::uint64_t> m_last;
    Clock::time_point m_runSeen;
};
