// Line types and clip regions on the page, and curves whose drawing costs much inside one entity:
// a clip region of many edges indexed answers as testing every edge does (the same pieces of a
// line, the same points inside, the same loops) for far less work, and judges a glyph's box against
// it for a few of its edges; a line clipped first and dashed
// only along what shows gives the dashes that dashing it whole and clipping each dash gave, the
// pattern taken up where each piece lies along the line; a pattern of gaps only draws nothing; Esc
// ends the drawing inside one entity (a long dash walk, the arcs of a polyline, a long spline); and
// the arrays of a spline of 12,000 control points and of a line 2,000,000 long in a fine line type
// end at a small work bound and say so.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/viewport.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"
#include "host/plot/frontend/clip.h"
#include "host/plot/frontend/dashes.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "tests/support/costly_curves.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

namespace {

using host::plot::ClipArea;
using host::plot::ClipRegion;
using host::plot::LinePiece;
using host::plot::PageClips;
using host::plot::PagePoint;

constexpr double kTurn = 2 * std::numbers::pi;

std::vector<PagePoint> Ring(std::size_t count, double inner, double outer) {
    std::vector<PagePoint> ring;
    for (std::size_t k = 0; k < count; ++k) {
        const double a = kTurn * static_cast<double>(k) / static_cast<double>(count);
        const double r = k % 2 == 0 ? inner : outer;
        ring.push_back({210 + r * std::cos(a), 148.5 + r * std::sin(a)});
    }
    return ring;
}

// A rectangle whose top edge has `teeth` square teeth, run clockwise.
std::vector<PagePoint> Comb(int teeth) {
    std::vector<PagePoint> comb = {{400, 20}, {20, 20}};
    for (int k = 0; k < teeth; ++k) {
        const double x = 20 + 380.0 * k / teeth, w = 380.0 / teeth;
        comb.insert(comb.end(), {{x, 200}, {x, 260}, {x + w / 2, 260}, {x + w / 2, 200}});
    }
    comb.push_back({400, 200});
    return comb;
}

const ClipRegion kWindow{{{0, 0}, {420, 0}, {420, 297}, {0, 297}}, false};

struct RegionCase {
    std::string name;
    ClipRegion region;
};

std::vector<RegionCase> RegionCases() {
    return {{"zigzag ring of 20,000 vertices", {Ring(20000, 120, 130), false}},
            {"star of 400 long spikes", {Ring(800, 5, 140), false}},
            {"circle of 4,000 vertices", {Ring(4000, 100, 100), false}},
            {"comb of 500 teeth, clockwise", {Comb(500), false}},
            {"zigzag ring inverted", {Ring(2000, 60, 70), true}}};
}

// The window and the region, indexed or with every edge tested.
PageClips Clips(const ClipRegion& region, bool indexed) {
    return PageClips({std::make_shared<const ClipArea>(kWindow, indexed),
                      std::make_shared<const ClipArea>(region, indexed)});
}

// Lines across the sheet in every direction, through the middle and beside it, one through
// vertices of the ring, one zigzagging, short ones, and one far longer than the page.
std::vector<std::vector<PagePoint>> Lines() {
    std::vector<std::vector<PagePoint>> lines;
    for (int k = 0; k < 30; ++k) {
        const double a = 0.37 + kTurn * k / 30, r = 300;
        const double dx = 13.0 * (k % 7) - 40, dy = 9.0 * (k % 5) - 20;
        lines.push_back({{210 + dx - r * std::cos(a), 148.5 + dy - r * std::sin(a)},
                         {210 + dx + r * std::cos(a), 148.5 + dy + r * std::sin(a)}});
    }
    const std::vector<PagePoint> ring = Ring(20000, 120, 130);
    lines.push_back({ring[0], ring[10000]});
    std::vector<PagePoint> zigzag;
    for (int k = 0; k <= 40; ++k)
        zigzag.push_back({10.0 + 10 * k, k % 2 == 0 ? 30.0 + k * 3 : 280.0 - k * 2});
    lines.push_back(zigzag);
    for (int k = 0; k < 50; ++k)
        lines.push_back({{80 + 5.1 * k, 40 + 4.3 * k}, {81.7 + 5.1 * k, 42.9 + 4.3 * k}});
    lines.push_back({{-1e7, 150}, {1e7, 151}});
    return lines;
}

std::uint64_t WorkOf(const std::function<void()>& work) {
    host::WorkBudget budget(std::numeric_limits<std::uint64_t>::max(), [] { return false; });
    work();
    return budget.Spent();
}

TEST(ClipIndex, GivesThePiecesPointsAndLoopsThatTestingEveryEdgeGivesForLessWork) {
    for (const RegionCase& c : RegionCases()) {
        const PageClips indexed = Clips(c.region, true);
        const PageClips plain = Clips(c.region, false);
        std::uint64_t indexedWork = 0, plainWork = 0;
        std::size_t pieces = 0;
        for (const std::vector<PagePoint>& line : Lines()) {
            std::vector<LinePiece> fast, slow;
            indexedWork += WorkOf([&] { fast = host::plot::ClipLine(line, indexed); });
            plainWork += WorkOf([&] { slow = host::plot::ClipLine(line, plain); });
            ASSERT_EQ(fast.size(), slow.size()) << c.name;
            for (std::size_t i = 0; i < fast.size(); ++i) {
                ASSERT_EQ(fast[i].points.size(), slow[i].points.size()) << c.name;
                for (std::size_t k = 0; k < fast[i].points.size(); ++k) {
                    EXPECT_EQ(fast[i].points[k].x, slow[i].points[k].x) << c.name;
                    EXPECT_EQ(fast[i].points[k].y, slow[i].points[k].y) << c.name;
                }
                EXPECT_EQ(fast[i].along, slow[i].along) << c.name;
            }
            pieces += fast.size();
        }
        EXPECT_GT(pieces, 30u) << c.name;
        // Points on a fine grid over the region, some on its edges and corners.
        for (double x = 60; x <= 360; x += 4.1)
            for (double y = 0; y <= 297; y += 3.7)
                ASSERT_EQ(host::plot::InsideRegions(indexed, {x, y}),
                          host::plot::InsideRegions(plain, {x, y}))
                    << c.name << " at " << x << "," << y;
        for (std::size_t k = 0; k < c.region.polygon.size(); k += 97)
            for (const PagePoint p :
                 {c.region.polygon[k], PagePoint{c.region.polygon[k].x + 0.0005, c.region.polygon[k].y}})
                ASSERT_EQ(host::plot::InsideRegions(indexed, p), host::plot::InsideRegions(plain, p))
                    << c.name;
        // Squares across the region and inside it, loops to fill.
        for (double x = 40; x < 380; x += 23)
            for (double y = 10; y < 290; y += 31) {
                const std::vector<PagePoint> square = {{x, y}, {x + 9, y}, {x + 9, y + 9}, {x, y + 9}};
                std::vector<PagePoint> fast, slow;
                indexedWork += WorkOf([&] { fast = host::plot::ClipLoop(square, indexed); });
                plainWork += WorkOf([&] { slow = host::plot::ClipLoop(square, plain); });
                ASSERT_EQ(fast.size(), slow.size()) << c.name << " at " << x << "," << y;
                for (std::size_t k = 0; k < fast.size(); ++k) {
                    EXPECT_EQ(fast[k].x, slow[k].x) << c.name;
                    EXPECT_EQ(fast[k].y, slow[k].y) << c.name;
                }
            }
        if (c.region.polygon.size() >= 4000) {
            EXPECT_LT(indexedWork * 8, plainWork) << c.name;
        }
    }
}

// How a glyph's box lies against the regions, as its outline's pieces and the regions' corners
// inside it say (exact for any polygon): wholly inside them all, wholly outside one, or across.
host::plot::AreaLies LiesByOutline(const std::vector<PagePoint>& box, const PageClips& clips) {
    std::vector<PagePoint> outline = box;
    outline.push_back(box.front());
    double whole = 0;
    for (std::size_t i = 1; i < outline.size(); ++i)
        whole += std::hypot(outline[i].x - outline[i - 1].x, outline[i].y - outline[i - 1].y);
    host::plot::AreaLies lies = host::plot::AreaLies::Within;
    for (const std::shared_ptr<const ClipArea>& area : clips.areas()) {
        const auto& polygon = area->region().polygon;
        if (std::any_of(polygon.begin(), polygon.end(),
                        [&](const PagePoint& p) { return host::plot::PointInPolygon(box, p); })) {
            lies = host::plot::AreaLies::Across;
            continue;
        }
        double kept = 0;
        for (const LinePiece& piece : host::plot::ClipLine(outline, PageClips({area})))
            for (std::size_t i = 1; i < piece.points.size(); ++i)
                kept += std::hypot(piece.points[i].x - piece.points[i - 1].x,
                                   piece.points[i].y - piece.points[i - 1].y);
        if (kept < whole * 1e-9)
            return host::plot::AreaLies::Without;
        if (kept < whole * (1 - 1e-9))
            lies = host::plot::AreaLies::Across;
    }
    return lies;
}

// The box turned by `a` radians about (x, y), `w` along and `h` across, grown by `by` all round.
std::vector<PagePoint> Box(double x, double y, double a, double w, double h, double by) {
    const double ux = std::cos(a), uy = std::sin(a);
    const auto at = [&](double along, double across) {
        return PagePoint{x + along * ux - across * uy, y + along * uy + across * ux};
    };
    return {at(-by, -by), at(w + by, -by), at(w + by, h + by), at(-by, h + by)};
}

// Boxes of glyphs (upright and turned) over the sheet, against each region and the window, indexed
// or not: each is judged as its outline says (one that comes within a hundredth of an edge as the
// box a little smaller or larger does, or across), looking at far fewer edges than the region has.
TEST(AreaAgainst, JudgesAGlyphsBoxAsItsOutlineSaysForAFewEdges) {
    std::size_t seen[3] = {0, 0, 0};
    for (const RegionCase& c : RegionCases()) {
        const PageClips reference = Clips(c.region, true);
        for (const bool indexed : {true, false}) {
            const PageClips clips = Clips(c.region, indexed);
            std::uint64_t tested = 0, boxes = 0;
            for (double x = -5; x < 425; x += 6.1)
                for (double y = -4; y < 300; y += 5.3) {
                    const double a = 0.3 * std::fmod(x + y, 7.0);
                    const host::plot::AreaLies lies =
                        host::plot::AreaAgainst(Box(x, y, a, 1.6, 2.2, 0), clips, tested);
                    ++seen[static_cast<int>(lies)];
                    ++boxes;
                    const host::plot::AreaLies inner =
                        LiesByOutline(Box(x, y, a, 1.6, 2.2, -0.01), reference);
                    const host::plot::AreaLies outer = LiesByOutline(Box(x, y, a, 1.6, 2.2, 0.01), reference);
                    if (inner == outer)
                        ASSERT_EQ(lies, inner) << c.name << " at " << x << "," << y;
                    else
                        ASSERT_TRUE(lies == inner || lies == outer || lies == host::plot::AreaLies::Across)
                            << c.name << " at " << x << "," << y;
                }
            if (indexed && c.region.polygon.size() >= 4000) {
                EXPECT_LT(tested, boxes * c.region.polygon.size() / 20) << c.name;
            }
        }
    }
    EXPECT_GT(seen[static_cast<int>(host::plot::AreaLies::Within)], 100u);
    EXPECT_GT(seen[static_cast<int>(host::plot::AreaLies::Without)], 100u);
    EXPECT_GT(seen[static_cast<int>(host::plot::AreaLies::Across)], 100u);
}

// The dashes of each line as it was done before: the pattern walked along the whole line, each
// dash then clipped.
std::vector<std::vector<PagePoint>> DashedThenClipped(const std::vector<PagePoint>& line,
                                                      const std::vector<double>& pattern,
                                                      const PageClips& clips) {
    std::vector<std::vector<PagePoint>> out;
    for (std::vector<PagePoint>& dash : host::plot::ApplyDashes({{line, 0}}, pattern))
        for (LinePiece& piece : host::plot::ClipLine(dash, clips))
            out.push_back(std::move(piece.points));
    return out;
}

double Length(const std::vector<std::vector<PagePoint>>& pieces) {
    double length = 0;
    for (const std::vector<PagePoint>& piece : pieces)
        for (std::size_t i = 1; i < piece.size(); ++i)
            length += std::hypot(piece[i].x - piece[i - 1].x, piece[i].y - piece[i - 1].y);
    return length;
}

// Whether a dash of the whole line ends within 0.1 mm of where the line crosses a region's
// boundary. There a dash clipped on its own may keep a sliver along the boundary that the
// tolerance of a point on it takes as inside (a dash ending 0.02 mm past an edge it crosses at
// five degrees has its middle within 0.001 mm of it), which the line clipped once does not: the
// two ways agree up to such slivers, and the comparison leaves those lines out.
bool DashEndsNearACrossing(const std::vector<PagePoint>& line, const std::vector<double>& pattern,
                           const PageClips& clips) {
    std::vector<PagePoint> crossings;
    for (const LinePiece& piece : host::plot::ClipLine(line, clips))
        for (const PagePoint end : {piece.points.front(), piece.points.back()})
            if (std::hypot(end.x - line.front().x, end.y - line.front().y) > 0 &&
                std::hypot(end.x - line.back().x, end.y - line.back().y) > 0)
                crossings.push_back(end);
    for (const std::vector<PagePoint>& dash : host::plot::ApplyDashes({{line, 0}}, pattern))
        for (const PagePoint end : {dash.front(), dash.back()})
            for (const PagePoint crossing : crossings)
                if (std::hypot(end.x - crossing.x, end.y - crossing.y) < 0.1)
                    return true;
    return false;
}

TEST(DashesAlongWhatShows, AreTheDashesOfTheWholeLineClipped) {
    const std::vector<std::vector<double>> patterns = {
        {0.5, -0.25}, {1.25, -0.25, 0.25, -0.25}, {0, -0.3}, {-0.2, 0.7, 0, -0.4}, {3.7, -1.3, 0.9, -0.6}};
    const std::vector<RegionCase> regions = {{"circle of 4,000 vertices", {Ring(4000, 100, 100), false}},
                                             {"star of 40 spikes", {Ring(80, 60, 140), false}},
                                             {"comb of 40 teeth", {Comb(40), false}},
                                             {"circular hole", {Ring(1000, 60, 60), true}}};
    // The lines of the clip test and 300 short ones strewn over the sheet (25 mm long, no whole
    // number of any pattern's length).
    std::vector<std::vector<PagePoint>> lines = Lines();
    for (int k = 0; k < 300; ++k) {
        const PagePoint middle{60.0 + (k * 37) % 300, 20.0 + (k * 53) % 260};
        const double a = 0.7 * k;
        lines.push_back({{middle.x - 12.5 * std::cos(a), middle.y - 12.5 * std::sin(a)},
                         {middle.x + 12.5 * std::cos(a), middle.y + 12.5 * std::sin(a)}});
    }
    for (const RegionCase& c : regions) {
        const PageClips clips = Clips(c.region, true);
        std::size_t dashes = 0, crossed = 0;
        for (const std::vector<double>& pattern : patterns) {
            std::size_t compared = 0;
            for (const std::vector<PagePoint>& line : lines) {
                if (std::abs(line.front().x) > 1e6 || DashEndsNearACrossing(line, pattern, clips))
                    continue;
                const std::vector<std::vector<PagePoint>> before = DashedThenClipped(line, pattern, clips);
                const std::vector<std::vector<PagePoint>> after =
                    host::plot::ApplyDashes(host::plot::ClipLine(line, clips), pattern);
                ASSERT_EQ(after.size(), before.size()) << c.name << ", pattern of " << pattern.size();
                for (std::size_t i = 0; i < after.size(); ++i) {
                    ASSERT_EQ(after[i].size(), before[i].size()) << c.name;
                    for (std::size_t k = 0; k < after[i].size(); ++k) {
                        EXPECT_NEAR(after[i][k].x, before[i][k].x, 1e-9) << c.name;
                        EXPECT_NEAR(after[i][k].y, before[i][k].y, 1e-9) << c.name;
                    }
                }
                ++compared;
                // A line cut by the boundary: its pieces take the pattern up where they lie.
                const std::vector<LinePiece> shown = host::plot::ClipLine(line, clips);
                crossed += std::ranges::any_of(shown, [](const LinePiece& piece) { return piece.along > 0; })
                               ? 1
                               : 0;
                dashes += after.size();
            }
            EXPECT_GE(compared, 100u) << c.name << ", pattern of " << pattern.size();
        }
        EXPECT_GT(dashes, 5000u) << c.name;
        EXPECT_GE(crossed, 20u) << c.name;
    }
}

TEST(DashesAlongWhatShows, APatternOfGapsDrawsNothingAndALineEndsWithItsPattern) {
    const std::vector<PagePoint> line = {{0, 0}, {3000, 0}, {3000, 10}};
    struct Case {
        std::vector<double> pattern;
        std::size_t pieces; // 0: none
        double length;
    } cases[] = {
        {{-0.01}, 0, 0},                 // gaps only: nothing, however long the line
        {{-0.5, -0.25}, 0, 0},           // the same
        {{}, 1, 3010},                   // continuous
        {{0.5, 0.25}, 1, 3010},          // dashes only: whole
        {{0.004, -0.004}, 1, 3010},      // shorter than 0.01 mm in all: whole
        {{2, -1}, 1004, 2007},           // every third millimetre a gap
        {{0, -0.95}, 3010, 3010 * 0.05}, // dots, each 0.05 mm
    };
    for (const Case& c : cases) {
        const std::vector<std::vector<PagePoint>> dashes = host::plot::ApplyDashes({{line, 0}}, c.pattern);
        EXPECT_EQ(dashes.size(), c.pieces) << c.pattern.size();
        EXPECT_NEAR(Length(dashes), c.length, 1e-6) << c.pattern.size();
    }
    // A line a whole number of patterns long ends with its last gap, whatever the rounding of its
    // direction: no dash of nothing after it, which its caps would show as a dot.
    for (const double length : {60.0, 75.0, 925.5})
        for (int k = 0; k < 12; ++k) {
            const double a = 0.1 + 0.5 * k;
            const PagePoint start{3.7 + k, 11.3 - k};
            const std::vector<std::vector<PagePoint>> dashes = host::plot::ApplyDashes(
                {{{start, {start.x + length * std::cos(a), start.y + length * std::sin(a)}}, 0}},
                {0.5, -0.25});
            EXPECT_EQ(dashes.size(), static_cast<std::size_t>(std::lround(length / 0.75)))
                << length << " at " << a;
            for (const std::vector<PagePoint>& dash : dashes)
                EXPECT_NEAR(Length({dash}), 0.5, 1e-9) << length << " at " << a;
        }
    // A piece that starts 1,000,000.4 mm along the line takes the pattern up there: inside the
    // dash of (2, -1) that began at 999,999.
    const std::vector<std::vector<PagePoint>> taken =
        host::plot::ApplyDashes({{{{0, 0}, {10, 0}}, 1'000'000.4}}, {2, -1});
    ASSERT_FALSE(taken.empty());
    EXPECT_NEAR(taken.front().back().x, 0.6, 1e-6);
}

// One entity whose drawing takes many steps before or after it hands anything over: a line, a
// circle and an ellipse in a pattern of a hundredth of a millimetre (tens of thousands of dash
// steps), a polyline of 20,000 half-turn arcs (720,000 points made) and the spline of 12,000
// control points. Esc, looked at through the page's budget at its second look, ends the drawing
// inside the entity: the page holds less than the entity draws whole.
struct OneEntity {
    const char* name;
    AcDbEntity* (*make)(AcDbObjectId fine);
};

void PrintTo(const OneEntity& c, std::ostream* out) {
    *out << c.name;
}

class EscInsideOneEntityTest : public ::testing::TestWithParam<OneEntity> {};

TEST_P(EscInsideOneEntityTest, EndsItsDrawing) {
    AcDbDatabase db(true, true);
    const AcDbObjectId fine = quorlin::test::AddLinetype(db, L"FINE", {0.01, -0.01});
    plot_test::AppendToModel(db, GetParam().make(fine));
    host::plot::Page whole;
    const host::plot::DrawNotes all =
        plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, 0, 0, 420, 297, {}, whole);
    EXPECT_FALSE(all.stopped);
    ASSERT_FALSE(whole.items.empty());
    std::size_t points = 0;
    for (const host::plot::PagePrimitive& item : whole.items)
        points += std::get<host::plot::PagePolyline>(item).points.size();

