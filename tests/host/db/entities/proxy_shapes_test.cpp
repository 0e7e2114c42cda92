#include "host/db/entities/circle.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/proxy_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

using Shape = AcDbProxyEntity::GraphicsShape;
constexpr double kPi = std::numbers::pi;

Shape Arc(double sweep) {
    Shape arc;
    arc.kind = Shape::Kind::kArc;
    arc.center = {10, 0, 0};
    arc.radius = 2;
    arc.sweep = sweep;
    return arc;
}

// The arc's end points, in the order the entity made from it runs.
std::pair<AcGePoint3d, AcGePoint3d> Ends(const Shape& shape) {
    std::unique_ptr<AcDbEntity> entity(shape.makeEntity());
    auto* arc = AcDbArc::cast(entity.get());
    EXPECT_NE(arc, nullptr);
    AcGePoint3d start, end;
    if (arc != nullptr) {
        arc->getStartPoint(start);
        arc->getEndPoint(end);
    }
    return {start, end};
}

TEST(ProxyShapes, ArcsKeepTheirPointsUnderMirrorsAndNegativeSweeps) {
    // A quarter arc from (12, 0) to (10, 2); mirrored in the y axis it runs from (-10, 2) to (-12, 0).
    Shape mirrored = Arc(kPi / 2);
    AcGeMatrix3d mirror;
    mirror(0, 0) = -1;
    ASSERT_EQ(mirrored.transformBy(mirror), Acad::eOk);
    const auto [start, end] = Ends(mirrored);
    EXPECT_TRUE(start.isEqualTo({-10, 2, 0})) << start.x << "," << start.y;
    EXPECT_TRUE(end.isEqualTo({-12, 0, 0})) << end.x << "," << end.y;

    // A clockwise sweep covers the same points as the counterclockwise one from its end.
    const auto [cwStart, cwEnd] = Ends(Arc(-kPi / 2));
    EXPECT_TRUE(cwStart.isEqualTo({10, -2, 0}));
    EXPECT_TRUE(cwEnd.isEqualTo({12, 0, 0}));

    std::unique_ptr<AcDbEntity> full(Arc(2 * kPi).makeEntity());
    EXPECT_EQ(full->isA(), AcDbCircle::desc());
}

TEST(ProxyShapes, DegenerateShapesAreDroppedAndPolygonsClose) {
    Shape lonePoint;
    lonePoint.points = {{0, 0, 0}};
    Shape flatCircle;
    flatCircle.kind = Shape::Kind::kCircle;
    flatCircle.center = {1, 1, 0};
    Shape noSweep = Arc(0);
    Shape triangle;
    triangle.kind = Shape::Kind::kPolygon;
    triangle.points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};

    AcDbProxyEntity proxy;
    ASSERT_EQ(proxy.setGraphicsShapes({lonePoint, flatCircle, noSweep, triangle}), Acad::eOk);
    ASSERT_EQ(proxy.graphicsShapes().size(), 1u);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(proxy.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[0]));
    auto* polyline = AcDb3dPolyline::cast(piece.get());
    ASSERT_NE(polyline, nullptr);
    EXPECT_TRUE(polyline->isClosed());
    AcDbExtents box;
    ASSERT_EQ(proxy.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.maxPoint().isEqualTo({4, 3, 0}));

    // A non-uniform scaling stretches point runs but cannot keep a circle round.
    Shape circle = flatCircle;
    circle.radius = 1;
    ASSERT_EQ(proxy.setGraphicsShapes({triangle, circle}), Acad::eOk);
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2;
    EXPECT_EQ(proxy.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    EXPECT_TRUE(proxy.graphicsShapes()[0].points[1].isEqualTo({4, 0, 0})); // left as it was
}

} // namespace
