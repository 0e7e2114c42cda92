/*
 * Positions in space combine with vectors so that the types keep their meaning: two points
 * subtract to a vector, and a vector displaces a point. The small arithmetic is constexpr and
 * inline, while length, tolerance and matrix work is defined out of line. Members that change the
 * point return it, so calls can be chained.
 */
#pragma once

#include "host/ge/tol.h"
#include "host/ge/vector3d.h"

// A forward declaration is enough, since matrices are passed here only by reference.
class AcGeMatrix3d;

// A position in space.
class AcGePoint3d {
public:
    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    static const AcGePoint3d kOrigin;

    constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
    constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
    constexpr AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr AcGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
    // Index 0 is x, 1 is y and any other value is z, without a range check.
    constexpr double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
    // Equality within the global tolerance, as the platform compares.
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }

    constexpr AcGePoint3d& set(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
        return *this;
    }
    constexpr AcGeVector3d asVector() const { return {x, y, z}; }
    double distanceTo(const AcGePoint3d& p) const;
    // Compares the straight-line distance with equalPoint, not each coordinate by itself; a
    // distance equal to the tolerance still counts as equal.
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGePoint3d& transformBy(const AcGeMatrix3d& xform);
    // Overwrites this point with xform applied to p; the old coordinates matter only when p is
    // this point.
    AcGePoint3d& setToProduct(const AcGeMatrix3d& xform, const AcGePoint3d& p);
    // Turns counterclockwise by angle (radians) about the line through wrtPoint along axis.
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint = kOrigin);
    AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrtPoint = kOrigin);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr AcGePoint3d operator*(double s, const AcGePoint3d& p) {
    return p * s;
}

inline constexpr AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};
