#pragma once
// AcDbCurve: the parametric curve interface of lines, arcs, circles, ellipses, splines and polylines.

#include "host/db/entity.h"
#include "host/ge/point3d.h"

#include <vector>

class AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve);

    virtual Adesk::Boolean isClosed() const { return false; }
    virtual Adesk::Boolean isPeriodic() const { return false; }
    virtual Acad::ErrorStatus getStartParam(double& param) const;
    virtual Acad::ErrorStatus getEndParam(double& param) const;
    virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    // ePointNotOnEntity... eInvalidInput for a parameter outside [start, end].
    virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    // ePointNotOnEntity when the point is farther than 1e-6 (relative) from the curve.
    virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
    virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
    virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
    // The area enclosed by the curve (closing it with a straight segment); 0 for a straight curve.
    virtual Acad::ErrorStatus getArea(double& area) const;

    // Points along the curve in order, chords at most about maxAngle of arc apart (straight parts give
    // their ends only).
    virtual void samplePoints(std::vector<AcGePoint3d>& points) const;

protected:
    AcDbCurve() = default;
    AcDbCurve(const AcDbCurve&) = default;
    // The number of equal parameter steps samplePoints takes by default.
    virtual int sampleCount() const { return 128; }
};
