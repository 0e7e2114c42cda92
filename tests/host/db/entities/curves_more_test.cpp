/*
 * Checks ellipses, splines, the older polyline classes, points and solids on small shapes whose
 * extents, parameters and lengths can be worked out by hand. Geometry goes in through constructors
 * or setters, is transformed or converted, and is then read back through the query calls and their
 * status codes. Where toPolyline, explode, clone or vertexIterator returns a raw pointer, the test
 * owns the object and has to delete it or hold it in a unique_ptr. Coordinates are compared within
 * a tolerance, 1e-9 by default.
 */
#include "host/db/entities/ellipse.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/point.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const AcGePoint3d& p, double x, double y, double z = 0.0, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(Ellipse, QuarterTurnedArcHasExactExtents) {
    // Major axis along y (radius 4), minor 2 along -x; the half from parameter 0 to pi runs over -x.
    AcDbEllipse e({1, 1, 0}, AcGeVector3d::kZAxis, {0, 4, 0}, 0.5, 0.0, kPi);
    // Parameters 0, pi/2 and pi land on (1,5), (-1,1) and (1,-3), so x spans -1 to 1. A box taken
    // from the whole ellipse would reach x = 3 and fail here.
    AcDbExtents ext;
    ASSERT_EQ(e.getGeomExtents(ext), Acad::eOk);
    ExpectPoint(ext.minPoint(), -1, -3);
    ExpectPoint(ext.maxPoint(), 1, 5);
    EXPECT_FALSE(e.isClosed());

    AcDbEllipse full({0, 0, 0}, AcGeVector3d::kZAxis, {3, 0, 0}, 0.5);
    double area = 0.0;
    ASSERT_EQ(full.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, kPi * 3 * 1.5, 1e-9);
    EXPECT_EQ(full.transformBy(AcGeMatrix3d::scaling(2.0)), Acad::eOk);
    EXPECT_NEAR(full.majorRadius(), 6.0, 1e-12);
    // A new matrix is the identity, so this one entry doubles x and leaves y and z alone. The
    // refusal covers such a stretch in general, even where the result would still be an ellipse.
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    EXPECT_EQ(full.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    // The major axis given here runs along the normal, but it has to lie in the plane of the
    // ellipse.
    EXPECT_EQ(full.set({0, 0, 0}, AcGeVector3d::kZAxis, {0, 0, 1}, 0.5), Acad::eInvalidInput);
}

TEST(Ellipse, MirrorKeepsPointsAtTheirParameters) {
    AcDbEllipse e({0, 0, 0}, AcGeVector3d::kZAxis, {2, 0, 0}, 0.5, 0.0, kPi / 2);
    AcGeMatrix3d mirror;
    mirror(0, 0) = -1.0; // x -> -x
    ASSERT_EQ(e.transformBy(mirror), Acad::eOk);
    // A mirror reverses the turning sense. If the major axis moved to (-2,0) while the normal
    // stayed +z, the minor axis would point down and the end would come out at (0,-1) instead of
    // (0,1).
    AcGePoint3d start, end;
    e.getStartPoint(start);
    e.getEndPoint(end);
    ExpectPoint(start, -2, 0);
    ExpectPoint(end, 0, 1);
}

// One period of a sine of height 3 through nine fit points, x running from 0 to 8, with the crest
// at x = 2 and the trough at x = 6.
std::unique_ptr<AcDbSpline> Wave() {
    AcGePoint3dArray fit;
    for (int i = 0; i <= 8; ++i)
        fit.append(AcGePoint3d(i, std::sin(i * kPi / 4) * 3, 0));
    return std::make_unique<AcDbSpline>(fit);
}

TEST(Spline, PolylineApproximationBoundsTheSpline) {
    const auto spline = Wave();
    EXPECT_EQ(spline->numFitPoints(), 9);
    EXPECT_GE(spline->numControlPoints(), 9);
    AcDbCurve* curve = nullptr;
    ASSERT_EQ(spline->toPolyline(curve, 20, 10000), Acad::eOk);
    std::unique_ptr<AcDbCurve> pl(curve);
    ASSERT_NE(AcDbPolyline::cast(pl.get()), nullptr);
    EXPECT_LE(AcDbPolyline::cast(pl.get())->numVerts(), 10000u);
    AcDbExtents box;
    ASSERT_EQ(pl->getGeomExtents(box), Acad::eOk);
    double s = 0.0, e = 0.0;
    spline->getStartParam(s);
    spline->getEndParam(e);
    double top = -1e9;
    // Dense samples of the spline itself are the reference for the polyline's box. Chords between
    // points on the curve would cut the crest off, so a box that holds the samples to 1e-9 shows
    // that the approximation leaves no part of them outside.
    for (int i = 0; i <= 20000; ++i) {
        AcGePoint3d p;
        ASSERT_EQ(spline->getPointAtParam(s + (e - s) * i / 20000, p), Acad::eOk);
        EXPECT_GE(p.x, box.minPoint().x - 1e-9);
        EXPECT_LE(p.x, box.maxPoint().x + 1e-9);
        EXPECT_GE(p.y, box.minPoint().y - 1e-9);
        EXPECT_LE(p.y, box.maxPoint().y + 1e-9);
        top = std::max(top, p.y);
    }
    EXPECT_NEAR(box.maxPoint().y, top, 1e-6); // tight, not just bounding

    // The vertex limit wins over the requested fineness: 1000 asks for far more than 50 vertices,
    // yet the call succeeds and stays within the limit.
    AcDbCurve* capped = nullptr;
    ASSERT_EQ(spline->toPolyline(capped, 1000, 50), Acad::eOk);
    EXPECT_LE(AcDbPolyline::cast(capped)->numVerts(), 50u);
    delete capped;
}

