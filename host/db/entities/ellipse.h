#pragma once
// AcDbEllipse: an elliptical curve. Its parameter t gives center + major * cos t + minor * sin t, where
// minor = normal x major scaled by the radius ratio; start and end angles are parameters.

#include "host/db/entities/curve.h"

class AcDbEllipse : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbEllipse);
    AcDbEllipse() = default;
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = 2.0 * 3.14159265358979323846);
    AcRxObject* clone() const override { return new AcDbEllipse(*this); }

    // eInvalidInput for a zero major axis, a normal not perpendicular to it, a ratio outside (0, 1] or
    // angles that are not finite.
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                          const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                          double endAngle = 2.0 * 3.14159265358979323846);
    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    AcGeVector3d normal() const { return mNormal; }
    AcGeVector3d majorAxis() const { return mMajor; }
    AcGeVector3d minorAxis() const;
    double majorRadius() const { return mMajor.length(); }
    double minorRadius() const { return mMajor.length() * mRatio; }
    double radiusRatio() const { return mRatio; }
    Acad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const { return mStart; }
    double endAngle() const { return mEnd; }
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Adesk::Boolean isClosed() const override;
    Adesk::Boolean isPeriodic() const override { return isClosed(); }
    Acad::ErrorStatus getArea(double& area) const override;

protected:
    AcDbEllipse(const AcDbEllipse&) = default;
    int sampleCount() const override { return 144; }
    // Non-uniform scaling is refused (eCannotScaleNonUniformly).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    // The counterclockwise sweep from start to end parameter, in (0, 2pi].
    double sweep() const;

    AcGePoint3d mCenter;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    AcGeVector3d mMajor = AcGeVector3d::kXAxis;
    double mRatio = 1.0;
    double mStart = 0.0;
    double mEnd = 2.0 * 3.14159265358979323846;
};
