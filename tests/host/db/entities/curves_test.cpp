/*
 * Checks lightweight polylines, circles, arcs and lines through the calls they share: extents,
 * area, parameters, explode and transformBy. The polyline tests mostly start from one slot shape
 * with two straight sides and two half circles, so a result that ignored the arcs would be off by
 * a known amount. Transform tests apply a matrix and then measure the curve again rather than
 * looking at stored fields. Pieces returned by explode belong to the test, which deletes them
 * after its checks.
 */
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const AcGePoint3d& p, double x, double y, double z = 0.0) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// A slot: two straight sides joined by half circles of radius 1.
std::unique_ptr<AcDbPolyline> Slot() {
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 gives a half circle, and a
    // positive one turns counterclockwise. The arc leaving (4,0) therefore swings out through
    // (5,1), and the one leaving (0,2) through (-1,1). Closing the polyline is what creates that
    // second arc.
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(0, {0, 0});
    pl->addVertexAt(1, {4, 0}, 1.0);
    pl->addVertexAt(2, {4, 2});
    pl->addVertexAt(3, {0, 2}, 1.0);
    pl->setClosed(true);
    return pl;
}

TEST(Polyline, ExtentsIncludeArcBulges) {
    const auto pl = Slot();
    AcDbExtents ext;
    ASSERT_EQ(pl->getGeomExtents(ext), Acad::eOk);
    // The vertices alone span x from 0 to 4; the two half circles add 1 at each end.
    ExpectPoint(ext.minPoint(), -1, 0);
    ExpectPoint(ext.maxPoint(), 5, 2);
    double area = 0.0;
    ASSERT_EQ(pl->getArea(area), Acad::eOk);
    // The 4 by 2 rectangle gives 8 and the two half circles together make one full circle of
    // radius 1, which adds pi.
    EXPECT_NEAR(area, 8.0 + kPi, 1e-9);
}

TEST(Polyline, ExplodesIntoLinesAndArcsOnItsLayer) {
    auto pl = Slot();
    pl->setLayer(L"Frames");
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(pl->explode(pieces), Acad::eOk);
    // The closed slot has as many segments as vertices, and the pieces come in segment order:
    // line, arc, line, arc.
    ASSERT_EQ(pieces.length(), 4);
    auto* line = AcDbLine::cast(static_cast<AcRxObject*>(pieces[0]));
    auto* arc = AcDbArc::cast(static_cast<AcRxObject*>(pieces[1]));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(arc, nullptr);
    ExpectPoint(line->endPoint(), 4, 0);
    ExpectPoint(arc->center(), 4, 1);
    EXPECT_NEAR(arc->radius(), 1.0, 1e-12);
    // The arc must run the same way as the segment it came from; the start and end would trade
    // places if its direction were lost.
    AcGePoint3d start, end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    ExpectPoint(start, 4, 0);
    ExpectPoint(end, 4, 2);
    EXPECT_EQ(arc->layer(), CString("Frames"));
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
}

TEST(Polyline, RefusesBadVerticesAndIndexes) {
    AcDbPolyline pl;
    // An insertion index may be at most the current vertex count, so 1 is out of range while the
    // polyline is empty.
    EXPECT_EQ(pl.addVertexAt(1, {0, 0}), Acad::eInvalidIndex);
    EXPECT_EQ(pl.addVertexAt(0, {NAN, 0}), Acad::eInvalidInput);
    AcGePoint2d p;
    // Both refused insertions must have left the polyline empty, so there is no vertex 0 to read
    // and nothing to measure.
    EXPECT_EQ(pl.getPointAt(0, p), Acad::eInvalidIndex);
    AcDbExtents ext;
    EXPECT_EQ(pl.getGeomExtents(ext), Acad::eInvalidExtents);
}

