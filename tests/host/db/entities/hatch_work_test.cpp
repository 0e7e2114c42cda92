// The work of drawing hatches: the pattern lines are walked only across the loops and the window a
// draw is for, a family of gaps only costs nothing, every step of the clip and of the islands'
// nesting spends from the budget open and ends with it, the islands' nesting answers what testing
// every loop against every other answers at a cost that grows with the loops, not their square, and
// a hatch's draw keeps nothing on the entity and draws every segment its budget allows.
#include "host/db/database.h"
#include "host/db/draw_window.h"
#include "host/db/entities/curve_math.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/hatch_pattern.h"
#include "host/db/entities/loop_nesting.h"
#include "host/db/entities/plane.h"
#include "host/db/host_services.h"
#include "host/db/work_budget.h"
#include "world_draw_stub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using host::ent::PatternEnd;
using host::ent::PatternLine;
using host::ent::PatternSegment;
using Loops = std::vector<std::vector<AcGePoint2d>>;

constexpr double kPi = 3.14159265358979323846;

std::vector<AcGePoint2d> Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<AcGePoint2d> Circle(double cx, double cy, double r, int sides) {
    std::vector<AcGePoint2d> out;
    for (int k = 0; k < sides; ++k)
        out.emplace_back(cx + r * std::cos(2 * kPi * k / sides), cy + r * std::sin(2 * kPi * k / sides));
    return out;
}

// A family of lines at `degrees`, `spacing` apart, shifted `shift` along at each step.
PatternLine Family(double degrees, double spacing, std::vector<double> dashes = {}, double shift = 0.0) {
    return {degrees * kPi / 180, {0.3, 0.1}, {shift, spacing}, std::move(dashes)};
}

std::vector<PatternSegment> Clipped(const std::vector<PatternLine>& lines, const Loops& loops,
                                    const host::ent::Box2d* window, PatternEnd* end = nullptr) {
    std::vector<PatternSegment> out;
    const PatternEnd ended = host::ent::ClipPatternToLoops(
        lines, loops, window, host::ent::kMaxPatternSegments, [&out](const PatternSegment& s) {
            out.push_back(s);
            return true;
        });
    if (end != nullptr)
        *end = ended;
    return out;
}

