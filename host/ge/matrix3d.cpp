#include "host/ge/matrix3d.h"

#include "host/ge/rotation.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSize = 4;

AcGeVector3d column(const AcGeMatrix3d& m, int c) {
    return {m.entry[0][c], m.entry[1][c], m.entry[2][c]};
}

void setColumn(AcGeMatrix3d& m, int c, double x, double y, double z) {
    m.entry[0][c] = x;
    m.entry[1][c] = y;
    m.entry[2][c] = z;
}

bool isAffine(const AcGeMatrix3d& m) {
    return m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 && m.entry[3][3] == 1.0;
}

// The arbitrary-axis frame of a normal: x, y and the unit normal.
void arbitraryAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                   AcGeVector3d& zAxis) {
    zAxis = normal.normal();
    xAxis = zAxis.perpVector();
    yAxis = zAxis.crossProduct(xAxis).normal();
}

} // namespace

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& other) const {
    AcGeMatrix3d result;
    return result.setToProduct(*this, other);
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& other) {
    return postMultBy(other);
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol) const {
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const double limit = c == 3 && r < 3 ? tol.equalPoint() : tol.equalVector();
            if (std::abs(entry[r][c] - other.entry[r][c]) > limit) {
                return false;
            }
        }
    }
    return true;
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
    return *this = AcGeMatrix3d{};
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
    // Each entry summed from 0 in the order of k; the columns of a row side by side, which the
    // compiler can do two at a time without changing any sum.
    AcGeMatrix3d result;
    for (int r = 0; r < kSize; ++r) {
        double sums[kSize] = {0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < kSize; ++k) {
            const double factor = a.entry[r][k];
            for (int c = 0; c < kSize; ++c) {
                sums[c] += factor * b.entry[k][c];
            }
        }
        for (int c = 0; c < kSize; ++c) {
            result.entry[r][c] = sums[c];
        }
    }
    return *this = result;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) {
    return setToProduct(left, *this);
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) {
    return setToProduct(*this, right);
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
    if (isSingular()) {
        return *this;
    }
    // Gauss-Jordan elimination with partial pivoting on [this | identity].
    AcGeMatrix3d work = *this;
    AcGeMatrix3d result;
    for (int c = 0; c < kSize; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kSize; ++r) {
            if (std::abs(work.entry[r][c]) > std::abs(work.entry[pivot][c])) {
                pivot = r;
            }
        }
        std::swap(work.entry[c], work.entry[pivot]);
        std::swap(result.entry[c], result.entry[pivot]);
        const double p = work.entry[c][c];
        for (int k = 0; k < kSize; ++k) {
            work.entry[c][k] /= p;
            result.entry[c][k] /= p;
        }
        for (int r = 0; r < kSize; ++r) {
            const double f = work.entry[r][c];
            if (r == c || f == 0.0) {
                continue;
            }
            for (int k = 0; k < kSize; ++k) {
                work.entry[r][k] -= f * work.entry[c][k];
                result.entry[r][k] -= f * result.entry[c][k];
            }
        }
    }
    return *this = result;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
    AcGeMatrix3d result = *this;
    return result.invert();
}

bool AcGeMatrix3d::inverse(AcGeMatrix3d& result, double tol) const {
    AcGeTol singular;
    singular.setEqualVector(tol);
    if (isSingular(singular)) {
        return false;
    }
    result = inverse();
    return true;
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
    const int n = isAffine(*this) ? 3 : kSize;
    double lengths = 1.0;
    for (int c = 0; c < n; ++c) {
        double sum = 0.0;
        for (int r = 0; r < n; ++r) {
            sum += entry[r][c] * entry[r][c];
        }
        lengths *= std::sqrt(sum);
    }
    return lengths == 0.0 || std::abs(det()) <= tol.equalVector() * lengths;
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
    for (int r = 0; r < kSize; ++r) {
        for (int c = r + 1; c < kSize; ++c) {
            std::swap(entry[r][c], entry[c][r]);
        }
    }
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
    AcGeMatrix3d result = *this;
    return result.transposeIt();
}

