#pragma once

#include <cstdint>

/// Adds up the wheel's turns, so that a touchpad or a fine wheel, which report parts of a notch, steps a
/// control as a notched wheel does: once per notch. A turn the other way starts afresh, and so does one after
/// a pause, so that what was left of an earlier turn never steps the control at the next slight touch.
class WheelSteps {
public:
    /// What a notch reports (QWheelEvent::DefaultDeltasPerStep).
    static constexpr int Notch = 120;
    /// In milliseconds. A fine wheel turned slowly reports every few tens of them.
    static constexpr std::uint64_t Pause = 400;

    /// The whole steps that `delta` completes; positive away from the user. `timestamp` is the event's, in
    /// milliseconds (QInputEvent::timestamp()).
    int take(int delta, std::uint64_t timestamp)
    {
        const bool paused = timestamp < m_last || timestamp - m_last > Pause;
        if (paused || (delta > 0 && m_left < 0) || (delta < 0 && m_left > 0))
            m_left = 0;
        m_last = timestamp;
        const std::int64_t total = m_left + delta;
        const std::int64_t steps = total / Notch;
        m_left = total - steps * Notch;
        return static_cast<int>(steps);
    }

private:
    std::int64_t m_left = 0;
    std::uint64_t m_last = 0;
};