// Whether the segment from a to b meets the box (x and y), by cutting it at the box's sides.
bool Meets(double ax, double ay, double bx, double by, const host::ent::Box2d& box) {
    double t0 = 0.0, t1 = 1.0;
    const double from[2] = {ax, ay}, along[2] = {bx - ax, by - ay};
    const double lo[2] = {box.minX, box.minY}, hi[2] = {box.maxX, box.maxY};
    for (int axis = 0; axis < 2; ++axis) {
        if (along[axis] == 0.0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return false;
            continue;
        }
        const double a = (lo[axis] - from[axis]) / along[axis], b = (hi[axis] - from[axis]) / along[axis];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    return t0 <= t1;
}

bool Reaches(const PatternSegment& s, const host::ent::Box2d& box) {
    return Meets(s.start.x, s.start.y, s.end.x, s.end.y, box);
}

bool Same(const PatternSegment& a, const PatternSegment& b) {
    return a.start.x == b.start.x && a.start.y == b.start.y && a.end.x == b.end.x && a.end.y == b.end.y;
}

std::uint64_t SpentBy(const auto& work) {
    const std::uint64_t before = host::WorkSpent();
    work();
    return host::WorkSpent() - before;
}

// A window gives exactly the segments of the whole clip that reach it, and no others.
TEST(HatchWork, AWindowGivesTheSegmentsOfTheWholeClipThatReachIt) {
    const Loops squareWithHole = {Rectangle(0, 0, 100, 80), Circle(50, 40, 20, 72)};
    const Loops ring = {Circle(0, 0, 700, 144), Circle(0, 0, 600, 144)};
    const struct {
        const char* name;
        std::vector<PatternLine> lines;
        Loops loops;
        host::ent::Box2d window;
    } cases[] = {
        {"lines across a corner", {Family(45, 1.5)}, squareWithHole, {90, 70, 130, 95}},
        {"lines over the hole", {Family(30, 0.7)}, squareWithHole, {35, 25, 65, 55}},
        {"dashes over an edge", {Family(0, 2, {3, -1.5, 0, -1.5}, 0.8)}, squareWithHole, {-10, 10, 12, 30}},
        {"two families inside", {Family(45, 2), Family(135, 2, {5, -2})}, squareWithHole, {5, 5, 25, 25}},
        {"the whole hatch", {Family(60, 3, {4, -1})}, squareWithHole, {-50, -50, 150, 150}},
        {"a ring round the window", {Family(45, 3.175)}, ring, {-210, -148.5, 210, 148.5}},
        {"a ring's edge", {Family(10, 2.5, {6, -2})}, ring, {560, -40, 720, 40}},
    };
    for (const auto& c : cases) {
        const std::vector<PatternSegment> whole = Clipped(c.lines, c.loops, nullptr);
        PatternEnd end = PatternEnd::Stopped;
        const std::vector<PatternSegment> windowed = Clipped(c.lines, c.loops, &c.window, &end);
        EXPECT_EQ(end, PatternEnd::Whole) << c.name;
        std::vector<PatternSegment> reaching;
        std::copy_if(whole.begin(), whole.end(), std::back_inserter(reaching),
                     [&](const PatternSegment& s) { return Reaches(s, c.window); });
        ASSERT_EQ(windowed.size(), reaching.size()) << c.name;
        for (std::size_t i = 0; i < windowed.size(); ++i)
            EXPECT_TRUE(Same(windowed[i], reaching[i])) << c.name << ", segment " << i;
    }
}

// Along the lines, the segments cover exactly what lies inside the loops by the even-odd rule,
// however many edges the loops have and wherever they lie.
TEST(HatchWork, SegmentsCoverWhatLiesInsideLoopsOfManyEdges) {
    std::vector<AcGePoint2d> comb;
    for (int k = 0; k < 2000; ++k) {
        comb.emplace_back(k * 0.05, 0.0);
        comb.emplace_back(k * 0.05 + 0.025, 30.0 + 10.0 * (k % 3));
    }
    comb.emplace_back(100, 0);
    comb.emplace_back(100, -5);
    comb.emplace_back(0, -5);
    const Loops islands = {Rectangle(0, 0, 60, 60), Circle(20, 20, 8, 500), Circle(40, 40, 8, 500),
                           Circle(40, 40, 4, 300)};
    const struct {
        const char* name;
        Loops loops;
        PatternLine line;
    } cases[] = {
        {"a comb of 2,000 teeth across", {comb}, Family(0, 0.9)},
        {"a comb along", {comb}, Family(90, 0.011)},
        {"nested islands", islands, Family(33, 0.29)},
        {"far from the origin", {Rectangle(1e7, 1e7, 1e7 + 50, 1e7 + 20)}, Family(20, 0.13)},
    };
    for (const auto& c : cases) {
        PatternEnd end = PatternEnd::Stopped;
        const std::vector<PatternSegment> segments = Clipped({c.line}, c.loops, nullptr, &end);
        EXPECT_EQ(end, PatternEnd::Whole) << c.name;
        ASSERT_FALSE(segments.empty()) << c.name;
        const auto inside = [&](const AcGePoint2d& p) {
            bool in = false;
            for (const auto& loop : c.loops)
                in = host::ent::PointInPolygon(loop, p) != in;
            return in;
        };
        const AcGeVector2d u(std::cos(c.line.angle), std::sin(c.line.angle));
        const AcGeVector2d n = u.perpVector();
        double lo = 1e300, hi = -1e300;
        for (const auto& loop : c.loops)
            for (const AcGePoint2d& p : loop) {
                lo = std::min(lo, (p - c.line.base).dotProduct(u));
                hi = std::max(hi, (p - c.line.base).dotProduct(u));
            }
        // Some lines, each probed at 2,001 points across the loops: a point is covered by a segment
        // of its line when it lies inside, and not when it lies outside (points next to an end
        // are left alone).
        std::size_t wrong = 0, probes = 0;
        for (std::size_t i = 0; i < segments.size(); i += std::max<std::size_t>(1, segments.size() / 40)) {
            const double across = (segments[i].start - c.line.base).dotProduct(n);
            std::vector<std::pair<double, double>> spans;
            for (const PatternSegment& s : segments)
                if (std::abs((s.start - c.line.base).dotProduct(n) - across) < 1e-7)
                    spans.emplace_back((s.start - c.line.base).dotProduct(u),
                                       (s.end - c.line.base).dotProduct(u));
            const AcGePoint2d foot = c.line.base + n * across;
            for (int k = 0; k <= 2000; ++k) {
                const double t = lo + (hi - lo) * k / 2000.0;
                bool covered = false, nearEnd = false;
                for (const auto& [a, b] : spans) {
                    covered = covered || (t > std::min(a, b) && t < std::max(a, b));
                    nearEnd = nearEnd || std::abs(t - a) < 1e-6 || std::abs(t - b) < 1e-6;
                }
                if (nearEnd)
                    continue;
                ++probes;
                wrong += covered != inside(foot + u * t) ? 1 : 0;
            }
        }
        EXPECT_GT(probes, 20'000u) << c.name;
        EXPECT_EQ(wrong, 0u) << c.name;
    }
}

// Only a gap, however small: the family draws nothing, and what it costs does not grow with the
// lines or the dashes it would have walked.
TEST(HatchWork, AFamilyOfGapsOnlyDrawsNothingAtOnce) {
    const Loops square = {Rectangle(160, 100, 260, 200)};
    for (const double gap : {0.000001, 0.001}) {
        std::vector<PatternSegment> segments;
        PatternEnd end = PatternEnd::Stopped;
        const std::uint64_t spent = SpentBy([&] {
            host::WorkBudget budget(host::kWorkBound, {});
            segments = Clipped({{0.0, {0, 0}, {0, 0.0005}, {-gap}}}, square, nullptr, &end);
        });
        EXPECT_EQ(end, PatternEnd::Whole) << gap;
        EXPECT_TRUE(segments.empty()) << gap;
        EXPECT_LT(spent, 100u) << gap;
    }
}

// A window the loops do not reach, or one inside their hole, costs one look at their edges.
TEST(HatchWork, AWindowAllOutsideTheLoopsCostsALookAtTheirEdges) {
    const Loops ring = {Circle(210, 148.5, 2000, 144), Circle(210, 148.5, 300, 144)};
    const host::ent::Box2d windows[] = {{0, 0, 420, 297}, {5000, 5000, 5100, 5100}, {3000, 0, 2000, 10}};
    for (const host::ent::Box2d& window : windows) {
        std::vector<PatternSegment> segments;
        const std::uint64_t spent = SpentBy([&] {
            host::WorkBudget budget(host::kWorkBound, {});
            segments = Clipped({Family(0, 0.025)}, ring, &window);
        });
        EXPECT_TRUE(segments.empty());
        EXPECT_LE(spent, 2 * 288 * host::kEdgeWork);
    }
}

// Hatches whose drawing costs by their size: each ends as soon as the budget's first look is
// asked, the look answering yes (Esc), and its work is that of the steps up to the look.
TEST(HatchWork, EveryCostlyClipEndsAtTheBudgetsFirstLook) {
    std::vector<PatternLine> families;
    for (int k = 0; k < 1000; ++k)
        families.push_back(Family(k * 0.18, 0.05));
    std::vector<double> manyGaps(999, -0.001);
    manyGaps.push_back(0.001);
    std::vector<AcGePoint2d> zigzag;
    for (int k = 0; k < 100000; ++k)
        zigzag.emplace_back(k * 0.001, k % 2 == 0 ? 0.0 : 100.0);
    zigzag.emplace_back(100, -10);
    zigzag.emplace_back(0, -10);
    const Loops square = {Rectangle(160, 100, 260, 200)};
    const struct {
        const char* name;
        std::vector<PatternLine> lines;
        Loops loops;
    } cases[] = {
        {"a thousand families", families, square},
        {"a period of a thousand gaps and a dash", {Family(0, 0.01, manyGaps)}, square},
        {"tiny dashes", {Family(0, 0.0005, {0.000001, -0.000001})}, square},
        {"a loop of 100,000 edges", {Family(0, 0.001)}, {zigzag}},
    };
    for (const auto& c : cases) {
        int looks = 0;
        PatternEnd end = PatternEnd::Whole;
        std::size_t segments = 0;
        const std::uint64_t spent = SpentBy([&] {
            host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks > 0; });
            segments = Clipped(c.lines, c.loops, nullptr, &end).size();
        });
        EXPECT_EQ(end, PatternEnd::Stopped) << c.name;
        EXPECT_EQ(looks, 1) << c.name;
        // Up to the look, and the one step that reached it (the zigzag's edges placed); each
        // segment put out was paid for.
        EXPECT_LE(spent, host::kWorkBetweenLooks + 100'100 * host::kEdgePlaceWork) << c.name;
        EXPECT_LE(segments, spent) << c.name;
    }
}

// Dashes far smaller than the coordinates can resolve: the clip ends at its most segments instead
// of stepping on the spot.
TEST(HatchWork, DashesTooSmallForTheirCoordinatesEnd) {
    const Loops far = {Rectangle(1e12, 0, 1e12 + 100, 100)};
    PatternEnd end = PatternEnd::Whole;
    const std::vector<PatternSegment> segments = Clipped({Family(0, 1, {1e-9, -1e-9})}, far, nullptr, &end);
    EXPECT_EQ(end, PatternEnd::TooMany);
    EXPECT_EQ(segments.size(), host::ent::kMaxPatternSegments);
}

// Islands in rows, nested rings, islands touching and crossing, a row along the rays: the
// answers are those of every loop tested against every other.
TEST(HatchWork, NestingAnswersWhatTestingEveryPairAnswers) {
    Loops grid = {Rectangle(0, 0, 400, 280)};
    for (int k = 0; k < 600; ++k)
        grid.push_back(Circle(5 + (k % 40) * 10, 5 + (k / 40) * 18, 3, 72));
    Loops rings;
    for (int k = 0; k < 40; ++k)
        rings.push_back(Circle(0, 0, 100 - 2 * k, 36 + k));
    Loops row = {Rectangle(-10, -10, 5000, 10)};
    for (int k = 0; k < 500; ++k)
        row.push_back(Circle(k * 10.0, 0, 4, 24));
    const Loops touching = {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 20, 10), Rectangle(5, 5, 15, 8),
                            Rectangle(2, 2, 4, 4), Rectangle(0, 0, 20, 10)};
    const struct {
        const char* name;
        Loops loops;
    } cases[] = {
        {"a grid of islands", grid}, {"nested rings", rings}, {"a row", row}, {"touching", touching}};
    for (const auto& c : cases) {
        std::vector<char> odd;
        ASSERT_TRUE(host::ent::OddlyNested(c.loops, odd)) << c.name;
        ASSERT_EQ(odd.size(), c.loops.size()) << c.name;
        for (std::size_t i = 0; i < c.loops.size(); ++i) {
            int depth = 0;
            for (std::size_t j = 0; j < c.loops.size(); ++j)
                depth += j != i && host::ent::PointInPolygon(c.loops[j], c.loops[i].front()) ? 1 : 0;
            EXPECT_EQ(odd[i] != 0, depth % 2 == 1) << c.name << ", loop " << i;
        }
    }
}

