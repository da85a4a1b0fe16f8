#include "platform/appserver/time_scale.h"

#include <algorithm>

std::atomic<int> TimeScale::s_divisor = 1;

int TimeScale::divisor()
{
    return s_divisor.load(std::memory_order_relaxed);
}

int TimeScale::exchangeDivisor(int divisor)
{
    return s_divisor.exchange(std::max(divisor, 1), std::memory_order_relaxed);
}
