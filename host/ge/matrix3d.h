#pragma once

#include "host/ge/point3d.h"
#include "host/ge/tol.h"
#include "host/ge/vector3d.h"

// A 4x4 affine transform acting on column vectors: p' = M p. The upper-left 3x3 block holds the images
// of the axes as columns, the last column the translation.
class AcGeMatrix3d {
public:
    constexpr AcGeMatrix3d() = default;

    static const AcGeMatrix3d kIdentity;

    constexpr double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
    constexpr double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

    // a * b applies b first, then a.
    AcGeMatrix3d operator*(const AcGeMatrix3d& other) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& other);
    // Entry-wise equality: the axis block within the vector tolerance, the translation within the point one.
    bool operator==(const AcGeMatrix3d& other) const { return isEqualTo(other); }
    bool isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
    // this = left * this: left applies after this matrix.
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
    // this = this * right: right applies before this matrix.
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);

    AcGeMatrix3d& invert();
    // The inverse; a singular matrix answers itself unchanged.
    AcGeMatrix3d inverse() const;
    bool inverse(AcGeMatrix3d& result, double tol) const;
    // The determinant is negligible against the product of the axis lengths (vector tolerance).
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix3d& transposeIt();
    AcGeMatrix3d transpose() const;
    double det() const;
    // The largest length of the three axis columns.
    double scale() const;
    // The axis columns are non-zero, mutually perpendicular and (uni) of one length.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    AcGeMatrix3d& setTranslation(const AcGeVector3d& v);
    AcGeVector3d translation() const;
    // Counterclockwise by angle (radians) about the line through center along axis.
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Maps the from frame onto the to frame: fromOrigin + a fromX + b fromY + c fromZ goes to
    // toOrigin + a toX + b toY + c toZ.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                     const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                     const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                     const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    // Maps world coordinates into the arbitrary-axis frame of normal (the entity coordinate system).
    AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
    AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
    // Columns: x, y, z axes and origin; frame coordinates go to world coordinates.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                 const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                        AcGeVector3d& zAxis) const;

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                      const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                      const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                      const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);

    double entry[4][4] = {
        {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
};

inline constexpr AcGeMatrix3d AcGeMatrix3d::kIdentity{};

AcGePoint3d operator*(const AcGeMatrix3d& xform, const AcGePoint3d& p);
AcGeVector3d operator*(const AcGeMatrix3d& xform, const AcGeVector3d& v);
