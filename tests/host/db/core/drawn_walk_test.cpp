// The shared walk of what entities draw, seen through a client that keeps the segments it is handed
// in world coordinates (arcs as chords, as the view draws them): a walk with a window hands over
// every segment that a walk without one hands over inside the window (its narrowing drops
// nothing), and drawings made to defeat the narrowing (a flat block in a tilted plane, an entity
// without extents beside a line, copies of a square of lines, of a closed polyline, of a circle or
// of a reference to a rectangle overlapping a window inside them, a tree of hidden lines, spacing
// near the largest double) are walked in a few visits; a work bound ends a walk and says so; what
// a block shows is kept until its layers or its entities change.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/drawn_walk.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/line.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/spline.h"
#include "host/db/geometry_recorder.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"

#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;
using Segment = std::array<double, 6>;

// Keeps what an entity draws as segments, placed by `toWorld`: its lines as they are, its circles
// and arcs as chords, 64 a turn from their start, as the view draws them.
class ChordRecorder : public host::GeometryRecorder {
public:
    ChordRecorder(std::vector<Segment>& segments, const AcGeMatrix3d& toWorld)
        : mSegments(segments), mToWorld(toWorld) {}
    ChordRecorder(const ChordRecorder&) = delete;

    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        for (Adesk::UInt32 i = 1; i < count; ++i)
            add(points[i - 1], points[i]);
        return true;
    }
    Adesk::Boolean polygon(Adesk::UInt32 count, const AcGePoint3d* points) override {
        polyline(count, points, nullptr, 0);
        add(points[count - 1], points[0]);
        return true;
    }
    Adesk::Boolean circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override {
        return circularArc(center, radius, normal, normal.perpVector(), 2 * std::numbers::pi, kAcGiArcSimple);
    }
    Adesk::Boolean circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                               const AcGeVector3d& start, double sweep, AcGiArcType) override {
        const int chords =
            std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2 * std::numbers::pi) * 64)));
        AcGePoint3d last = center + start.normal() * radius;
        for (int i = 1; i <= chords; ++i) {
            AcGeVector3d v = start.normal() * radius;
            v.rotateBy(sweep * i / chords, normal);
            add(last, center + v);
            last = center + v;
        }
        return true;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) override {
        return true;
    }

private:
    void add(const AcGePoint3d& from, const AcGePoint3d& to) {
        const AcGePoint3d a = mToWorld * from, b = mToWorld * to;
        mSegments.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
    }

    std::vector<Segment>& mSegments;
    const AcGeMatrix3d& mToWorld;
};

// Keeps the segments of what it is handed, in world coordinates, and counts the entities asked
// about; a layer shows when it is on and thawed, layer "0" standing for the reference's layer as
// the view has it.
class LineWalk : public host::DrawnWalk {
public:
    // `cull` clear: the window only picks the lines kept in it, the walk has none.
    LineWalk(AcDbDatabase& db, std::optional<AcDbExtents> window, bool cull = true)
        : mDb(db), mWindow(window), mCull(cull) {
        mLevels.push_back(Level{});
    }

    void walkModel() { WalkBlock(mDb.modelSpaceId()); }

    std::vector<Segment> lines;
    std::uint64_t asks = 0;

    // The segments that meet the window (x and y), in order.
    std::vector<Segment> linesInWindow() const {
        std::vector<Segment> inside;
        for (const Segment& s : lines)
            if (meetsWindow(s))
                inside.push_back(s);
        std::sort(inside.begin(), inside.end());
        return inside;
    }

protected:
    bool Stopped() override { return false; }

    bool Shows(const AcDbEntity& entity) override {
        ++asks;
        if (entity.visibility() != AcDb::kVisible)
            return false;
        AcDbObjectId layer = entity.layerId();
        if (!mLevels.back().insertLayer.isNull() && (layer.isNull() || layer == mDb.layerZero()))
            layer = mLevels.back().insertLayer;
        AcDbLayerTableRecord* record = nullptr;
        if (acdbOpenObject(record, layer, AcDb::kForRead) != Acad::eOk)
            return true;
        const bool shown = !record->isOff() && !record->isFrozen();
        record->close();
        return shown;
    }

    void Draw(AcDbEntity& entity) override {
        ChordRecorder recorder(lines, mLevels.back().toWorld);
        DrawCounted(entity, recorder);
    }

    void EnterReference(const AcDbEntity& owner) override {
        Level inner = mLevels.back();
        const AcDbObjectId layer = owner.layerId();
        if (inner.insertLayer.isNull() || !(layer.isNull() || layer == mDb.layerZero()))
            inner.insertLayer = layer;
        mLevels.push_back(inner);
    }
    void PlaceCopy(const AcGeMatrix3d& blockToOuter) override {
        mLevels.back().toWorld = mLevels[mLevels.size() - 2].toWorld * blockToOuter;
    }
    void LeaveReference() override { mLevels.pop_back(); }
    void DrawAttribute(AcDbAttribute&, const AcDbBlockReference&) override {}
    void TooDeep(const AcDbEntity&) override {}
    std::optional<AcDbExtents> Window() override {
        return mWindow && mCull ? host::PreimageBox(*mWindow, mLevels.back().toWorld) : std::nullopt;
    }

private:
    struct Level {
        AcGeMatrix3d toWorld;
        AcDbObjectId insertLayer;
    };

