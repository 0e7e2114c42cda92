/*
 * Holds one factor per axis and moves between that form and a matrix. Products multiply factor by
 * factor, so the order of two scales does not matter. A default object holds 1 on each axis and
 * scales nothing.
 */
#pragma once

#include "host/ge/matrix3d.h"

// Scale factors along the three axes.
class AcGeScale3d {
public:
    constexpr AcGeScale3d() = default;
    // Explicit, so a bare number does not silently turn into a uniform scale.
    constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr AcGeScale3d(double xFactor, double yFactor, double zFactor)
        : sx(xFactor), sy(yFactor), sz(zFactor) {}

    static const AcGeScale3d kIdentity;

    constexpr double operator[](unsigned int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
    constexpr double& operator[](unsigned int i) { return i == 0 ? sx : i == 1 ? sy : sz; }
    constexpr AcGeScale3d operator*(const AcGeScale3d& other) const {
        return {sx * other.sx, sy * other.sy, sz * other.sz};
    }
    constexpr AcGeScale3d operator*(double factor) const { return {sx * factor, sy * factor, sz * factor}; }
    constexpr AcGeScale3d& set(double xFactor, double yFactor, double zFactor) {
        sx = xFactor;
        sy = yFactor;
        sz = zFactor;
        return *this;
    }
    // Exact comparison of the three factors, unlike the points and vectors, whose operator==
    // allows a tolerance; isEqualTo is the tolerant test here.
    constexpr bool operator==(const AcGeScale3d&) const = default;
    bool isEqualTo(const AcGeScale3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    // The scaling matrix about the origin.
    AcGeMatrix3d& getMatrix(AcGeMatrix3d& xform) const;
    // Implicit, so a scale can be passed where a matrix is expected.
    operator AcGeMatrix3d() const;
    // The lengths of the matrix's three axis columns.
    AcGeScale3d& extractScale(const AcGeMatrix3d& xform);

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};

inline constexpr AcGeScale3d AcGeScale3d::kIdentity{1.0, 1.0, 1.0};
