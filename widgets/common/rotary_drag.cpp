/*
 * Follows a pointer around a centre. mousePressMoveStart sets the centre, the knob's angle and the
 * reference, which is where the pointer was last; mousePressMoveTrace then turns the knob by the
 * angle from the reference to the new position, or holds it, and moves the reference on.
 */
#include "widgets/common/rotary_drag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double RayLength = 999.9;
constexpr double CrossingTolerance = 1e-6;

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

/// For a line that leads to the centre: negative if the point lies clockwise of its start.
double side(const QLineF& line, QPointF point)
{
    return cross(line.p2() - line.p1(), point - line.p1());
}

} // namespace

double RotaryDrag::mousePressMoveStart(QPointF centre, QPointF pointer, double angle)
{
    m_centre = centre;
    m_reference = pointer;
    m_angle = angle;
    return m_angle;
}

double RotaryDrag::mousePressMoveTrace(QPointF pointer)
{
    // At the centre itself the pointer has no direction, so the knob and the reference stay.
    if (!CalcAngle(pointer))
        return m_angle;

    const double sideOfKnob = side({pointAt(m_angle, 1), m_centre}, pointer);
    const double sideOfReference = side({m_reference, m_centre}, pointer);
    const bool clockwise = sideOfReference < 0;
    // Opposite signs mean that the pointer moves towards the knob but has not reached it: with the
    // knob at 0, a move from -40 to -20 only moves the reference.
    if (sideOfKnob * sideOfReference < 0) {
        const QLineF oppositeOfStop(m_centre, pointAt((clockwise ? Limit : -Limit) + 180, RayLength));
        m_reference = CalcIntersection({m_reference, pointer}, oppositeOfStop).value_or(pointer);
        return m_angle;
    }

    const double turn = Degree(CalcVectorAngle(m_reference - m_centre, pointer - m_centre));
    m_reference = pointer;
    // The turn has no sign of its own, and one above 135 degrees is not applied.
    if (turn <= Limit)
        m_angle = std::clamp(m_angle + (clockwise ? turn : -turn), -Limit, Limit);
    return m_angle;
}

std::optional<double> RotaryDrag::CalcAngle(QPointF point) const
{
    const QPointF ray = point - m_centre;
    if (ray.isNull())
        return std::nullopt;
    // Swapping the usual arguments measures from twelve o'clock: a point to the right gives 90.
    return Degree(std::atan2(ray.x(), -ray.y()));
}

double RotaryDrag::CalcVectorAngle(QPointF a, QPointF b)
{
    if (a.isNull() || b.isNull())
        return 0;
    return std::atan2(std::abs(cross(a, b)), QPointF::dotProduct(a, b));
}

std::optional<QPointF> RotaryDrag::CalcIntersection(const QLineF& a, const QLineF& b)
{
    const auto separatesEnds = [](const QLineF& line, const QLineF& other) {
        return side(line, other.p1()) * side(line, other.p2()) <= CrossingTolerance;
    };
    QPointF crossing;
    if (!separatesEnds(a, b) || !separatesEnds(b, a) || a.intersects(b, &crossing) == QLineF::NoIntersection)
        return std::nullopt;
    return crossing;
}

double RotaryDrag::CnvAngle(double radians)
{
    return std::numbers::pi / 2 - radians;
}

double RotaryDrag::Radian(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

double RotaryDrag::Degree(double radians)
{
    return radians * 180 / std::numbers::pi;
}

QPointF RotaryDrag::pointAt(double angle, double distance) const
{
    const double radians = CnvAngle(Radian(angle));
    // The sine is negated because y runs downwards.
    return m_centre + distance * QPointF(std::cos(radians), -std::sin(radians));
}