    bool meetsWindow(const Segment& s) const {
        const double x0 = mWindow->minPoint().x, y0 = mWindow->minPoint().y;
        const double x1 = mWindow->maxPoint().x, y1 = mWindow->maxPoint().y;
        // Clipped against the window's four sides, one after the other.
        double t0 = 0, t1 = 1;
        const double dx = s[3] - s[0], dy = s[4] - s[1];
        for (const auto& [p, q] : {std::pair{-dx, s[0] - x0}, std::pair{dx, x1 - s[0]},
                                   std::pair{-dy, s[1] - y0}, std::pair{dy, y1 - s[1]}}) {
            if (p == 0) {
                if (q < 0)
                    return false;
                continue;
            }
            const double t = q / p;
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        return t0 <= t1;
    }

    AcDbDatabase& mDb;
    std::optional<AcDbExtents> mWindow;
    bool mCull;
    std::vector<Level> mLevels;
};

AcDbExtents Box(double x0, double y0, double x1, double y1) {
    return AcDbExtents(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

AcDbObjectId AddLayer(AcDbDatabase& db, const wchar_t* name, bool off) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsOff(off);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
}

void SetLayerOff(AcDbObjectId layer, bool off) {
    AcDbLayerTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, layer, AcDb::kForWrite), Acad::eOk);
    record->setIsOff(off);
    record->close();
}

AcDbLine* Line(double x0, double y0, double x1, double y1, double z = 0, const wchar_t* layer = nullptr) {
    auto* line = new AcDbLine(AcGePoint3d(x0, y0, z), AcGePoint3d(x1, y1, z));
    if (layer != nullptr) {
        EXPECT_EQ(line->setLayer(layer), Acad::eOk);
    }
    return line;
}

AcDbObjectId AddToModel(AcDbDatabase& db, AcDbEntity* entity) {
    return Append(db.modelSpaceId(), entity);
}

// A block of the four sides of a square `side` long, its corner at the origin.
AcDbObjectId Square(AcDbDatabase& db, const wchar_t* name, double side) {
    const AcDbObjectId block = AddBlock(db, name);
    Append(block, Line(0, 0, side, 0));
    Append(block, Line(side, 0, side, side));
    Append(block, Line(side, side, 0, side));
    Append(block, Line(0, side, 0, 0));
    return block;
}

// A block of the same square as one closed polyline (its corners, when `rounding` is given, cut
// back by that part of half a side and rounded by quarter arcs), as an old-style polyline, as a
// reference to a block of four lines standing at (side, side) in its own coordinates; a block of a
// circle through the square's sides.
AcDbObjectId PolylineSquare(AcDbDatabase& db, const wchar_t* name, double side, double rounding = 0) {
    const AcDbObjectId block = AddBlock(db, name);
    auto* square = new AcDbPolyline();
    const double cut = rounding * side / 2;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}}) {
        if (cut == 0) {
            square->addVertexAt(square->numVerts(), AcGePoint2d(x, y));
            continue;
        }
        // Each corner cut back along both sides and rounded by a quarter arc.
        const double dx = x == 0 ? cut : -cut, dy = y == 0 ? cut : -cut;
        const bool xFirst = (x == 0) != (y == 0);
        const AcGePoint2d in = xFirst ? AcGePoint2d(x + dx, y) : AcGePoint2d(x, y + dy);
        const AcGePoint2d out = xFirst ? AcGePoint2d(x, y + dy) : AcGePoint2d(x + dx, y);
        square->addVertexAt(square->numVerts(), in, std::tan(std::numbers::pi / 8));
        square->addVertexAt(square->numVerts(), out);
    }
    square->setClosed(true);
    Append(block, square);
    return block;
}
AcDbObjectId OldPolylineSquare(AcDbDatabase& db, const wchar_t* name, double side) {
    const AcDbObjectId block = AddBlock(db, name);
    AcGePoint3dArray corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
        corners.append(AcGePoint3d(x, y, 0));
    Append(block, new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 0, true));
    return block;
}
AcDbObjectId NestedSquare(AcDbDatabase& db, const wchar_t* name, double side) {
    const AcDbObjectId block = AddBlock(db, name);
    const AcDbObjectId inner = AddBlock(db, (std::wstring(name) + L"_SIDES").c_str());
    Append(inner, Line(side, side, 2 * side, side));
    Append(inner, Line(2 * side, side, 2 * side, 2 * side));
    Append(inner, Line(2 * side, 2 * side, side, 2 * side));
    Append(inner, Line(side, 2 * side, side, side));
    Append(block, new AcDbBlockReference(AcGePoint3d(-side, -side, 0), inner));
    return block;
}
AcDbObjectId RoundSquare(AcDbDatabase& db, const wchar_t* name, double side) {
    const AcDbObjectId block = AddBlock(db, name);
    Append(block, new AcDbCircle(AcGePoint3d(side / 2, side / 2, 0), AcGeVector3d::kZAxis, side / 2));
    return block;
}