TEST(Spline, NonPlanarSplineGives3dPolylineAndBadDataIsRefused) {
    AcGePoint3dArray ctrl;
    for (const AcGePoint3d& p :
         {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 1), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 2)})
        ctrl.append(p);
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots. Four equal knots at each end make a
    // single span that starts and ends on the outer control points.
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    AcDbSpline spline;
    ASSERT_EQ(spline.setNurbsData(3, false, false, false, ctrl, knots, AcGeDoubleArray()), Acad::eOk);
    // The four control points do not share a plane, so a planar polyline cannot follow the curve
    // and the result has to be the 3d class.
    AcDbCurve* curve = nullptr;
    ASSERT_EQ(spline.toPolyline(curve, 20), Acad::eOk);
    EXPECT_NE(AcDb3dPolyline::cast(curve), nullptr);
    delete curve;

    // Seven knots no longer match four control points. The refused call must leave the earlier
    // data in place, hence the count check after it.
    knots.removeAt(0);
    EXPECT_EQ(spline.setNurbsData(3, false, false, false, ctrl, knots, AcGeDoubleArray()),
              Acad::eInvalidInput);
    EXPECT_EQ(spline.numControlPoints(), 4); // unchanged
    AcDbSpline empty;
    EXPECT_EQ(empty.toPolyline(curve), Acad::eDegenerateGeometry);
}

TEST(OldPolylines, VerticesIterateInOrderAndCurvesFollowThem) {
    AcGePoint3dArray pts;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 2, 0)})
        pts.append(p);
    // A bulge belongs to the segment that leaves its vertex, so the 1.0 at index 1 bends the piece
    // from (4,0) to (4,2), and the closing piece back to (0,0) stays straight.
    AcGeDoubleArray bulges;
    for (double b : {0.0, 1.0, 0.0})
        bulges.append(b);
    AcDb2dPolyline pl2(AcDb::k2dSimplePoly, pts, 0.0, true, 0.0, 0.0, &bulges);
    std::vector<AcGePoint3d> seen;
    std::unique_ptr<AcDbObjectIterator> it(pl2.vertexIterator());
    for (; !it->done(); it->step())
        seen.push_back(pl2.vertexPosition(*AcDb2dVertex::cast(it->entity())));
    ASSERT_EQ(seen.size(), 3u);
    ExpectPoint(seen[2], 4, 2);
    AcDbExtents ext;
    ASSERT_EQ(pl2.getGeomExtents(ext), Acad::eOk);
    ExpectPoint(ext.maxPoint(), 5, 2); // the half circle from (4,0) to (4,2) reaches x = 5
    EXPECT_TRUE(pl2.isClosed());

    AcDb3dPolyline pl3(AcDb::k3dSimplePoly, pts);
    ASSERT_EQ(pl3.transformBy(AcGeMatrix3d::translation({0, 0, 5})), Acad::eOk);
    AcGePoint3d end;
    ASSERT_EQ(pl3.getEndPoint(end), Acad::eOk);
    ExpectPoint(end, 4, 2, 5);
    // Parameter 2 is the third vertex, reached after sides of 4 and 2. This polyline is open, so
    // it also explodes into two lines, with no closing piece.
    double dist = 0.0;
    ASSERT_EQ(pl3.getDistAtParam(2.0, dist), Acad::eOk);
    EXPECT_NEAR(dist, 6.0, 1e-12);
    AcDbVoidPtrArray lines;
    ASSERT_EQ(pl3.explode(lines), Acad::eOk);
    EXPECT_EQ(lines.length(), 2);
    for (int i = 0; i < lines.length(); ++i)
        delete static_cast<AcDbEntity*>(lines[i]);
    // The copy is taken after the move, so its end must carry z = 5 as well.
    std::unique_ptr<AcDb3dPolyline> copy(static_cast<AcDb3dPolyline*>(pl3.clone()));
    ASSERT_EQ(copy->getEndPoint(end), Acad::eOk);
    ExpectPoint(end, 4, 2, 5);
}

TEST(PointAndSolid, ExtentsAndTransforms) {
    AcDbPoint point({1, 2, 3});
    // A quarter turn about z sends (x, y) to (-y, x), so (1, 2) becomes (-2, 1) and the height 3
    // is untouched.
    ASSERT_EQ(point.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    ExpectPoint(point.position(), -2, 1, 3);
    AcDbSolid solid({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
    AcGePoint3d fourth;
    ASSERT_EQ(solid.getPointAt(3, fourth), Acad::eOk);
    ExpectPoint(fourth, 0, 1); // a triangle repeats its third corner
    // Corner indexes run from 0 to 3, also for a solid built from three points.
    EXPECT_EQ(solid.getPointAt(4, fourth), Acad::eInvalidIndex);
    AcDbExtents ext;
    ASSERT_EQ(solid.getGeomExtents(ext), Acad::eOk);
    ExpectPoint(ext.maxPoint(), 2, 1);
}

} // namespace
