#pragma once

#include "host/ge/tol.h"

class AcGeMatrix3d;

// A direction and length in space.
class AcGeVector3d {
public:
    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator-() const { return {-x, -y, -z}; }
    constexpr AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
    constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
    constexpr AcGeVector3d& operator*=(double s) { return set(x * s, y * s, z * s); }
    constexpr AcGeVector3d& operator/=(double s) { return set(x / s, y / s, z / s); }
    constexpr double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }
    // Equality within the global tolerance, as the platform compares.
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }

    constexpr AcGeVector3d& set(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
        return *this;
    }
    constexpr AcGeVector3d& negate() { return set(-x, -y, -z); }
    constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    constexpr double lengthSqrd() const { return x * x + y * y + z * z; }
    double length() const;
    // Unsigned angle to v, in [0, pi].
    double angleTo(const AcGeVector3d& v) const;
    // Angle to v counterclockwise about reference, in [0, 2pi).
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
    // A unit vector perpendicular to this one by the arbitrary-axis rule: for a direction within 1/64
    // of the Z axis, Y x this; otherwise Z x this.
    AcGeVector3d perpVector() const;
    // Turns counterclockwise by angle (radians) about axis.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    // Applies the linear part of xform; translation does not move a vector.
    AcGeVector3d& transformBy(const AcGeMatrix3d& xform);
    AcGeVector3d& setToProduct(const AcGeMatrix3d& xform, const AcGeVector3d& v);
    // The unit vector in this direction; a zero-length vector is returned unchanged.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // The unit vectors of both differ by at most the vector tolerance; zero vectors are never so.
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // Codirectional with v or with -v.
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) {
    return v * s;
}

inline constexpr AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};