// A block holding a dimension that draws `drawn` placed at `at` (its lines are the block's).
AcDbObjectId DimensionOf(AcDbDatabase& db, const wchar_t* name, AcDbObjectId drawn, const AcGePoint3d& at) {
    const AcDbObjectId block = AddBlock(db, name);
    auto* dimension = new AcDbDimension();
    EXPECT_EQ(dimension->setDimBlockId(drawn), Acad::eOk);
    EXPECT_EQ(dimension->setDimBlockPosition(at), Acad::eOk);
    Append(block, dimension);
    return block;
}

AcDbMInsertBlock* Array(const AcGePoint3d& at, AcDbObjectId block, int columns, int rows, double spacing,
                        const AcGeVector3d& normal = AcGeVector3d::kZAxis, double rotation = 0) {
    auto* array = new AcDbMInsertBlock(at, block, static_cast<Adesk::UInt16>(columns),
                                       static_cast<Adesk::UInt16>(rows), spacing, spacing);
    EXPECT_EQ(array->setNormal(normal), Acad::eOk);
    EXPECT_EQ(array->setRotation(rotation), Acad::eOk);
    return array;
}

const AcGeVector3d kTilted(0, 0.6, 0.8);

// A block of short lines in the plane z = 2 of its coordinates, and a block of a line and an
// entity without extents (what a drawing's XLINE is read as).
AcDbObjectId FlatLines(AcDbDatabase& db) {
    const AcDbObjectId block = AddBlock(db, L"FLAT");
    Append(block, Line(0, 0, 0.3, 0.1, 2));
    Append(block, Line(0.2, 0.3, 0.25, 0.35, 2));
    return block;
}
AcDbObjectId LineAndUnbounded(AcDbDatabase& db) {
    const AcDbObjectId block = AddBlock(db, L"XLINED");
    Append(block, Line(0, 0, 0.4, 0.4));
    Append(block, new AcDbProxyEntity());
    return block;
}

// A drawing, a window of it, and whether some line lies in the window.
struct Drawing {
    const char* name;
    std::function<void(AcDbDatabase&)> make;
    AcDbExtents window;
    bool draws = true;
};

void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << drawing.name;
}

class NarrowedWalkTest : public ::testing::TestWithParam<Drawing> {};

// The windowed walk hands over the same lines in the window as the walk of everything, some of
// them, and visits fewer than half the entities and copies.
TEST_P(NarrowedWalkTest, DropsNothingThatReachesTheWindow) {
    AcDbDatabase db(true, true);
    GetParam().make(db);
    LineWalk culled(db, GetParam().window);
    culled.walkModel();
    LineWalk everything(db, GetParam().window, false);
    everything.walkModel();
    EXPECT_EQ(culled.linesInWindow(), everything.linesInWindow());
    EXPECT_FALSE(culled.linesInWindow().empty() && GetParam().draws);
    EXPECT_LT(culled.Visited(), everything.Visited() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, NarrowedWalkTest,
    ::testing::Values(
        Drawing{"FlatBlockInATiltedArray",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({1, 2, 3}, FlatLines(db), 60, 50, 0.5, kTilted));
                },
                Box(-14, -8, -8, -2)},
        Drawing{"FlatBlockInATiltedTurnedReference",
                [](AcDbDatabase& db) {
                    const AcDbObjectId holder = AddBlock(db, L"HOLDER");
                    Append(holder, Array({0, 0, 2}, FlatLines(db), 40, 40, 0.5));
                    AddToModel(db, Array({1, 2, 3}, holder, 1, 1, 0, kTilted, 0.7));
                },
                Box(-6, 3, 0, 9)},
        Drawing{"LineBesideAnEntityWithoutExtents",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, LineAndUnbounded(db), 80, 80, 1));
                },
                Box(20.2, 30.1, 25.3, 33.2)},
        Drawing{"CopiesOverlappingAWindowInsideThem",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, Square(db, L"SQ", 10), 60, 60, 0.01));
                },
                Box(3, 3, 7, 7), false},
        Drawing{"CopiesOverlappingAWindowOnTheirSide",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, Square(db, L"SQ", 10), 60, 60, 0.01));
                },
                Box(9.9, 3, 10.2, 3.5)},
        Drawing{"TurnedCopiesOverlappingAWindow",
                [](AcDbDatabase& db) {
                    AddToModel(
                        db, Array({0, 0, 0}, Square(db, L"SQ", 10), 60, 60, 0.03, AcGeVector3d::kZAxis, 0.4));
                },
                Box(-2, 5, 1, 9)},
        Drawing{"PolylinesOverlappingAWindowInsideThem",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 10), 60, 60, 0.01));
                },
                Box(3, 3, 7, 7), false},
        Drawing{"PolylinesOverlappingAWindowOnTheirSide",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 10), 60, 60, 0.01));
                },
                Box(9.9, 3, 10.2, 3.5)},
        // Drawn in 76 segments, more than a row has copies: the polyline's box narrows the row.
        Drawing{"TurnedRoundedPolylinesOverlappingAWindowAtTheirCorner",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 10, 0.2), 40, 40, 0.03,
                                         AcGeVector3d::kZAxis, 0.3));
                },
                Box(7.4, 12.2, 7.8, 12.5)},
        Drawing{"OldPolylinesOverlappingAWindowOnTheirSide",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, OldPolylineSquare(db, L"OLD", 10), 60, 60, 0.01));
                },
                Box(3, 9.9, 3.5, 10.2)},
        Drawing{"NestedSquaresOverlappingAWindowOnTheirSide",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, NestedSquare(db, L"NEST", 10), 60, 60, 0.01,
                                         AcGeVector3d::kZAxis, 0.2));
                },
                Box(-0.45, 3.2, -0.44, 3.25)},
        Drawing{"DimensionsOfSquaresOverlappingAWindowOnTheirSide",
                [](AcDbDatabase& db) {
                    AddToModel(db,
                               Array({0, 0, 0}, DimensionOf(db, L"DIM", Square(db, L"SQ", 10), {-1, -1, 0}),
                                     60, 60, 0.01));
                },
                Box(8.9, 3, 9.2, 3.5)},
        Drawing{"CirclesOverlappingAWindowInsideThem",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, RoundSquare(db, L"O", 10), 60, 60, 0.01));
                },
                Box(3.5, 3.5, 6.5, 6.5), false},
        // Short upright lines half a unit apart: the copies in columns 5 and 10 lie on the
        // window's sides, those of row 20 end on its bottom, and are drawn as those inside it.
        Drawing{"CopiesWhoseBoxesOnlyTouchTheWindowsEdges",
                [](AcDbDatabase& db) {
                    const AcDbObjectId tick = AddBlock(db, L"TICK");
                    Append(tick, Line(0, 0, 0, 0.25));
                    AddToModel(db, Array({0, 0, 0}, tick, 100, 100, 0.5));
                },
                Box(2.5, 10.25, 5, 12)},
        // The view's chord from the circle's rightmost point (10, 5) passes through
        // the window; the circle itself does not reach it.
        Drawing{"CirclesWhoseChordsAloneCrossAWindow",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, RoundSquare(db, L"O", 10), 60, 60, 0.01));
                },
                Box(9.985, 5.24, 9.99, 5.25)}),
    [](const ::testing::TestParamInfo<Drawing>& info) { return std::string(info.param.name); });