// The work of nesting islands grows with their edges: 12,000 round islands of 72 edges take about
// as many units as edges, not the square of the islands' count times their edges.
TEST(HatchWork, NestingManyIslandsCostsAboutTheirEdges) {
    Loops loops = {Rectangle(10, 10, 410, 287)};
    for (int k = 0; k < 12000; ++k)
        loops.push_back(Circle(12 + (k % 120) * 3.3, 12 + (k / 120) * 2.73, 1, 72));
    std::vector<char> odd;
    const std::uint64_t spent = SpentBy([&] {
        host::WorkBudget budget(host::kWorkBound, {});
        EXPECT_TRUE(host::ent::OddlyNested(loops, odd));
    });
    EXPECT_EQ(std::count(odd.begin(), odd.end(), 1), 12000);
    EXPECT_LE(spent, 30 * 12000 * 72 * host::kEdgeWork);

    int looks = 0;
    const std::uint64_t stopped = SpentBy([&] {
        host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks > 0; });
        EXPECT_FALSE(host::ent::OddlyNested(loops, odd));
    });
    EXPECT_EQ(looks, 1);
    // Up to the look, and the one step that reached it: the islands' vertices made edges.
    EXPECT_LE(stopped, host::kWorkBetweenLooks + 12001 * 72 * host::kEdgePlaceWork);
}