    int looks = 0;
    host::plot::FrontendOptions options;
    options.stopRequested = [&looks] { return ++looks >= 2; };
    host::plot::Page stopped;
    const host::plot::DrawNotes notes =
        plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, 0, 0, 420, 297, options, stopped);
    EXPECT_TRUE(notes.stopped);
    EXPECT_EQ(looks, 2);
    std::size_t drawn = 0;
    for (const host::plot::PagePrimitive& item : stopped.items)
        drawn += std::get<host::plot::PagePolyline>(item).points.size();
    EXPECT_LT(drawn, points / 4);
}

AcDbEntity* DashedLine(AcDbObjectId fine) {
    return quorlin::test::LineIn(fine, AcGePoint3d(10, 150, 0), AcGePoint3d(410, 150, 0));
}
AcDbEntity* DashedCircle(AcDbObjectId fine) {
    auto* circle = new AcDbCircle(AcGePoint3d(210, 148.5, 0), AcGeVector3d::kZAxis, 100);
    circle->setLinetype(fine);
    return circle;
}
AcDbEntity* DashedEllipse(AcDbObjectId fine) {
    auto* ellipse =
        new AcDbEllipse(AcGePoint3d(210, 148.5, 0), AcGeVector3d::kZAxis, AcGeVector3d(180, 0, 0), 0.6);
    ellipse->setLinetype(fine);
    return ellipse;
}
AcDbEntity* HalfTurns(AcDbObjectId) {
    auto* polyline = new AcDbPolyline();
    for (unsigned int k = 0; k <= 20000; ++k)
        polyline->addVertexAt(k, AcGePoint2d(10 + 0.02 * k, 150), 1.0);
    return polyline;
}
AcDbEntity* Zigzag(AcDbObjectId) {
    return quorlin::test::ZigzagSpline();
}

