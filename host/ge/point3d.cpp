/*
 * Computes distances, tolerance checks and transforms of space points, where turning and scaling
 * work on the offset from a base point and then add it back.
 */
#include "host/ge/point3d.h"

#include "host/ge/matrix3d.h"

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
    return (*this - p).length();
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& xform) {
    return setToProduct(xform, *this);
}

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& xform, const AcGePoint3d& p) {
    const auto& m = xform.entry;
    const double px = p.x;
    const double py = p.y;
    const double pz = p.z;
    // This point is written only after all four rows are computed, so p may be this same object,
    // as in transformBy.
    double out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r][0] * px + m[r][1] * py + m[r][2] * pz + m[r][3];
    }
    // A projective last row divides through; an affine one leaves w at 1, which divides nothing.
    const double w = out[3] != 0.0 ? out[3] : 1.0;
    if (w == 1.0)
        return set(out[0], out[1], out[2]);
    // For example, rows giving (2, 4, 6) with w = 2 yield (1, 2, 3).
    return set(out[0] / w, out[1] / w, out[2] / w);
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& wrtPoint) {
    *this = wrtPoint + (*this - wrtPoint).rotateBy(angle, axis);
    return *this;
}

// Scaling (2, 0, 0) by 3 about (1, 0, 0) turns the offset 1 into 3 and gives (4, 0, 0).
AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& wrtPoint) {
    *this = wrtPoint + (*this - wrtPoint) * factor;
    return *this;
}