// Full-size drawings made to defeat the narrowing, and how many visits (entities, copies and
// rows) the windowed walk may make at most; each hands over the lines it should.
struct Hostile {
    const char* name;
    std::function<void(AcDbDatabase&)> make;
    AcDbExtents window;
    std::uint64_t maxVisits;
    std::size_t linesInWindow;
};

void PrintTo(const Hostile& drawing, std::ostream* out) {
    *out << drawing.name;
}

class HostileWalkTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileWalkTest, EndsInAFewVisits) {
    AcDbDatabase db(true, true);
    GetParam().make(db);
    LineWalk walk(db, GetParam().window);
    host::WorkBudget budget(10'000'000 * host::kVisitWork);
    walk.SetBudget(budget);
    walk.walkModel();
    EXPECT_FALSE(walk.ReachedWorkBound());
    EXPECT_LE(walk.Visited(), GetParam().maxVisits);
    EXPECT_EQ(walk.linesInWindow().size(), GetParam().linesInWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, HostileWalkTest,
    ::testing::Values(
        // 32,767 x 32,767 copies in a tilted plane (its x axis is the world's -x, its y axis
        // (0, -0.8, 0.6)): the window holds copies 0 to 4 of rows 0 to 3.
        Hostile{"ShortLinesInATiltedPlane",
                [](AcDbDatabase& db) {
                    const AcDbObjectId block = AddBlock(db, L"DASH");
                    Append(block, Line(0, 0, 0.0005, 0));
                    AddToModel(db, Array({0, 0, 0}, block, 32767, 32767, 0.002, kTilted));
                },
                Box(-0.0089, -0.0055, 0.0001, 0.0001), 200, 20},
        // The array stands beside the window: only the entity without extents could reach it,
        // and it draws nothing.
        Hostile{"LineAndEntityWithoutExtentsOutsideTheWindow",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, LineAndUnbounded(db), 32767, 32767, 1));
                },
                Box(-500, -500, -10, -10), 10, 0},
        // Every copy covers the window, none draws in it: each row is looked at once.
        Hostile{"OverlappingCopiesOfASquare",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, Square(db, L"SQ", 1000), 32767, 32767, 0.001));
                },
                Box(400, 400, 600, 600), 32767 + 10, 0},
        // The window holds the corner of copies 0 to 2 of rows 0 to 2: their left and bottom
        // sides.
        Hostile{"OverlappingCopiesOfASquareAtTheirCorner",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, Square(db, L"SQ", 1000), 32767, 32767, 0.001));
                },
                Box(-0.0005, -0.0005, 0.0025, 0.0025), 100, 18},
        // The same square as one closed polyline, an old-style polyline and a reference to a block
        // of its sides, and a circle through its sides: each copy's box covers the window, what it
        // draws does not reach it.
        Hostile{"OverlappingCopiesOfAPolylineSquare",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 1000), 32767, 32767, 0.001));
                },
                Box(400, 400, 600, 600), 32767 + 10, 0},
        Hostile{
            "OverlappingCopiesOfARoundedPolylineSquare",
            [](AcDbDatabase& db) {
                AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 1000, 0.2), 32767, 32767, 0.001));
            },
            Box(400, 400, 600, 600), 32767 + 10, 0},
        Hostile{
            "OverlappingCopiesOfAnOldPolylineSquare",
            [](AcDbDatabase& db) {
                AddToModel(db, Array({0, 0, 0}, OldPolylineSquare(db, L"OLD", 1000), 32767, 32767, 0.001));
            },
            Box(400, 400, 600, 600), 32767 + 10, 0},
        Hostile{"OverlappingCopiesOfANestedSquare",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, NestedSquare(db, L"NEST", 1000), 32767, 32767, 0.001));
                },
                Box(400, 400, 600, 600), 32767 + 10, 0},
        // The dimension's block draws its square as a reference's would.
        Hostile{"OverlappingCopiesOfADimensionOfASquare",
                [](AcDbDatabase& db) {
                    AddToModel(db,
                               Array({0, 0, 0}, DimensionOf(db, L"DIM", Square(db, L"SQ", 1000), {0, 0, 0}),
                                     32767, 32767, 0.001));
                },
                Box(400, 400, 600, 600), 32767 + 10, 0},
        // A dimension's block holding, beside its line, 32,767 x 32,767 copies in one place of a
        // block of as many copies of an empty block: the copies are passed over as a whole.
        Hostile{"ADimensionOverCopiesOfCopiesOfNothing",
                [](AcDbDatabase& db) {
                    const AcDbObjectId nothing = AddBlock(db, L"NOTHING");
                    Append(nothing, Array({0, 0, 0}, AddBlock(db, L"EMPTY"), 32767, 32767, 0));
                    const AcDbObjectId drawn = AddBlock(db, L"*D1");
                    Append(drawn, Line(0, 0, 100, 0));
                    Append(drawn, Array({50, 0, 0}, nothing, 32767, 32767, 0));
                    AddToModel(db, Array({0, 0, 0}, DimensionOf(db, L"DIM", drawn, {10, 10, 0}), 1, 1, 0));
                },
                Box(0, 0, 200, 200), 10, 1},
        Hostile{"OverlappingCopiesOfACircle",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, RoundSquare(db, L"O", 1000), 32767, 32767, 0.001));
                },
                Box(400, 400, 600, 600), 32767 + 10, 0},
        Hostile{"OverlappingCopiesOfAPolylineSquareAtTheirCorner",
                [](AcDbDatabase& db) {
                    AddToModel(db, Array({0, 0, 0}, PolylineSquare(db, L"PL", 1000), 32767, 32767, 0.001));
                },
                Box(-0.0005, -0.0005, 0.0025, 0.0025), 100, 18}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// A block ten references wide and eight deep over one line on a layer that is off: 10^8 hidden
