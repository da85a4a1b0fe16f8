#pragma once

#include "platform/appserver/time_scale.h"
#include "platform/system/bytes.h"

#include <algorithm>
#include <chrono>

/// Before a MIDI cable lies a small buffer that drops what does not fit, so messages leave at the wire's
/// speed.
class WirePace {
public:
    /// 31250 baud, ten bits a byte.
    static constexpr std::chrono::nanoseconds ByteTime{320'000};
    static constexpr int BufferedBytes = 1024;

    /// False if the buffer has no room just now. Otherwise the message counts as sent.
    bool admit(ByteView message)
    {
        const auto now = Clock::now();
        const auto byteTime = TimeScale::of(ByteTime);
        if (m_wireFreeAt > now + BufferedBytes * byteTime)
            return false;
        m_wireFreeAt = std::max(m_wireFreeAt, now) + std::ssize(message) * byteTime;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_wireFreeAt;
};
