/*
 * Keeps a value within a range and maps it to pixels and back. A change is stored before the
 * callbacks run, so that an override sees the new state, and rangeChange comes before valueChange.
 */
#include "widgets/common/range_control.h"

#include <algorithm>
#include <utility>

RangeControl::RangeControl(int minimum, int maximum, int pageStep, int value)
    : m_minimum(minimum)
    , m_maximum(std::max(minimum, maximum))
    , m_pageStep(pageStep)
    , m_value(bound(value))
{
}

void RangeControl::setRange(int minimum, int maximum)
{
    maximum = std::max(minimum, maximum);
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    const int before = std::exchange(m_value, bound(m_value));
    rangeChange();
    if (m_value != before)
        valueChange();
}

void RangeControl::setMinValue(int minimum)
{
    setRange(minimum, m_maximum);
}

void RangeControl::setMaxValue(int maximum)
{
    // The minimum gives way: 10 to 20 with a new maximum of 5 becomes 5 to 5.
    setRange(std::min(m_minimum, maximum), maximum);
}

int RangeControl::bound(qint64 value) const
{
    return int(std::clamp<qint64>(value, m_minimum, m_maximum));
}

void RangeControl::moveTo(qint64 value)
{
    const int before = std::exchange(m_value, bound(value));
    if (m_value != before)
        valueChange();
}

int RangeControl::linearPosition(int value, int span) const
{
    if (span <= 0 || rangeWidth() == 0)
        return 0;
    // Adding half the divisor rounds to the nearest pixel: in 0 to 99, value 55 over a span of 10
    // gives 1199 / 198, so 6.
    return int((2 * (qint64(bound(value)) - m_minimum) * span + rangeWidth()) / (2 * rangeWidth()));
}

int RangeControl::linearValue(int position, int span) const
{
    if (span <= 0)
        return m_minimum;
    return int(m_minimum + (2 * rangeWidth() * std::clamp(position, 0, span) + span) / (2 * qint64(span)));
}