// What a hatch hands over when drawn, and where.
class SegmentsDrawn : public WorldDrawStub {
public:
    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        if (count == 2)
            segments.push_back({points[0], points[1]});
        return true;
    }
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> segments;
};

AcGePoint2dArray Points(const std::vector<AcGePoint2d>& points) {
    AcGePoint2dArray out;
    for (const AcGePoint2d& p : points)
        out.append(p);
    return out;
}

// A pattern hatch's draw finds its lines anew and keeps none of them; for a window, it hands over
// the lines that reach it, in the plane of the hatch whatever its normal; its explosion gives its
// lines evaluated or not.
TEST(HatchWork, ADrawKeepsNothingAndGivesWhatReachesItsWindow) {
    AcDbDatabase db(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    for (const bool tilted : {false, true}) {
        const AcGeVector3d normal = tilted ? AcGeVector3d(0.3, -0.2, 1.0).normal() : AcGeVector3d::kZAxis;
        AcDbHatch hatch;
        ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"ANSI31"), Acad::eOk);
        hatch.setNormal(normal);
        hatch.setElevation(4);
        ASSERT_EQ(
            hatch.appendLoop(AcDbHatch::kExternal, Points(Rectangle(0, 0, 200, 100)), AcGeDoubleArray()),
            Acad::eOk);
        SegmentsDrawn all;
        hatch.worldDraw(&all);
        EXPECT_EQ(hatch.numHatchLines(), 0);
        ASSERT_GT(all.segments.size(), 50u);

        AcDbVoidPtrArray pieces;
        ASSERT_EQ(hatch.explode(pieces), Acad::eOk);
        EXPECT_EQ(static_cast<std::size_t>(pieces.length()), all.segments.size());
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcRxObject*>(pieces[i]);

        // The window in the coordinates drawn in: x and y of the world points, about where the
        // hatch's point (40, 30) lands. Every segment that reaches it is handed over; a hatch in the
        // plane of the window hands over no other, a tilted one no more than those that reach its
        // box in its own plane.
        const AcGePoint3d middle = host::ent::ToWorld(normal, AcGePoint3d(40, 30, 4));
        const host::ent::Box2d box{middle.x - 20, middle.y - 20, middle.x + 20, middle.y + 20};
        const AcDbExtents window(AcGePoint3d(box.minX, box.minY, 0), AcGePoint3d(box.maxX, box.maxY, 0));
        const auto reaches = [&](const std::pair<AcGePoint3d, AcGePoint3d>& s) {
            return Meets(s.first.x, s.first.y, s.second.x, s.second.y, box);
        };
        const auto drawnWhole = [&](const std::pair<AcGePoint3d, AcGePoint3d>& s) {
            return std::any_of(all.segments.begin(), all.segments.end(), [&](const auto& t) {
                return s.first.isEqualTo(t.first) && s.second.isEqualTo(t.second);
            });
        };
        SegmentsDrawn windowed;
        {
            const host::DrawWindowScope scope(windowed, [&window] { return window; });
            hatch.worldDraw(&windowed);
        }
        const auto expected = std::count_if(all.segments.begin(), all.segments.end(), reaches);
        ASSERT_GT(expected, 5);
        EXPECT_EQ(std::count_if(windowed.segments.begin(), windowed.segments.end(), reaches), expected);
        EXPECT_TRUE(std::all_of(windowed.segments.begin(), windowed.segments.end(), drawnWhole));
        if (!tilted)
            EXPECT_EQ(static_cast<std::ptrdiff_t>(windowed.segments.size()), expected);
        else
            EXPECT_LT(windowed.segments.size(), all.segments.size() / 2);

        // A window named for another world draw is not this draw's.
        SegmentsDrawn other;
        {
            const host::DrawWindowScope scope(windowed, [&window] { return window; });
            hatch.worldDraw(&other);
        }
        EXPECT_EQ(other.segments.size(), all.segments.size());
    }
}

