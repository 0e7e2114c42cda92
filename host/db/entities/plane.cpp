#include "host/db/entities/plane.h"

#include "host/ge/rotation.h"

#include <cmath>
#include <limits>

namespace host::ent {

AcGeVector3d SafeNormal(const AcGeVector3d& normal) {
    const double len = normal.length();
    if (!(len > 1e-12) || !std::isfinite(len))
        return AcGeVector3d::kZAxis;
    // A vector of unit length but for rounding is kept, so that a normal read is written as read.
    if (std::abs(len - 1.0) <= 4.0 * std::numeric_limits<double>::epsilon())
        return normal;
    return normal / len;
}

AcGeVector3d TransformNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal) {
    // Cofactors of the linear part map normals; the scale does not matter after normalising.
    const auto m = [&](int r, int c) { return xform(r, c); };
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
        }
    AcGeVector3d out(cof[0][0] * normal.x + cof[0][1] * normal.y + cof[0][2] * normal.z,
                     cof[1][0] * normal.x + cof[1][1] * normal.y + cof[1][2] * normal.z,
                     cof[2][0] * normal.x + cof[2][1] * normal.y + cof[2][2] * normal.z);
    if (xform.det() < 0.0)
        out = -out; // the cofactor matrix is det times the inverse transpose
    return SafeNormal(out);
}

bool UniformScale(const AcGeMatrix3d& xform, double& scale) {
    AcGeVector3d axes[3];
    for (int c = 0; c < 3; ++c)
        axes[c].set(xform(0, c), xform(1, c), xform(2, c));
    const double s = axes[0].length();
    if (!(s > 1e-12) || !std::isfinite(s))
        return false;
    const double tol = 1e-9 * s * s;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(axes[i].lengthSqrd() - s * s) > tol * 10.0)
            return false;
        for (int j = i + 1; j < 3; ++j)
            if (std::abs(axes[i].dotProduct(axes[j])) > tol * 10.0)
                return false;
    }
    scale = s;
    return true;
}

bool IsMirroring(const AcGeMatrix3d& xform) {
    return xform.det() < 0.0;
}

AcGePoint3d ToPlane(const AcGeVector3d& normal, const AcGePoint3d& world) {
    return AcGeMatrix3d::worldToPlane(SafeNormal(normal)) * world;
}

AcGePoint3d ToWorld(const AcGeVector3d& normal, const AcGePoint3d& planePoint) {
    return AcGeMatrix3d::planeToWorld(SafeNormal(normal)) * planePoint;
}

AcGeVector3d DirectionToWorld(const AcGeVector3d& normal, double angle) {
    double cosine = 1.0;
    double sine = 0.0;
    host::CosSin(angle, cosine, sine);
    return AcGeMatrix3d::planeToWorld(SafeNormal(normal)) * AcGeVector3d(cosine, sine, 0.0);
}

double AngleInPlane(const AcGeVector3d& normal, const AcGeVector3d& worldDirection) {
    const AcGeVector3d v = AcGeMatrix3d::worldToPlane(SafeNormal(normal)) * worldDirection;
    return std::atan2(v.y, v.x);
}

Acad::ErrorStatus CheckTransform(const AcGeMatrix3d& xform) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(xform(r, c)))
                return Acad::eInvalidInput;
    if (std::abs(xform.det()) < 1e-300)
        return Acad::eInvalidInput;
    return Acad::eOk;
}

Acad::ErrorStatus CheckUniformTransform(const AcGeMatrix3d& xform, double& scale) {
    if (const Acad::ErrorStatus es = CheckTransform(xform); es != Acad::eOk)
        return es;
    return UniformScale(xform, scale) ? Acad::eOk : Acad::eCannotScaleNonUniformly;
}

} // namespace host::ent