// lines. One reference to it, and 100 x 100 copies of a tree five deep, are passed over after a
// look at each definition; a tree whose leaf shows is walked into.
AcDbObjectId HiddenTree(AcDbDatabase& db, int depth, AcDbObjectId& leaf) {
    AddLayer(db, L"OFF", true);
    leaf = AddBlock(db, L"LEAF");
    Append(leaf, Line(0, 0, 1, 1, 0, L"OFF"));
    AcDbObjectId inner = leaf;
    for (int level = 1; level < depth; ++level) {
        const AcDbObjectId block = AddBlock(db, (L"LEVEL" + std::to_wstring(level)).c_str());
        for (int k = 0; k < 10; ++k)
            Append(block, new AcDbBlockReference(AcGePoint3d(k * 2, 0, 0), inner));
        inner = block;
    }
    return inner;
}

TEST(HiddenTreeWalkTest, IsPassedOverAfterALookAtEachDefinition) {
    AcDbDatabase db(true, true);
    AcDbObjectId leaf;
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), HiddenTree(db, 8, leaf)));
    LineWalk walk(db, std::nullopt);
    walk.walkModel();
    EXPECT_TRUE(walk.lines.empty());
    EXPECT_LE(walk.asks, 8u * 10u + 2u);
    EXPECT_LE(walk.Visited(), 8u * 10u + 2u);
    // A second walk finds the answer kept: it asks about the reference only.
    LineWalk again(db, std::nullopt);
    again.walkModel();
    EXPECT_EQ(again.asks, 1u);
}

TEST(HiddenTreeWalkTest, AnArrayOfAHundredThousandHiddenLinesIsPassedOver) {
    AcDbDatabase db(true, true);
    AcDbObjectId leaf;
    AddToModel(db, Array({0, 0, 0}, HiddenTree(db, 5, leaf), 100, 100, 1e5));
    LineWalk walk(db, std::nullopt);
    walk.walkModel();
    EXPECT_TRUE(walk.lines.empty());
    EXPECT_LE(walk.asks, 5u * 10u + 2u);
    EXPECT_LE(walk.Visited(), 5u * 10u + 2u);
}

