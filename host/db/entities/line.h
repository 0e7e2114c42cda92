/*
 * Holds a line as two end points, a thickness and a normal. Reads are inline, while the setters
 * assert write access before they change a member. The curve overrides work from the two end
 * points alone and keep no derived values.
 */
#pragma once
// AcDbLine: a straight segment; its parameter is the distance from the start point.

#include "host/db/entities/curve.h"

class AcDbLine : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbLine);
    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : mStart(start), mEnd(end) {}
    // The copy constructor is protected, so outside code copies a line through clone() and owns
    // the result.
    AcRxObject* clone() const override { return new AcDbLine(*this); }

    AcGePoint3d startPoint() const { return mStart; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    AcGePoint3d endPoint() const { return mEnd; }
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getArea(double& area) const override;
    void samplePoints(std::vector<AcGePoint3d>& points) const override;

protected:
    AcDbLine(const AcDbLine&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mStart;
    AcGePoint3d mEnd;
    double mThickness = 0.0;
    // setNormal() stores it at unit length, so mNormal * mThickness is an offset as long as the
    // thickness, against the normal when that is negative.
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};