TEST(Polyline, CurveParametersFollowVerticesAndArcs) {
    const auto pl = Slot();
    double end = 0.0, dist = 0.0;
    ASSERT_EQ(pl->getEndParam(end), Acad::eOk);
    // Whole parameters are vertices and the fraction runs along the segment. On this closed
    // polyline of four segments the end is 4, and 1.5 is halfway round the first arc, at (5,1).
    EXPECT_EQ(end, 4.0);
    AcGePoint3d mid;
    ASSERT_EQ(pl->getPointAtParam(1.5, mid), Acad::eOk);
    ExpectPoint(mid, 5, 1);
    ASSERT_EQ(pl->getDistAtParam(2.0, dist), Acad::eOk);
    // The straight side of length 4 plus a half circle of radius 1, whose length is pi.
    EXPECT_NEAR(dist, 4.0 + kPi, 1e-9);
}

// A transform with the corners of the slot's box expected after it; the untransformed box runs
// from (-1,0) to (5,2).
struct TransformCase {
    const char* name;
    AcGeMatrix3d xform;
    AcGePoint3d min, max;
};

TEST(TransformBy, MovesTurnsAndScalesEveryCurve) {
    AcGeMatrix3d ucs;
    // This system puts x along +y and y along -x with its origin at (10,0), so (x, y) goes to (10
    // - y, x). The slot's box then spans x from 8 to 10 and y from -1 to 5.
    ucs.setCoordSystem({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const TransformCase cases[] = {
        {"translation", AcGeMatrix3d::translation({5, 5, 0}), {4, 5, 0}, {10, 7, 0}},
        {"quarter turn", AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis), {-2, -1, 0}, {0, 5, 0}},
        {"uniform scaling", AcGeMatrix3d::scaling(2.0), {-2, 0, 0}, {10, 4, 0}},
        {"ucs", ucs, {8, -1, 0}, {10, 5, 0}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new slot for each case, since transformBy changes the polyline in place and the cases
        // would otherwise add up.
        auto pl = Slot();
        ASSERT_EQ(pl->transformBy(c.xform), Acad::eOk);
        AcDbExtents ext;
        ASSERT_EQ(pl->getGeomExtents(ext), Acad::eOk);
        ExpectPoint(ext.minPoint(), c.min.x, c.min.y, c.min.z);
        ExpectPoint(ext.maxPoint(), c.max.x, c.max.y, c.max.z);
        // The exploded arc follows the same transform.
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(pl->explode(pieces), Acad::eOk);
        AcDbExtents arcExt;
        static_cast<AcDbEntity*>(pieces[1])->getGeomExtents(arcExt);
        EXPECT_LE(arcExt.maxPoint().x, c.max.x + 1e-9);
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcDbEntity*>(pieces[i]);
    }
}

TEST(TransformBy, NonUniformScalingIsRefusedForArcsOnly) {
    // Doubling x alone would turn a circular arc into an ellipse, which neither an arc nor a bulge
    // can hold. A line has no such limit, and its end (1,1) simply moves to (2,1).
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    auto pl = Slot();
    EXPECT_EQ(pl->transformBy(stretch), Acad::eCannotScaleNonUniformly);
    AcDbArc arc({0, 0, 0}, 1.0, 0.0, kPi);
    EXPECT_EQ(arc.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    AcDbLine line({0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(line.transformBy(stretch), Acad::eOk);
    ExpectPoint(line.endPoint(), 2, 1);
}

TEST(TransformBy, MirrorKeepsTheArcOnItsSide) {
    AcDbArc arc({0, 0, 0}, 1.0, 0.0, kPi / 2); // first quadrant
    AcGeMatrix3d mirror;
    mirror(0, 0) = -1.0; // x -> -x
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    // The mirrored quarter lies in the second quadrant. Keeping start and end in their old order
    // would describe the other three quarters of the circle, and the box would grow to the full
    // circle's.
    AcDbExtents ext;
    arc.getGeomExtents(ext);
    ExpectPoint(ext.minPoint(), -1, 0);
    ExpectPoint(ext.maxPoint(), 0, 1);
}

TEST(Circle, ExtentsAndParameters) {
    AcDbCircle circle({1, 2, 0}, AcGeVector3d::kZAxis, 3.0);
    AcDbExtents ext;
    circle.getGeomExtents(ext);
    ExpectPoint(ext.minPoint(), -2, -1);
    ExpectPoint(ext.maxPoint(), 4, 5);
    AcGePoint3d p;
    circle.getPointAtParam(kPi / 2, p);
    ExpectPoint(p, 1, 5);
    // Parameters on a circle are angles in radians. The point (1,5) lies straight above the centre
    // at distance 3, giving pi/2, while (1,6) is 4 away and so not on the curve.
    double param = 0.0;
    EXPECT_EQ(circle.getParamAtPoint({1, 5, 0}, param), Acad::eOk);
    EXPECT_NEAR(param, kPi / 2, 1e-12);
    EXPECT_EQ(circle.getParamAtPoint({1, 6, 0}, param), Acad::ePointNotOnEntity);
    EXPECT_EQ(circle.setRadius(0.0), Acad::eInvalidInput);
}

// A circle or arc of radius 0, as a drawing may hold it, is its centre: measured there, with every
// curve query answered and no division by its radius; transforms keep it so and turn an arc's
// angles with the rest (a mirror swaps them, as for any arc).
TEST(Circle, RadiusZeroAsReadIsItsCentre) {
    AcDbCircle circle({1, 2, 0}, AcGeVector3d::kZAxis, 3.0);
    // This setter accepts zero, which setRadius refuses, but a negative radius is still turned
    // down.
    EXPECT_EQ(circle.setRadiusAsRead(-1.0), Acad::eInvalidInput);
    ASSERT_EQ(circle.setRadiusAsRead(0.0), Acad::eOk);
    AcDbArc arc({5, 5, 0}, 1.0, kPi / 6, kPi / 2);
    ASSERT_EQ(arc.setRadiusAsRead(0.0), Acad::eOk);
    for (AcDbCurve* curve : {static_cast<AcDbCurve*>(&circle), static_cast<AcDbCurve*>(&arc)}) {
        SCOPED_TRACE(curve->isA() == AcDbCircle::desc() ? "circle" : "arc");
        const AcGePoint3d centre =
            curve->isA() == AcDbCircle::desc() ? AcGePoint3d(1, 2, 0) : AcGePoint3d(5, 5, 0);
        AcDbExtents ext;
        ASSERT_EQ(curve->getGeomExtents(ext), Acad::eOk);
        ExpectPoint(ext.minPoint(), centre.x, centre.y);
        ExpectPoint(ext.maxPoint(), centre.x, centre.y);
        // The results start at -1 so that a zero read afterwards must have been written by the
        // call.
        double area = -1.0, dist = -1.0, param = -1.0, end = 0.0;
        EXPECT_EQ(curve->getArea(area), Acad::eOk);
        EXPECT_EQ(area, 0.0);
        ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
        EXPECT_EQ(curve->getDistAtParam(end, dist), Acad::eOk);
        EXPECT_EQ(dist, 0.0);
        EXPECT_EQ(curve->getParamAtPoint(centre, param), Acad::eOk);
        AcGePoint3d p;
        EXPECT_EQ(curve->getPointAtParam(end, p), Acad::eOk);
        ExpectPoint(p, centre.x, centre.y);
        std::vector<AcGePoint3d> samples;
        curve->samplePoints(samples);
        for (const AcGePoint3d& sample : samples)
            ExpectPoint(sample, centre.x, centre.y);
    }
    AcGeMatrix3d turn;
    turn.setToRotation(kPi / 2, AcGeVector3d::kZAxis);
    // The rightmost factor acts first: the turn takes (5,5) to (-5,5) and the scaling takes that
    // to (-10,10). The angles of 30 and 90 degrees become 120 and 180.
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::scaling(2.0) * turn), Acad::eOk);
    EXPECT_EQ(arc.radius(), 0.0);
    ExpectPoint(arc.center(), -10, 10);
    EXPECT_NEAR(arc.startAngle(), kPi / 6 + kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
    AcGeMatrix3d mirror;
    // Flipping y sends 120 degrees to 240 and leaves 180 where it is. Arcs run counterclockwise,
    // so the old end becomes the new start and the arc now goes from 180 to 240.
    mirror.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, -AcGeVector3d::kYAxis,
                          AcGeVector3d::kZAxis);
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    EXPECT_EQ(arc.radius(), 0.0);
    EXPECT_NEAR(arc.startAngle(), kPi, 1e-12);
    EXPECT_NEAR(arc.endAngle(), 2 * kPi - (kPi / 6 + kPi / 2), 1e-12);
}

} // namespace