// Blocks T0 to T19, each a hidden line, two references to the next and one back to T0: every look
// meets the cycle back to T0, and none was kept, so a walk looked 2^20 times. What a look finds
// with every block it met again one it looked into itself is kept: each block is looked at once,
// and a second walk asks about the reference only.
TEST(HiddenTreeWalkTest, AHiddenTreeWhoseBlocksReferBackToTheFirstIsLookedAtOnceABlock) {
    AcDbDatabase db(true, true);
    AddLayer(db, L"OFF", true);
    std::vector<AcDbObjectId> blocks;
    for (int level = 0; level < 20; ++level)
        blocks.push_back(AddBlock(db, (L"T" + std::to_wstring(level)).c_str()));
    for (int level = 0; level < 20; ++level) {
        Append(blocks[level], Line(0, 0, 1, 1, 0, L"OFF"));
        if (level + 1 < 20)
            for (const double x : {0.0, 2.0})
                Append(blocks[level], new AcDbBlockReference(AcGePoint3d(x, 2, 0), blocks[level + 1]));
        Append(blocks[level], new AcDbBlockReference(AcGePoint3d(0, -2, 0), blocks[0]));
    }
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), blocks[0]));
    LineWalk walk(db, std::nullopt);
    walk.walkModel();
    EXPECT_TRUE(walk.lines.empty());
    EXPECT_LE(walk.asks, 20u * 4u + 2u);
    LineWalk again(db, std::nullopt);
    again.walkModel();
    EXPECT_EQ(again.asks, 1u);
}

// A holds a reference to B and a line, B a reference to A: a walk entering the cycle at B draws
// A's line through it, wherever the walk entered first; one entering at A draws it too. What a
// look at B found inside the look at A (nothing, A being cut there) is not kept for a walk that
// enters at B.
TEST(HiddenTreeWalkTest, AReferenceIntoACycleDrawsWhatItShowsWhereverTheWalkEntersIt) {
    for (const bool aFirst : {true, false}) {
        AcDbDatabase db(true, true);
        const AcDbObjectId a = AddBlock(db, L"A");
        const AcDbObjectId b = AddBlock(db, L"B");
        Append(a, new AcDbBlockReference(AcGePoint3d(0, 0, 0), b));
        Append(a, Line(0, 0, 1, 1));
        Append(b, new AcDbBlockReference(AcGePoint3d(0, 0, 0), a));
        const AcGePoint3d first(aFirst ? 0 : 10, 0, 0), second(aFirst ? 10 : 0, 0, 0);
        AddToModel(db, new AcDbBlockReference(first, a));
        AddToModel(db, new AcDbBlockReference(second, b));
        LineWalk walk(db, std::nullopt);
        walk.walkModel();
        EXPECT_EQ(walk.lines, (std::vector<Segment>{{first.x, 0, 0, first.x + 1, 1, 0},
                                                    {second.x, 0, 0, second.x + 1, 1, 0}}))
            << aFirst;
    }
}

// A stop seen while a look goes on (through a block of a thousand hidden lines) ends the walk
// there, and the look keeps no answer: the next walk looks again, and keeps what it finds.
TEST(HiddenTreeWalkTest, AStopEndsALookAndItKeepsNoAnswer) {
    AcDbDatabase db(true, true);
    AddLayer(db, L"OFF", true);
    const AcDbObjectId hidden = AddBlock(db, L"HIDDEN");
    for (int k = 0; k < 1000; ++k)
        Append(hidden, Line(k, 0, k, 1, 0, L"OFF"));
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), hidden));
    {
        LineWalk stopped(db, std::nullopt);
        int looks = 0;
        host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks > 0; });
        stopped.SetBudget(budget);
        stopped.walkModel();
        EXPECT_TRUE(budget.Stopped());
        EXPECT_EQ(looks, 1);
        EXPECT_LT(stopped.asks, 1000u / 2);
    }
    LineWalk whole(db, std::nullopt);
    whole.walkModel();
    EXPECT_GT(whole.asks, 1000u);
    LineWalk kept(db, std::nullopt);
    kept.walkModel();
    EXPECT_EQ(kept.asks, 1u);
}

// The look at whether a block shows anything counts toward the work bound: a look the bound cuts
// keeps no answer, so the next walk looks again and keeps what it finds.
TEST(HiddenTreeWalkTest, ALookCutByTheWorkBoundKeepsNoAnswer) {
    AcDbDatabase db(true, true);
    AcDbObjectId leaf;
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), HiddenTree(db, 4, leaf)));
    LineWalk cut(db, std::nullopt);
    // The model space entered, then ten visits.
    host::WorkBudget budget(host::kBlockWork + 10 * host::kVisitWork);
    cut.SetBudget(budget);
    cut.walkModel();
    EXPECT_TRUE(cut.ReachedWorkBound());
    EXPECT_EQ(cut.Visited(), 10u);
    LineWalk whole(db, std::nullopt);
    whole.walkModel();
    EXPECT_FALSE(whole.ReachedWorkBound());
    EXPECT_TRUE(whole.lines.empty());
    EXPECT_GT(whole.asks, 4u * 10u / 2);
    LineWalk kept(db, std::nullopt);
    kept.walkModel();
    EXPECT_EQ(kept.asks, 1u);
}

