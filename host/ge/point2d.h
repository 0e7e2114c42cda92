/*
 * Plane positions are kept apart from vectors by type: point minus point gives a vector, while a
 * point plus or minus a vector gives a point. Plain operators build new values; the compound forms
 * write through set and return the same object for chaining. Equality goes through isEqualTo, so
 * it follows the current global tolerance.
 */
#pragma once

#include "host/ge/tol.h"
#include "host/ge/vector2d.h"

// A position in the plane.
class AcGePoint2d {
public:
    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    static const AcGePoint2d kOrigin;

    constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    constexpr AcGePoint2d& operator+=(const AcGeVector2d& v) { return set(x + v.x, y + v.y); }
    constexpr AcGePoint2d& operator-=(const AcGeVector2d& v) { return set(x - v.x, y - v.y); }
    constexpr AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
    constexpr AcGePoint2d operator/(double s) const { return {x / s, y / s}; }
    // Index 0 is x and every other index is y; the index is not range-checked.
    constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }
    // Equality within the global tolerance, as the platform compares.
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }

    constexpr AcGePoint2d& set(double xValue, double yValue) {
        x = xValue;
        y = yValue;
        return *this;
    }
    constexpr AcGeVector2d asVector() const { return {x, y}; }
    double distanceTo(const AcGePoint2d& p) const;
    // The default tol is looked up at each call, so changing gTol affects later comparisons,
    // operator== included.
    bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    // Turns counterclockwise by angle (radians) about wrtPoint.
    AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);
    AcGePoint2d& scaleBy(double factor, const AcGePoint2d& wrtPoint = kOrigin);

    double x = 0.0;
    double y = 0.0;
};

constexpr AcGePoint2d operator*(double s, const AcGePoint2d& p) {
    return p * s;
}

// Defined after the class because a constexpr object needs the complete type.
inline constexpr AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};