// A hatch of more segments than an evaluation keeps (the frame's inside in lines 0.001 apart) draws
// every one of them within its budget, as many as the clip finds; a budget too small for them ends
// the draw, which answers so, for its owner to tell.
TEST(HatchWork, ADrawOfMoreSegmentsThanAnEvaluationKeepsDrawsThemAllWithinItsBudget) {
    AcDbDatabase db(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(AcDbHatch::kUserDefined, L"_USER"), Acad::eOk);
    ASSERT_EQ(hatch.setPatternSpace(0.001), Acad::eOk);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Points(Rectangle(10, 10, 410, 287)), AcGeDoubleArray()),
              Acad::eOk);
    // A line every 0.001 from y 10 to 287, each across the whole width.
    const double lines = 277 / 0.001;
    ASSERT_GT(lines, host::ent::kMaxPatternSegments);
    SegmentsDrawn all;
    {
        host::WorkBudget budget(host::kWorkBound);
        EXPECT_TRUE(hatch.worldDraw(&all));
        EXPECT_FALSE(budget.Ended());
    }
    EXPECT_NEAR(static_cast<double>(all.segments.size()), lines, 2);
    EXPECT_TRUE(std::all_of(all.segments.begin(), all.segments.end(), [](const auto& s) {
        return std::abs(std::abs(s.second.x - s.first.x) - 400) < 1e-6;
    }));
    EXPECT_EQ(hatch.evaluateHatch(), Acad::eExcessiveItemCount);

    SegmentsDrawn cut;
    host::WorkBudget small(static_cast<std::uint64_t>(lines));
    EXPECT_FALSE(hatch.worldDraw(&cut));
    EXPECT_TRUE(small.Exhausted());
    EXPECT_LT(static_cast<double>(cut.segments.size()), lines);
}

} // namespace
