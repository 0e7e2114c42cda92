// The boxes of the strokes of what a block's entities draw inside a window: a curve that draws only
// its line (a polyline, a circle, a tilted circle, an arc, an ellipse) and a reference to a block
// of lines give boxes none of which meets a window inside them, where nothing is drawn; a polyline
// with width, an area that fills, a reference with an attribute and a curve of more strokes than
// may be looked at keep their boxes.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/drawn_reach.h"
#include "host/db/drawn_strokes.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"

#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

// The square (0, 0)-(10, 10) as one closed polyline.
AcDbPolyline* Square() {
    auto* square = new AcDbPolyline();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        square->addVertexAt(square->numVerts(), AcGePoint2d(x, y));
    square->setClosed(true);
    return square;
}

// A reference at (0, 0) to a block of the square's four sides, with an attribute when asked.
AcDbBlockReference* Sides(AcDbDatabase& db, bool attribute) {
    const AcDbObjectId sides = AddBlock(db, attribute ? L"SIDES_A" : L"SIDES");
    for (const auto& [a, b] : {std::pair{AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)},
                               {AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)},
                               {AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0)},
                               {AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0)}})
        Append(sides, new AcDbLine(a, b));
    auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), sides);
    if (attribute) {
        EXPECT_EQ(reference->appendAttribute(new AcDbAttribute(AcGePoint3d(20, 20, 0), L"A", L"TAG")),
                  Acad::eOk);
    }
    return reference;
}

// A block's one entity, a window where it draws nothing, how many boxes may be looked at, and
// whether the entity keeps its box.
struct Case {
    const char* name;
    std::function<AcDbEntity*(AcDbDatabase&)> make;
    AcDbExtents window;
    std::size_t budget;
    bool keepsBox;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

AcDbExtents Box(double x0, double y0, double x1, double y1) {
    return AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

bool Meets(const AcDbExtents& a, const AcDbExtents& b) {
    return a.minPoint().x <= b.maxPoint().x && b.minPoint().x <= a.maxPoint().x &&
           a.minPoint().y <= b.maxPoint().y && b.minPoint().y <= a.maxPoint().y;
}

class DrawnStrokesTest : public ::testing::TestWithParam<Case> {};

TEST_P(DrawnStrokesTest, MissAWindowWhereNothingIsDrawnUnlessTheEntityKeepsItsBox) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = AddBlock(db, L"ONE");
    Append(block, GetParam().make(db));
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    std::vector<host::ReachBox> found;
    const bool counted =
        record->spatialIndex().reachBoxes(GetParam().window, &host::DrawnOverhang, 10, found);
    record->close();
    ASSERT_TRUE(counted);
    ASSERT_EQ(found.size(), 1u);
    std::vector<AcDbExtents> boxes;
    host::DrawnStrokes(GetParam().budget, 1).add(found.front(), GetParam().window, boxes);
    if (GetParam().keepsBox) {
        EXPECT_EQ(boxes, std::vector<AcDbExtents>{found.front().box});
        return;
    }
    for (const AcDbExtents& box : boxes)
        EXPECT_FALSE(Meets(box, GetParam().window)) << box.minPoint().x << ", " << box.minPoint().y << " - "
                                                    << box.maxPoint().x << ", " << box.maxPoint().y;
}

INSTANTIATE_TEST_SUITE_P(
    Entities, DrawnStrokesTest,
    ::testing::Values(
        Case{"ClosedPolyline", [](AcDbDatabase&) { return Square(); }, Box(3, 3, 7, 7), 1000, false},
        Case{"Circle",
             [](AcDbDatabase&) { return new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 5); },
             Box(2, 2, 8, 8), 1000, false},
        // Seen from above, an ellipse 5 across and 4 high.
        Case{"TiltedCircle",
             [](AcDbDatabase&) { return new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0.6, 0.8), 5); },
             Box(3, 4, 7, 6), 1000, false},
        // A quarter arc about the origin: its box holds the window.
        Case{"Arc",
             [](AcDbDatabase&) { return new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, std::numbers::pi / 2); },
             Box(0.5, 0.5, 2.5, 2.5), 1000, false},
        Case{"TurnedEllipse",
             [](AcDbDatabase&) {
                 return new AcDbEllipse(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis,
                                        AcGeVector3d(4.33, 2.5, 0), 0.4);
             },
             Box(4, 4, 6, 6), 1000, false},
        Case{"ReferenceToABlockOfLines", [](AcDbDatabase& db) { return Sides(db, false); }, Box(3, 3, 7, 7),
             1000, false},
        Case{"ReferenceWithAnAttribute", [](AcDbDatabase& db) { return Sides(db, true); }, Box(3, 3, 7, 7),
             1000, true},
        Case{"PolylineWithWidth",
             [](AcDbDatabase&) {
                 AcDbPolyline* square = Square();
                 EXPECT_EQ(square->setConstantWidth(0.5), Acad::eOk);
                 return square;
             },
             Box(3, 3, 7, 7), 1000, true},
        Case{"FilledArea",
             [](AcDbDatabase&) {
                 return new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                                      AcGePoint3d(10, 10, 0));
             },
             Box(3, 3, 7, 7), 1000, true},
        Case{"CircleOfMoreStrokesThanMayBeLookedAt",
             [](AcDbDatabase&) { return new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 5); },
             Box(2, 2, 8, 8), 3, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
