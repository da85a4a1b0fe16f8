#pragma once

#include "platform/system/export.h"

#include <QLineF>
#include <optional>

/// Turns a knob as the pointer circles it. The knob waits until the pointer passes it and then goes along, so
/// it never jumps. Angles are in degrees, clockwise from twelve o'clock; y runs downwards.
class VARUK_EXPORT RotaryDrag {
public:
    /// The knob turns from -Limit to +Limit.
    static constexpr double Limit = 135;

    /// Both return the knob's angle.
    double mousePressMoveStart(QPointF centre, QPointF pointer, double angle);
    double mousePressMoveTrace(QPointF pointer);
    double GetAngle() const { return m_angle; }

    /// The angle at which a point is seen from the centre; none for the centre itself.
    std::optional<double> CalcAngle(QPointF point) const;
    /// The unsigned angle between two vectors, 0 to pi; 0 if one has no length.
    static double CalcVectorAngle(QPointF a, QPointF b);
    /// Where two segments cross.
    static std::optional<QPointF> CalcIntersection(const QLineF& a, const QLineF& b);
    /// Between radians from twelve o'clock clockwise and radians from three o'clock anticlockwise.
    static double CnvAngle(double radians);
    static double Radian(double degrees);
    static double Degree(double radians);

private:
    QPointF pointAt(double angle, double distance) const;

    QPointF m_centre;
    QPointF m_reference;
    double m_angle = 0;
};
