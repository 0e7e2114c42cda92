#pragma once
// AcDbSpline: a non-uniform rational B-spline, given by control points, knots and weights or by fit
// points (a cubic through them). Its parameter is the knot parameter.

#include "host/db/entities/curve.h"
#include "host/db/entities/nurbs.h"
#include "host/ge/point_arrays.h"

#include <optional>
#include <vector>

class AcDbSpline : public AcDbCurve {
public:
    ACRX_DECLARE_MEMBERS(AcDbSpline);
    // At most this many control or fit points.
    static constexpr int kMaxPoints = 1000000;
    // The tolerances a spline has unless given others.
    static constexpr double kDefaultTolerance = 1e-10;

    AcDbSpline() = default;
    // The cubic through the fit points (order = degree + 1; only 4 is supported).
    explicit AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
    AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
               const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
               const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
    AcRxObject* clone() const override { return new AcDbSpline(*this); }

    // eInvalidInput when degree, knots (count controlPoints + degree + 1, non-decreasing) and weights
    // (empty, or one positive weight per control point when rational) do not agree. A tolerance that
    // is negative or not finite is taken as kDefaultTolerance. Drops the fit data.
    Acad::ErrorStatus setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                                   Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                                   const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                                   double controlPtTol = 0.0, double knotTol = 0.0);
    Acad::ErrorStatus getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                   Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                   AcGeDoubleArray& knots, AcGeDoubleArray& weights, double& controlPtTol,
                                   double& knotTol) const;
    // Replaces the curve by the cubic through the fit points; eInvalidInput for fewer than two distinct
    // points or a degree other than 3.
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                 Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                 AcGeVector3d& endTangent) const;
    // Host hook for the drawing reader: the fit points, fit tolerance and end tangents a file gives
    // with the control points, kept as given without fitting the curve anew (eInvalidInput for a point
    // that is not finite, eExcessiveItemCount beyond kMaxPoints).
    Acad::ErrorStatus keepFitData(const AcGePoint3dArray& fitPoints, double fitTolerance,
                                  const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    // The fit tolerance, also without fit points (kDefaultTolerance unless given).
    double fitTolerance() const { return mFitTolerance; }
    Adesk::Boolean hasFitData() const { return !mFitPoints.empty(); }
    Acad::ErrorStatus purgeFitData();
    int numFitPoints() const { return static_cast<int>(mFitPoints.size()); }
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;

    int degree() const { return mCurve.degree; }
    Adesk::Boolean isRational() const { return !mCurve.weights.empty(); }
    int numControlPoints() const { return static_cast<int>(mCurve.controlPoints.size()); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setControlPointAt(int index, const AcGePoint3d& point);
    int numKnots() const { return static_cast<int>(mCurve.knots.size()); }
    double weightAt(int index) const;
    Acad::ErrorStatus setWeightAt(int index, double weight);
    Adesk::Boolean isNull() const { return mCurve.controlPoints.empty(); }
    // Host hooks for the drawing reader and writer: the normal a file gives a planar spline (group
    // 210), turned with the spline; and the flags of group 70 beyond closed, periodic and rational
    // (planar, linear, how the spline was made), as read.
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    int otherFlags() const { return mOtherFlags; }
    void setOtherFlags(int flags);

    Adesk::Boolean isClosed() const override;
    Adesk::Boolean isPeriodic() const override { return mPeriodic; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // The points it draws, and its extents are those of: 16 a knot span and its extremes, at most
    // 20,000 (toPolyline's approximation).
    void samplePoints(std::vector<AcGePoint3d>& points) const override;

    // A polyline through points of the spline: `precision` segments per knot span plus the points where
    // x, y or z is extreme, so that its extents bound the spline; at most maxVertices vertices. A planar
    // spline gives an AcDbPolyline, another an AcDb3dPolyline; the caller owns it. eDegenerateGeometry
    // for an empty spline.
    Acad::ErrorStatus toPolyline(AcDbCurve*& curve, int precision = 10, int maxVertices = 10000) const;

protected:
    AcDbSpline(const AcDbSpline&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    // Points of the approximation described at toPolyline. Its evaluations and the knots it looks
    // at are work spent from the innermost work budget open (host/db/work_budget.h); when it
    // `stops`, it ends once that has ended, with nothing.
    std::optional<std::vector<AcGePoint3d>> approximate(int precision, size_t maxVertices, bool stops) const;

    host::ent::Nurbs mCurve;
    std::vector<AcGePoint3d> mFitPoints;
    double mFitTolerance = kDefaultTolerance;
    double mControlTolerance = kDefaultTolerance;
    double mKnotTolerance = kDefaultTolerance;
    AcGeVector3d mStartTangent;
    AcGeVector3d mEndTangent;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    int mOtherFlags = 0;
    bool mClosed = false;
    bool mPeriodic = false;
};
