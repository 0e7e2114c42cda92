#pragma once
// AcDbCircle and AcDbArc: circular curves in the plane of their normal. Their parameter is the angle
// from the plane system's x axis.

#include "host/db/entities/curve.h"

class AcDbCircle : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbCircle);
    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    AcRxObject* clone() const override { return new AcDbCircle(*this); }

    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const { return mRadius; }
    // eInvalidInput for a radius that is not positive and finite.
    Acad::ErrorStatus setRadius(double radius);
    // Host hook for the drawing reader: also takes the radius 0 a file may hold. Such a circle is its
    // centre: measured there and drawn as nothing.
    Acad::ErrorStatus setRadiusAsRead(double radius);
    double diameter() const { return 2.0 * mRadius; }
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);

    Adesk::Boolean isClosed() const override { return true; }
    Adesk::Boolean isPeriodic() const override { return true; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getArea(double& area) const override;

protected:
    AcDbCircle(const AcDbCircle&) = default;
    int sampleCount() const override { return 144; }
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mCenter;
    double mRadius = 1.0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mThickness = 0.0;
};

class AcDbArc : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbArc);
    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle);
    AcRxObject* clone() const override { return new AcDbArc(*this); }

    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const { return mRadius; }
    Acad::ErrorStatus setRadius(double radius);
    // Host hook for the drawing reader: also takes the radius 0 a file may hold. Such an arc is its
    // centre: measured there and drawn as nothing; its angles are kept.
    Acad::ErrorStatus setRadiusAsRead(double radius);
    // Angles in the plane system of the normal, in [0, 2pi); the arc runs counterclockwise.
    double startAngle() const { return mStartAngle; }
    Acad::ErrorStatus setStartAngle(double angle);
    double endAngle() const { return mEndAngle; }
    Acad::ErrorStatus setEndAngle(double angle);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);
    // The counterclockwise sweep from start to end angle, in (0, 2pi].
    double sweep() const;

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;

protected:
    AcDbArc(const AcDbArc&) = default;
    int sampleCount() const override { return 96; }
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mCenter;
    double mRadius = 1.0;
    double mStartAngle = 0.0;
    double mEndAngle = 0.0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mThickness = 0.0;
};

namespace host::ent {
// The box of a circular arc in space (exact for arcs in planes parallel to XY).
AcDbExtents CircularArcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                               double startAngle, double sweep);
} // namespace host::ent
