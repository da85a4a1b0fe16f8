#pragma once

#include "platform/system/export.h"

#include <atomic>
#include <chrono>
#include <type_traits>

/// The one clock by which the editor waits for the instrument and paces the cable: the answer times, the
/// recall's silences and pauses, the dialogs' watchdogs and the time that a byte takes on the wire. It runs
/// at its true speed unless a test makes it faster, so that a time-out costs the test milliseconds.
///
/// Safe from any thread. A wait that has begun keeps the length that it was given.
class VARUK_EXPORT TimeScale {
public:
    /// How long `time` lasts now: all of it, or a whole fraction, in its own unit or in milliseconds if that
    /// is coarser. A fraction drops what falls below the unit, so a time of microseconds is best given in
    /// nanoseconds.
    template <class Rep, class Period>
    static auto of(std::chrono::duration<Rep, Period> time)
    {
        using Fine = std::common_type_t<std::chrono::duration<Rep, Period>, std::chrono::milliseconds>;
        return Fine(time) / divisor();
    }

    /// Makes every time `divisor` times shorter for as long as it lives, and then gives back the scale that
    /// was before. Only tests make one, around waits that no answer ends early.
    class Shortened {
    public:
        explicit Shortened(int divisor)
            : m_before(exchangeDivisor(divisor))
        {
        }
        ~Shortened() { exchangeDivisor(m_before); }
        Shortened(const Shortened&) = delete;
        Shortened& operator=(const Shortened&) = delete;

    private:
        const int m_before;
    };

private:
    static int divisor();
    /// Returns the divisor that was in force; one that is less than 1 counts as 1.
    static int exchangeDivisor(int divisor);

    static std::atomic<int> s_divisor;
};
