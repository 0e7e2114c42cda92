/*
 * Lengths, angles and tolerance tests for plane vectors. The direction tests first rule out
 * zero-length input and then compare unit vectors, so the lengths of the operands do not affect
 * the result.
 */
#include "host/ge/vector2d.h"

#include <cmath>
#include <numbers>

double AcGeVector2d::length() const {
    return std::hypot(x, y);
}

double AcGeVector2d::angle() const {
    const double a = std::atan2(y, x);
    // atan2 gives negative angles below the X axis; (0, -1) yields -pi/2, which becomes 3pi/2.
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
    // The arguments are the cross and dot products, proportional to the sine and cosine of the
    // angle, so neither vector needs normalizing; abs drops the turning direction.
    return std::abs(std::atan2(x * v.y - y * v.x, dotProduct(v)));
}

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Both arguments are computed from the old x and y before set writes either.
    return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
    AcGeVector2d result = *this;
    return result.normalize(tol);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
    if (isZeroLength(tol)) {
        return *this;
    }
    return *this /= length();
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const {
    return length() <= tol.equalVector();
}

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const {
    return std::abs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    // The dot product of unit vectors is the cosine of their angle, near 0 at a right angle.
    return std::abs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
