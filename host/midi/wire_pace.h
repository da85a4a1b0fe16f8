#pragma once

#include "platform/system/bytes.h"

#include <algorithm>
#include <chrono>

/// Before a MIDI cable lies a small buffer that drops what does not fit, so messages leave at the wire's
/// speed.
class WirePace {
public:
    /// False if the buffer has no room just now. Otherwise the message counts as sent.
    bool admit(ByteView message)
    {
        const auto now = Clock::now();
        if (m_wireFreeAt > now + BufferedBytes * ByteTime)
            return false;
        m_wireFreeAt = std::max(m_wireFreeAt, now) + std::ssize(message) * ByteTime;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::microseconds ByteTime{320};
    static constexpr int BufferedBytes = 1024;

    Clock::time_point m_wireFreeAt;
};
