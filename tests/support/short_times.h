#pragma once

#include "platform/appserver/time_scale.h"

/// Runs the editor's clock a hundred times faster while it lives: the instrument has 40 ms to answer, the
/// recall gives up after 80 ms of silence, a byte takes 3.2 µs on the wire. For the part of a test where the
/// instrument stays silent, since at this speed an answer could come too late.
class ShortTimes : public TimeScale::Shortened {
public:
    static constexpr int Divisor = 100;

    ShortTimes()
        : Shortened(Divisor)
    {
    }
};