double AcGeMatrix3d::det() const {
    // Gaussian elimination with partial pivoting; each row swap flips the sign.
    AcGeMatrix3d work = *this;
    double result = 1.0;
    for (int c = 0; c < kSize; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kSize; ++r) {
            if (std::abs(work.entry[r][c]) > std::abs(work.entry[pivot][c])) {
                pivot = r;
            }
        }
        if (work.entry[pivot][c] == 0.0) {
            return 0.0;
        }
        if (pivot != c) {
            std::swap(work.entry[c], work.entry[pivot]);
            result = -result;
        }
        result *= work.entry[c][c];
        for (int r = c + 1; r < kSize; ++r) {
            const double f = work.entry[r][c] / work.entry[c][c];
            for (int k = c; k < kSize; ++k) {
                work.entry[r][k] -= f * work.entry[c][k];
            }
        }
    }
    return result;
}

double AcGeMatrix3d::scale() const {
    return std::max({column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length()});
}

bool AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const {
    const AcGeVector3d axes[3] = {column(*this, 0), column(*this, 1), column(*this, 2)};
    for (int i = 0; i < 3; ++i) {
        if (axes[i].isZeroLength(tol)) {
            return false;
        }
        for (int j = i + 1; j < 3; ++j) {
            if (!axes[i].isPerpendicularTo(axes[j], tol)) {
                return false;
            }
        }
    }
    return true;
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
    if (!isScaledOrtho(tol)) {
        return false;
    }
    const double lx = column(*this, 0).length();
    const double ly = column(*this, 1).length();
    const double lz = column(*this, 2).length();
    const double limit = tol.equalVector() * std::max({lx, ly, lz});
    return std::abs(lx - ly) <= limit && std::abs(lx - lz) <= limit;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
    setToIdentity();
    return setTranslation(v);
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
    setColumn(*this, 3, v.x, v.y, v.z);
    return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const {
    return column(*this, 3);
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    setToIdentity();
    // Each axis turned as AcGeVector3d::rotateBy turns it, the angle's sine and cosine taken once
    // for the three.
    const AcGeVector3d k = axis.normal();
    double cosine = 1.0;
    double sine = 0.0;
    host::CosSin(angle, cosine, sine);
    for (int c = 0; c < 3; ++c) {
        const AcGeVector3d image = host::Rotated(column(kIdentity, c), k, cosine, sine);
        setColumn(*this, c, image.x, image.y, image.z);
    }
    AcGeVector3d moved = center.asVector();
    moved.transformBy(*this);
    return setTranslation(center.asVector() - moved);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double factor, const AcGePoint3d& center) {
    setToIdentity();
    for (int i = 0; i < 3; ++i) {
        entry[i][i] = factor;
    }
    return setTranslation(center.asVector() * (1.0 - factor));
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    AcGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    return postMultBy(from.inverse());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    setToPlaneToWorld(normal);
    // The frame is orthonormal and has no translation, so its inverse is its transpose.
    return transposeIt();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    // The world plane, as almost every entity lies: the axes below come out as the identity exactly.
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0)
        return setToIdentity();
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    AcGeVector3d zAxis;
    arbitraryAxes(normal, xAxis, yAxis, zAxis);
    return setCoordSystem(AcGePoint3d::kOrigin, xAxis, yAxis, zAxis);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
    setToIdentity();
    setColumn(*this, 0, xAxis.x, xAxis.y, xAxis.z);
    setColumn(*this, 1, yAxis.x, yAxis.y, yAxis.z);
    setColumn(*this, 2, zAxis.x, zAxis.y, zAxis.z);
    setColumn(*this, 3, origin.x, origin.y, origin.z);
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
    const AcGeVector3d o = column(*this, 3);
    origin.set(o.x, o.y, o.z);
    xAxis = column(*this, 0);
    yAxis = column(*this, 1);
    zAxis = column(*this, 2);
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
    AcGeMatrix3d m;
    return m.setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    AcGeMatrix3d m;
    return m.setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center) {
    AcGeMatrix3d m;
    return m.setToScaling(factor, center);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    AcGeMatrix3d m;
    return m.setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis, toYAxis,
                                toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
    AcGeMatrix3d m;
    return m.setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
    AcGeMatrix3d m;
    return m.setToPlaneToWorld(normal);
}

AcGePoint3d operator*(const AcGeMatrix3d& xform, const AcGePoint3d& p) {
    AcGePoint3d result;
    return result.setToProduct(xform, p);
}

AcGeVector3d operator*(const AcGeMatrix3d& xform, const AcGeVector3d& v) {
    AcGeVector3d result;
    return result.setToProduct(xform, v);
}
