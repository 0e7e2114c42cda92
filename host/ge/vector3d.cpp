/*
 * Measures, turns, transforms and compares space vectors. Turning normalizes the axis and passes
 * the angle's cosine and sine to the shared rotation formula; transforming multiplies by the
 * upper-left 3x3 block of a matrix. The direction tests reject zero-length vectors and then work
 * on unit vectors.
 */
#include "host/ge/vector3d.h"

#include "host/ge/matrix3d.h"
#include "host/ge/rotation.h"

#include <cmath>
#include <numbers>

double AcGeVector3d::length() const {
    return std::sqrt(lengthSqrd());
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    // The cross product's length is never negative, which keeps the result in [0, pi]. Unlike an
    // arccosine of the dot product, this stays precise near 0 and pi and needs no unit vectors.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
    const double a = angleTo(v);
    // The cross product points along reference when the turn to v is counterclockwise about it.
    // From X to Y about -Z the dot product is -1, so pi/2 becomes 3pi/2.
    if (reference.dotProduct(crossProduct(v)) >= 0.0) {
        return a;
    }
    return 2.0 * std::numbers::pi - a;
}

AcGeVector3d AcGeVector3d::perpVector() const {
    constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
    const AcGeVector3d n = normal();
    const AcGeVector3d base =
        std::abs(n.x) < kArbitraryAxisLimit && std::abs(n.y) < kArbitraryAxisLimit ? kYAxis : kZAxis;
    // The cross product is as long as the sine of the angle between base and n, so it needs
    // normalizing again. For n = Z, Y x Z gives X; for n = X, Z x X gives Y.
    return base.crossProduct(n).normal();
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
    double cosine = 1.0;
    double sine = 0.0;
    host::CosSin(angle, cosine, sine);
    *this = host::Rotated(*this, axis.normal(), cosine, sine);
    return *this;
}

// unitAxis must have length 1, because the formula does not divide by it. Turning X about Z with
// cosine 0 and sine 1 leaves only k x v, which is Y.
AcGeVector3d host::Rotated(const AcGeVector3d& v, const AcGeVector3d& unitAxis, double cosine, double sine) {
    const AcGeVector3d& k = unitAxis;
    // v c + (k x v) s + k (k . v)(1 - c).
    return v * cosine + k.crossProduct(v) * sine + k * (k.dotProduct(v) * (1.0 - cosine));
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& xform) {
    return setToProduct(xform, *this);
}

AcGeVector3d& AcGeVector3d::setToProduct(const AcGeMatrix3d& xform, const AcGeVector3d& v) {
    const auto& m = xform.entry;
    // The fourth column and last row are not read, so there is no perspective division either. All
    // three sums are done before set writes, so v may be this vector.
    return set(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
               m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
    AcGeVector3d result = *this;
    return result.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
    if (isZeroLength(tol)) {
        return *this;
    }
    return *this /= length();
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const {
    return length() <= tol.equalVector();
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
    return std::abs(length() - 1.0) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    // For small angles the difference of two unit vectors is about the angle in radians, so the
    // tolerance acts as an angular limit.
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol)) {
        return false;
    }
    return std::abs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
