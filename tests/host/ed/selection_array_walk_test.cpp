// Picks and crossings of block arrays made to defeat the walk's narrowing, each answered in a few
// visits: copies 1e308 apart (the first is picked where it stands), 32,767 x 32,767 short lines in
// a tilted plane, a line beside an entity without extents, copies of a square (of four lines, one
// closed polyline, an old-style polyline or a reference to a block of its sides) or of a circle
// overlapping a window inside it where nothing is drawn, and a tree of 10^8 hidden lines.
#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

class SelectionArrayWalkTest : public DrawingTest {
protected:
    List Select(const char* mode, const AcGePoint3d& a, const AcGePoint3d& b) {
        ads_name ss;
        const double p1[3] = {a.x, a.y, a.z};
        const double p2[3] = {b.x, b.y, b.z};
        if (acedSSGet(CString(mode), p1, p2, nullptr, ss) != RTNORM)
            return {"<none>"};
        List found = Names(ss);
        acedSSFree(ss);
        return found;
    }
    List Picked(const char* point) {
        List found;
        for (const AcDbObjectId& id : PickedBy(CString(point)))
            found.push_back(names[id]);
        return found;
    }
    AcDbObjectId Block(const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
        AcAxDocLock lock(db);
        const AcDbObjectId block = dxf_test::AddBlock(*db, name);
        for (AcDbEntity* entity : entities)
            dxf_test::Append(block, entity);
        return block;
    }
    void Look(double x, double y, double height) {
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(x, y);
        view.height = height;
    }
};

AcDbLine* Segment(double x0, double y0, double x1, double y1, const wchar_t* layer = L"0") {
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
    EXPECT_EQ(line->setLayer(layer), Acad::eOk);
    return line;
}

AcDbMInsertBlock* Array(const AcGePoint3d& at, AcDbObjectId block, double spacing,
                        const AcGeVector3d& normal = AcGeVector3d::kZAxis) {
    auto* array = new AcDbMInsertBlock(at, block, 32767, 32767, spacing, spacing);
    EXPECT_EQ(array->setNormal(normal), Acad::eOk);
    return array;
}

// Copies 1e308 apart, one way and the other: the first copy is picked and crossed where it stands;
// beside it nothing is.
TEST_F(SelectionArrayWalkTest, TheFirstOfCopiesTheLargestSpacingApartIsPicked) {
    const AcDbObjectId cell = Block(L"CELL", {Segment(0, 0, 1, 1)});
    Add("forward", Array(AcGePoint3d(10, 10, 0), cell, 1e308));
    Add("backward", Array(AcGePoint3d(30, 10, 0), cell, -1e308));
    Look(20, 10, 40);
    EXPECT_EQ(Picked("10.5,10.5"), List{"forward"});
    EXPECT_EQ(Picked("30.5,30.5"), List{});
    EXPECT_EQ(Picked("30.5,10.5"), List{"backward"});
    EXPECT_EQ(Select("C", {10.4, 10.4, 0}, {10.6, 10.6, 0}), List{"forward"});
    EXPECT_EQ(Select("C", {10.6, 10.2, 0}, {10.9, 10.4, 0}), List{"<none>"});
}

// Each drawing is answered in a few visits (a walk of every copy would take many minutes).
TEST_F(SelectionArrayWalkTest, ArraysMadeToDefeatNarrowingArePickedAndCrossedAtOnce) {
    AddLayer("OFF", true, false);
    // Short lines in the plane of extrusion (0, 0.6, 0.8), whose x is the world's -x and y
    // (0, -0.8, 0.6): copy (c, r) draws from (-0.002 c, -0.0016 r) to 0.0005 left of it.
    Add("tilted", Array(AcGePoint3d(0, 0, 0),
                        Block(L"DASH", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.0005, 0, 0))}),
                        0.002, AcGeVector3d(0, 0.6, 0.8)));
    // A line and an entity without extents, copies a unit apart from (100, 0) to (32866, 32766).
    Add("xlined",
        Array(AcGePoint3d(100, 0, 0), Block(L"XLINED", {Segment(0, 0, 0.4, 0.4), new AcDbProxyEntity()}), 1));
    // A square 1000 on a side from (-3000, 100), copies a thousandth apart.
    Add("squares", Array(AcGePoint3d(-3000, 100, 0),
                         Block(L"SQ", {Segment(0, 0, 1000, 0), Segment(1000, 0, 1000, 1000),
                                       Segment(1000, 1000, 0, 1000), Segment(0, 1000, 0, 0)}),
                         0.001));
    // Ten references ten wide, eight deep, over a line on a layer that is off, at (-500, 500).
    AcDbObjectId inner = Block(L"LEAF", {Segment(0, 0, 1, 1, L"OFF")});
    for (int level = 1; level < 8; ++level) {
        std::vector<AcDbEntity*> references;
        for (int k = 0; k < 10; ++k)
            references.push_back(new AcDbBlockReference(AcGePoint3d(k * 0.1, 0, 0), inner));
        inner = Block((L"LEVEL" + std::to_wstring(level)).c_str(), references);
    }
    Add("tree", new AcDbBlockReference(AcGePoint3d(-500, 500, 0), inner));

    Look(0, 0, 0.02);
    EXPECT_EQ(Picked("-0.0042,-0.0032"), List{"tilted"});
    EXPECT_EQ(Picked("-0.0050,-0.0040"), List{});
    Look(110, 10, 20);
    EXPECT_EQ(Select("C", {110.1, 10.2, 0}, {110.3, 10.25, 0}), List{"xlined"});
    EXPECT_EQ(Select("C", {110.1, 10.3, 0}, {110.2, 10.4, 0}), List{"<none>"});
    Look(-2500, 600, 400);
    EXPECT_EQ(Select("C", {-2600, 500, 0}, {-2400, 700, 0}), List{"<none>"});
    EXPECT_EQ(Picked("-2500,600"), List{});
    Look(-2000, 600, 400);
    EXPECT_EQ(Select("C", {-2001, 500, 0}, {-1999, 501, 0}), List{"squares"});
    Look(-500, 500, 10);
    EXPECT_EQ(Select("C", {-501, 499, 0}, {-498, 502, 0}), List{"<none>"});
    EXPECT_EQ(Picked("-499.5,500.5"), List{});
}

