#pragma once

#include "platform/system/export.h"

#include <QtGlobal>

/// An integer kept within a range, with the steps that move it. No sum or difference in it can overflow.
class VARUK_EXPORT RangeControl {
public:
    int minValue() const { return m_minimum; }
    int maxValue() const { return m_maximum; }
    int lineStep() const { return m_lineStep; }
    int pageStep() const { return m_pageStep; }
    int value() const { return m_value; }

    /// A maximum below the minimum becomes the minimum.
    void setRange(int minimum, int maximum);
    void setMinValue(int minimum);
    void setMaxValue(int maximum);
    void setLineStep(int step) { m_lineStep = step; }
    void setPageStep(int step) { m_pageStep = step; }

protected:
    RangeControl() = default;
    RangeControl(int minimum, int maximum, int pageStep, int value);
    ~RangeControl() = default;

    qint64 rangeWidth() const { return qint64(m_maximum) - m_minimum; }
    int bound(qint64 value) const;
    /// Runs `valueChange` if the value, limited to the range, is a new one.
    void moveTo(qint64 value);
    void moveBy(qint64 distance) { moveTo(m_value + distance); }

    /// The rounded linear mapping between the range and the pixels 0 to `span`.
    int linearPosition(int value, int span) const;
    int linearValue(int position, int span) const;

    virtual void valueChange() = 0;
    virtual void rangeChange() = 0;

private:
    int m_minimum = 0;
    int m_maximum = 99;
    int m_lineStep = 1;
    int m_pageStep = 10;
    int m_value = 0;
};