// Copies of an open polyline of 2,000 vertices zigzagging round a ring, each covering the window
// and drawing nothing in it, more vertices than a row has copies (so each copy is visited): the
// walk's work counts every vertex each copy hands over, and it ends at its budget having handed
// over no more vertices than that.
TEST(ArrayWalkTest, AWalkSpendsTheVerticesEachCopyDraws) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = AddBlock(db, L"ZIGZAG");
    auto* zigzag = new AcDbPolyline();
    for (int k = 0; k < 2000; ++k) {
        const double angle = 2 * std::numbers::pi * k / 2000 * 0.999, radius = k % 2 == 0 ? 600 : 700;
        zigzag->addVertexAt(k, AcGePoint2d(radius * std::cos(angle), radius * std::sin(angle)));
    }
    Append(block, zigzag);
    AddToModel(db, Array({0, 0, 0}, block, 1000, 1000, 0.03));
    LineWalk walk(db, Box(-200, -150, 200, 150));
    constexpr std::uint64_t kBound = 1'000'000;
    host::WorkBudget budget(kBound);
    walk.SetBudget(budget);
    walk.walkModel();
    EXPECT_TRUE(walk.ReachedWorkBound());
    EXPECT_EQ(budget.Spent(), kBound);
    EXPECT_TRUE(walk.linesInWindow().empty());
    // Most of the work was the vertices drawn: a bound of visits alone would have let 20 times as
    // many copies draw.
    EXPECT_GT(walk.lines.size() * host::kPointWork, kBound / 2);
    EXPECT_LE(walk.lines.size() * host::kPointWork, kBound);
    EXPECT_LT(walk.Visited() * host::kVisitWork, kBound / 20);
}

// A dimension whose block holds 32,767 x 32,767 copies in one place of a block of as many copies
// of a line: Esc (the budget's stop look answering yes) ends the walk inside the dimension's block at
// the first look, and a bound ends it there and says so.
TEST(ArrayWalkTest, EscAndTheBoundEndTheWalkInsideADimensionsBlock) {
    AcDbDatabase db(true, true);
    const AcDbObjectId tick = AddBlock(db, L"TICK");
    Append(tick, Line(0, 0, 1, 0));
    const AcDbObjectId ticks = AddBlock(db, L"TICKS");
    Append(ticks, Array({0, 0, 0}, tick, 32767, 32767, 0));
    const AcDbObjectId drawn = AddBlock(db, L"*D1");
    Append(drawn, Array({0, 0, 0}, ticks, 32767, 32767, 0));
    const AcDbObjectId holder = DimensionOf(db, L"DIM", drawn, {10, 10, 0});
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), holder));
    {
        LineWalk walk(db, Box(0, 0, 100, 100));
        host::WorkBudget budget(host::kWorkBound, [] { return true; });
        walk.SetBudget(budget);
        walk.walkModel();
        EXPECT_TRUE(budget.Stopped());
        EXPECT_FALSE(walk.ReachedWorkBound());
        EXPECT_LT(budget.Spent(), 2 * host::kWorkBetweenLooks);
        EXPECT_FALSE(walk.lines.empty());
    }
    constexpr std::uint64_t kBound = 200'000;
    LineWalk walk(db, Box(0, 0, 100, 100));
    host::WorkBudget budget(kBound, [] { return false; });
    walk.SetBudget(budget);
    walk.walkModel();
    EXPECT_TRUE(walk.ReachedWorkBound());
    EXPECT_EQ(budget.Spent(), kBound);
    EXPECT_GT(walk.lines.size(), 1'000u);
}

// A spline that counts its own drawings.
class CountedSpline : public AcDbSpline {
public:
    explicit CountedSpline(const AcGePoint3dArray& fitPoints, int& drawings)
        : AcDbSpline(fitPoints), mDrawings(drawings) {}

protected:
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override {
        ++mDrawings;
        return AcDbSpline::subWorldDraw(wd);
    }

private:
    int& mDrawings;
};