INSTANTIATE_TEST_SUITE_P(Entities, EscInsideOneEntityTest,
                         ::testing::Values(OneEntity{"DashedLine", DashedLine},
                                           OneEntity{"DashedCircle", DashedCircle},
                                           OneEntity{"DashedEllipse", DashedEllipse},
                                           OneEntity{"HalfTurns", HalfTurns}, OneEntity{"Zigzag", Zigzag}),
                         [](const ::testing::TestParamInfo<OneEntity>& info) {
                             return std::string(info.param.name);
                         });

// A layout whose viewport is clipped by a closed polyline of 20,000 vertices zigzagging round a
// ring (radius 120 to 130), over ten lines 200 long in dashes of 0.006: each line is clipped once
// and dashed along what shows, so the page takes a few units a dash instead of the 20,000 edges
// tested for each of its 166,000 dashes, and every dash lies inside the ring. A bound that ends
// while the outline is traced is told as the bound, not as an outline that bounds nothing.
TEST(ViewportClip, ManyEdgesCostLittleAndAnUntracedOutlineIsNotTold) {
    AcDbDatabase db(true, true);
    const AcDbObjectId fine = quorlin::test::AddLinetype(db, L"FINE", {0.006, -0.006});
    for (int k = 0; k < 10; ++k)
        plot_test::AppendToModel(db, quorlin::test::LineIn(fine, AcGePoint3d(110, 100 + 10 * k, 0),
                                                           AcGePoint3d(310, 105 + 10 * k, 0)));
    auto* ring = new AcDbPolyline();
    unsigned int k = 0;
    for (const PagePoint& p : Ring(20000, 120, 130))
        ring->addVertexAt(k++, AcGePoint2d(p.x, p.y));
    ring->setClosed(true);
    // The layout's first viewport shows the paper itself and is not drawn.
    dxf_test::Append(db.paperSpaceId(), new AcDbViewport());
    auto* viewport = new AcDbViewport();
    ASSERT_EQ(viewport->setCenterPoint(AcGePoint3d(210, 148.5, 0)), Acad::eOk);
    ASSERT_EQ(viewport->setWidth(400), Acad::eOk);
    ASSERT_EQ(viewport->setHeight(277), Acad::eOk);
    ASSERT_EQ(viewport->setViewCenter(AcGePoint2d(210, 148.5)), Acad::eOk);
    ASSERT_EQ(viewport->setViewHeight(277), Acad::eOk);
    ASSERT_EQ(viewport->setNonRectClipEntityId(dxf_test::Append(db.paperSpaceId(), ring)), Acad::eOk);
    ASSERT_EQ(viewport->setNonRectClipOn(), Acad::eOk);
    dxf_test::Append(db.paperSpaceId(), viewport);

    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes =
        plot_test::DrawWindowOnA3(db, db.paperSpaceId(), true, 0, 0, 420, 297, {}, page);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_TRUE(notes.empty()) << notes.all().front();
    std::size_t dashes = 0;
    for (const host::plot::PagePrimitive& item : page.items) {
        const auto* line = std::get_if<host::plot::PagePolyline>(&item);
        if (line == nullptr || line->points.size() != 2)
            continue; // the ring itself
        ++dashes;
        const PagePoint middle{(line->points[0].x + line->points[1].x) / 2,
                               (line->points[0].y + line->points[1].y) / 2};
        EXPECT_LT(std::hypot(middle.x - 210, middle.y - 148.5), 130);
    }
    EXPECT_GT(dashes, 160000u);
    EXPECT_LT(spent, 20 * dashes * host::kDashWork);

    host::plot::FrontendOptions small;
    small.maxPageWork = 100'000;
    host::plot::Page cut;
    const host::plot::DrawNotes told =
        plot_test::DrawWindowOnA3(db, db.paperSpaceId(), true, 0, 0, 420, 297, small, cut);
    EXPECT_EQ(told.all(), std::vector<std::string>{host::plot::WorkBoundNote(100'000)});
}

struct ArrayCase {
    const char* name;
    AcDbObjectId (*block)(AcDbDatabase&);
};

void PrintTo(const ArrayCase& c, std::ostream* out) {
    *out << c.name;
}

class CurveArrayTest : public ::testing::TestWithParam<ArrayCase> {};

// 32,767 x 32,767 copies a thousandth apart over the sheet: the page ends at a small bound, says
// so, and spends no more than one step past it.
TEST_P(CurveArrayTest, APlotEndsAtItsWorkBoundAndSaysSo) {
    AcDbDatabase db(true, true);
    plot_test::AppendToModel(
        db, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), GetParam().block(db), 32767, 32767, 0.001, 0.001));
    constexpr std::uint64_t kBound = 3'000'000;
    host::plot::FrontendOptions options;
    options.maxPageWork = kBound;
    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes =
        plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, 0, 0, 420, 297, options, page);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_NE(std::find(notes.leftOut.begin(), notes.leftOut.end(), host::plot::WorkBoundNote(kBound)),
              notes.leftOut.end());
    EXPECT_FALSE(notes.stopped);
    EXPECT_GE(spent, kBound);
    EXPECT_LE(spent, kBound + 2'000 * host::kPointWork);
}

INSTANTIATE_TEST_SUITE_P(Arrays, CurveArrayTest,
                         ::testing::Values(ArrayCase{"spline", quorlin::test::ZigzagBlock},
                                           ArrayCase{"dashes", quorlin::test::DashesBlock}),
                         [](const ::testing::TestParamInfo<ArrayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
