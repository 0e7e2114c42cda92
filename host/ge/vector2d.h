/*
 * A plane displacement with its arithmetic, measures and direction tests. Binary operators return
 * new vectors, while the compound operators, negate, rotateBy and normalize change the object and
 * return it. Comparisons take a tolerance that defaults to the global one, and they use
 * equalVector rather than equalPoint.
 */
#pragma once

#include "host/ge/tol.h"

// A direction and length in the plane.
class AcGeVector2d {
public:
    constexpr AcGeVector2d() = default;
    constexpr AcGeVector2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    // The zero vector, which leaves any vector unchanged when added; it has no direction.
    static const AcGeVector2d kIdentity;
    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator-() const { return {-x, -y}; }
    constexpr AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
    constexpr AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
    constexpr AcGeVector2d& operator+=(const AcGeVector2d& v) { return set(x + v.x, y + v.y); }
    constexpr AcGeVector2d& operator-=(const AcGeVector2d& v) { return set(x - v.x, y - v.y); }
    constexpr AcGeVector2d& operator*=(double s) { return set(x * s, y * s); }
    // The divisor is not checked, so zero gives infinities or NaN; normalize tests the length
    // before it divides.
    constexpr AcGeVector2d& operator/=(double s) { return set(x / s, y / s); }
    constexpr double operator[](unsigned int i) const { return i == 0 ? x : y; }
    // Returns a reference into the vector, so v[0] = 5 sets x; any index other than 0 reaches y.
    constexpr double& operator[](unsigned int i) { return i == 0 ? x : y; }
    // Equality within the global tolerance, as the platform compares.
    bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }

    constexpr AcGeVector2d& set(double xValue, double yValue) {
        x = xValue;
        y = yValue;
        return *this;
    }
    constexpr AcGeVector2d& negate() { return set(-x, -y); }
    constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    // Needs no square root, which suffices for comparing lengths: (3, 4) gives 25, where length
    // gives 5.
    constexpr double lengthSqrd() const { return x * x + y * y; }
    double length() const;
    // Counterclockwise angle from the X axis, in [0, 2pi).
    double angle() const;
    // Unsigned angle to v, in [0, pi].
    double angleTo(const AcGeVector2d& v) const;
    // This vector turned a quarter turn counterclockwise.
    constexpr AcGeVector2d perpVector() const { return {-y, x}; }
    // Turns this vector in place, counterclockwise by angle in radians.
    AcGeVector2d& rotateBy(double angle);
    // The unit vector in this direction; a zero-length vector is returned unchanged.
    AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    // Changes this vector itself, where normal leaves it alone and returns a copy.
    AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    // False when either vector is zero-length, and so are isParallelTo and isPerpendicularTo.
    bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;

    // Defaults make a new vector the zero vector.
    double x = 0.0;
    double y = 0.0;
};

constexpr AcGeVector2d operator*(double s, const AcGeVector2d& v) {
    return v * s;
}

inline constexpr AcGeVector2d AcGeVector2d::kIdentity{0.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};