// 100 x 100 copies of a block holding a spline, all inside the window: the walk computes the
// spline's points once (its measuring and the narrowing of the rows draw it too, as for 30 x 30
// copies) and hands them over at every copy, each copy's lines those of one copy moved to its place;
// the next walk computes them again.
TEST(ArrayWalkTest, ASplineIsComputedOnceForAllTheCopiesOfAnArray) {
    AcGePoint3dArray fit;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.3, 0.5}, {0.6, 0.1}, {1.0, 0.4}})
        fit.append(AcGePoint3d(x, y, 0));
    // The spline's drawings for walks of an array of `side` x `side` copies; its lines.
    const auto drawings = [&fit](int side, int walks, std::vector<Segment>& lines) {
        AcDbDatabase db(true, true);
        int drawn = 0;
        const AcDbObjectId block = AddBlock(db, L"CURVE");
        Append(block, new CountedSpline(fit, drawn));
        AddToModel(db, Array({0, 0, 0}, block, side, side, 2));
        for (int k = 0; k < walks; ++k) {
            LineWalk walk(db, Box(-1, -1, 201, 201));
            walk.walkModel();
            lines = walk.lines;
        }
        return drawn;
    };
    std::vector<Segment> one, fewer, copies;
    drawings(1, 1, one);
    const int walked = drawings(100, 1, copies);
    EXPECT_EQ(drawings(30, 1, fewer), walked);
    EXPECT_LE(walked, 3);
    EXPECT_GT(drawings(100, 2, copies), walked);
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(copies.size(), one.size() * 10'000);
    for (std::size_t copy = 1; copy < 10'000; copy += 999)
        for (std::size_t i = 0; i < one.size(); ++i) {
            const Segment& moved = copies[copy * one.size() + i];
            const double dx = moved[0] - one[i][0], dy = moved[1] - one[i][1];
            EXPECT_NEAR(std::remainder(dx, 2.0), 0, 1e-9);
            EXPECT_NEAR(std::remainder(dy, 2.0), 0, 1e-9);
            EXPECT_NEAR(moved[3] - one[i][3], dx, 1e-9);
            EXPECT_NEAR(moved[4] - one[i][4], dy, 1e-9);
        }
}

// The kept answer goes with what decides it: the layer turned on, the tree shows; turned off
// again, it does not; a visible line added to the leaf shows through every level; and the same
// block under references on a shown and a hidden layer shows under the one only.
TEST(HiddenTreeWalkTest, WhatIsKeptFollowsLayersAndBlocks) {
    AcDbDatabase db(true, true);
    AcDbObjectId leaf;
    AddToModel(db, new AcDbBlockReference(AcGePoint3d(0, 0, 0), HiddenTree(db, 3, leaf)));
    const auto linesDrawn = [&db] {
        LineWalk walk(db, std::nullopt);
        walk.walkModel();
        return walk.lines.size();
    };
    EXPECT_EQ(linesDrawn(), 0u);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId off;
    ASSERT_EQ(table->getAt(L"OFF", off), Acad::eOk);
    table->close();
    SetLayerOff(off, false);
    EXPECT_EQ(linesDrawn(), 100u);
    SetLayerOff(off, true);
    EXPECT_EQ(linesDrawn(), 0u);
    Append(leaf, Line(0, 0, 2, 0));
    EXPECT_EQ(linesDrawn(), 100u);

    AcDbDatabase layered(true, true);
    const AcDbObjectId hidden = AddLayer(layered, L"HIDDEN", true);
    AddLayer(layered, L"SHOWN", false);
    const AcDbObjectId block = AddBlock(layered, L"ON_ZERO");
    Append(block, Line(0, 0, 1, 0));
    for (const wchar_t* layer : {L"HIDDEN", L"SHOWN", L"HIDDEN"}) {
        auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
        EXPECT_EQ(reference->setLayer(layer), Acad::eOk);
        AddToModel(layered, reference);
    }
    LineWalk walk(layered, std::nullopt);
    walk.walkModel();
    EXPECT_EQ(walk.lines.size(), 1u);
    SetLayerOff(hidden, false);
    LineWalk shown(layered, std::nullopt);
    shown.walkModel();
    EXPECT_EQ(shown.lines.size(), 3u);
}

// Copies 1e308 apart: the first copy is walked where it stands, the second beside it, and the
// others (beyond the largest double) are not.
TEST(ArrayWalkTest, CopiesTheLargestSpacingApartAreWalkedWhereTheyStand) {
    for (const double spacing : {1e308, -1e308}) {
        AcDbDatabase db(true, true);
        const AcDbObjectId block = AddBlock(db, L"CELL");
        Append(block, Line(0, 0, 1, 1));
        AddToModel(db, Array({5, 5, 0}, block, 32767, 32767, spacing));
        LineWalk walk(db, Box(5.4, 5.4, 5.6, 5.6));
        walk.walkModel();
        ASSERT_EQ(walk.linesInWindow().size(), 1u) << spacing;
        EXPECT_EQ(walk.linesInWindow().front(), (Segment{5, 5, 0, 6, 6, 0})) << spacing;
        EXPECT_LE(walk.Visited(), 32767u + 10u) << spacing;
    }
}

// The work bound ends a walk of a billion visible copies where it says, and says so.
TEST(ArrayWalkTest, AWalkEndsAtItsWorkBoundAndSaysSo) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = AddBlock(db, L"CELL");
    Append(block, Line(0, 0, 0.001, 0.001));
    AddToModel(db, Array({0, 0, 0}, block, 32767, 32767, 0.002));
    {
        LineWalk walk(db, Box(0, 0, 100, 100));
        host::WorkBudget budget(200'000);
        walk.SetBudget(budget);
        walk.walkModel();
        EXPECT_TRUE(walk.ReachedWorkBound());
        EXPECT_EQ(budget.Spent(), 200'000u);
        EXPECT_GT(walk.lines.size(), 2000u);
    }
    LineWalk small(db, Box(0, 0, 0.01, 0.01));
    host::WorkBudget budget(200'000);
    small.SetBudget(budget);
    small.walkModel();
    EXPECT_FALSE(small.ReachedWorkBound());
}

} // namespace
