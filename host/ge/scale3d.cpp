/*
 * Converts between three axis factors and a matrix: getMatrix writes the factors on the diagonal,
 * and extractScale measures the columns to get them back.
 */
#include "host/ge/scale3d.h"

#include <cmath>

bool AcGeScale3d::isEqualTo(const AcGeScale3d& other, const AcGeTol& tol) const {
    return std::abs(sx - other.sx) <= tol.equalVector() && std::abs(sy - other.sy) <= tol.equalVector() &&
           std::abs(sz - other.sz) <= tol.equalVector();
}

AcGeMatrix3d& AcGeScale3d::getMatrix(AcGeMatrix3d& xform) const {
    // Resetting first clears whatever the caller's matrix held, since only the diagonal is written
    // below.
    xform.setToIdentity();
    xform.entry[0][0] = sx;
    xform.entry[1][1] = sy;
    xform.entry[2][2] = sz;
    return xform;
}

AcGeScale3d::operator AcGeMatrix3d() const {
    AcGeMatrix3d xform;
    return getMatrix(xform);
}

AcGeScale3d& AcGeScale3d::extractScale(const AcGeMatrix3d& xform) {
    const auto& m = xform.entry;
    // Lengths are never negative, so a mirroring factor of -2 comes back as 2.
    return set(std::hypot(m[0][0], m[1][0], m[2][0]), std::hypot(m[0][1], m[1][1], m[2][1]),
               std::hypot(m[0][2], m[1][2], m[2][2]));
}
