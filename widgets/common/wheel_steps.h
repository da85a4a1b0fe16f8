#pragma once

#include <cstdint>

/// Adds up the wheel's turns, so that a touchpad or a fine wheel, which report parts of a notch, steps a
/// control as a notched wheel does: once per notch. A turn the other way starts afresh.
class WheelSteps {
public:
    /// What a notch reports (QWheelEvent::DefaultDeltasPerStep).
    static constexpr int Notch = 120;

    /// The whole steps that `delta` completes; positive away from the user.
    int take(int delta)
    {
        if ((delta > 0 && m_left < 0) || (delta < 0 && m_left > 0))
            m_left = 0;
        const std::int64_t total = m_left + delta;
        const std::int64_t steps = total / Notch;
        m_left = total - steps * Notch;
        return static_cast<int>(steps);
    }

private:
    std::int64_t m_left = 0;
};