// A block 1000 across drawing only its outline, made by the test's Block(name, entities).
struct Outline {
    const char* name;
    std::function<std::vector<AcDbEntity*>(
        const std::function<AcDbObjectId(const wchar_t*, const std::vector<AcDbEntity*>&)>& block)>
        entities;
};

void PrintTo(const Outline& outline, std::ostream* out) {
    *out << outline.name;
}

class OutlineArrayWalkTest : public SelectionArrayWalkTest, public ::testing::WithParamInterface<Outline> {};

// 32,767 x 32,767 copies a thousandth apart from (-3000, 100) of a square 1000 on a side, or of the
// circle through its sides: a pick or a crossing inside them, where nothing is drawn, finds
// nothing; one on their right side, beside the first row, finds the array. Each is answered at
// once.
TEST_P(OutlineArrayWalkTest, IsFoundOnItsLineAndNotInside) {
    const auto block = [this](const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
        return Block(name, entities);
    };
    Add("outlines", Array(AcGePoint3d(-3000, 100, 0), Block(L"OUTLINE", GetParam().entities(block)), 0.001));
    Look(-2500, 600, 400);
    EXPECT_EQ(Select("C", {-2600, 500, 0}, {-2400, 700, 0}), List{"<none>"});
    EXPECT_EQ(Picked("-2500,600"), List{});
    Look(-2000, 600, 20);
    EXPECT_EQ(Select("C", {-2001, 599, 0}, {-1999, 601, 0}), List{"outlines"});
    EXPECT_EQ(Picked("-2000,600"), List{"outlines"});
}

AcGePoint3dArray SquareCorners() {
    AcGePoint3dArray corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
        corners.append(AcGePoint3d(x, y, 0));
    return corners;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineArrayWalkTest,
    ::testing::Values(Outline{"Polyline",
                              [](const auto&) {
                                  auto* square = new AcDbPolyline();
                                  for (const AcGePoint3d& p : SquareCorners())
                                      square->addVertexAt(square->numVerts(), AcGePoint2d(p.x, p.y));
                                  square->setClosed(true);
                                  return std::vector<AcDbEntity*>{square};
                              }},
                      Outline{"OldPolyline",
                              [](const auto&) {
                                  return std::vector<AcDbEntity*>{
                                      new AcDb2dPolyline(AcDb::k2dSimplePoly, SquareCorners(), 0, true)};
                              }},
                      Outline{"NestedSides",
                              [](const auto& block) {
                                  const AcDbObjectId sides =
                                      block(L"SIDES", {Segment(0, 0, 1000, 0), Segment(1000, 0, 1000, 1000),
                                                       Segment(1000, 1000, 0, 1000), Segment(0, 1000, 0, 0)});
                                  return std::vector<AcDbEntity*>{
                                      new AcDbBlockReference(AcGePoint3d(0, 0, 0), sides)};
                              }},
                      Outline{"Circle",
                              [](const auto&) {
                                  return std::vector<AcDbEntity*>{
                                      new AcDbCircle(AcGePoint3d(500, 500, 0), AcGeVector3d::kZAxis, 500)};
                              }}),
    [](const ::testing::TestParamInfo<Outline>& info) { return std::string(info.param.name); });

} // namespace
