// A HATCH's edge paths read as the shapes they mean: full-circle arcs, clockwise arcs and elliptic
// arcs (their angles each taken from 360, as the file gives them), splines by their control points,
// knots and weights or by fit points alone, edges that do not meet. Each hatch is drawable, its loop
// of the area, turn and place the edges give, and a save writes its edges back as read. One the host
// still cannot draw is kept as read, with a read note that says why.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/curve_math.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// A drawing of one hatch (handle 2A) of `paths` (the groups of its paths, from the first 92 on).
std::string HatchDrawing(int pathCount, const std::string& paths, const std::string& pattern = "SOLID") {
    // `pathCount` goes into group 91 and must match the number of paths in `paths`. No pattern
    // lines are written, so a pattern other than SOLID has to be one the host knows by name.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
           "  0\nHATCH\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbHatch\n 10\n0\n 20\n0\n 30\n0\n210\n0\n"
           "220\n0\n230\n1\n  2\n" +
           pattern + "\n 70\n1\n 71\n0\n 91\n" + std::to_string(pathCount) + "\n" + paths +
           " 75\n0\n 76\n1\n 98\n0\n  0\nENDSEC\n  0\nEOF\n";
}

// An edge path of `edges` edges.
std::string EdgePath(int edges, const std::string& groups) {
    // The path type is 1, without the bit 2 that marks a polyline path. `edges` must equal the
    // number of edges in `groups`.
    return " 92\n1\n 93\n" + std::to_string(edges) + "\n" + groups + " 97\n0\n";
}

std::string Line(double x0, double y0, double x1, double y1) {
    // std::to_string gives six decimals, so 2 is written "2.000000", and the check that edges are
    // written as read looks for that very text.
    return " 72\n1\n 10\n" + std::to_string(x0) + "\n 20\n" + std::to_string(y0) + "\n 11\n" +
           std::to_string(x1) + "\n 21\n" + std::to_string(y1) + "\n";
}

AcDbEntity* TheEntity(AcDbDatabase& db) {
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    return model->entityIds().empty() ? nullptr
                                      : AcDbEntity::cast(host::ObjectOf(model->entityIds().front()));
}

// The first loop of a hatch flattened finely: its signed area and its centroid.
struct Shape {
    // Positive for a loop run counter-clockwise, negative for a clockwise one.
    double area = 0.0;
    double cx = 0.0, cy = 0.0;
};

Shape ShapeOf(const AcDbHatch& hatch) {
    Adesk::Int32 type = 0;
    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    EXPECT_EQ(hatch.getLoopAt(0, type, vertices, bulges), Acad::eOk);
    std::vector<AcGePoint2d> points{vertices[0]};
    // The modulo joins the last vertex to the first, so `points` ends where it began and the sum
    // over its segments needs no closing step.
    for (int i = 0; i < vertices.length(); ++i)
        host::ent::FlattenBulge(points, vertices[i], vertices[(i + 1) % vertices.length()], bulges[i], 0.002);
    Shape shape;
    // The shoelace sum: half of each cross product adds to the area, a sixth of it weighs the
    // segment's ends for the centroid. For the unit square the crosses are 0, 1, 1, 0, so the area
    // is 1 and cx is (2 * 1 + 1 * 1) / 6 = 0.5.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double cross = points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
        shape.area += cross / 2.0;
        shape.cx += (points[i].x + points[i + 1].x) * cross / 6.0;
        shape.cy += (points[i].y + points[i + 1].y) * cross / 6.0;
    }
    // Dividing by the signed area cancels the sign of the crosses, so both directions of a loop
    // give the same centroid. A loop of zero area has none.
    shape.cx /= shape.area;
    shape.cy /= shape.area;
    return shape;
}

struct Drawable {
    const char* name;
    int edges;
    std::string groups;
    Shape expected;
    double tolerance; // of the area, relative
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// its raw bytes.
void PrintTo(const Drawable& c, std::ostream* out) {
    *out << c.name;
}

class HatchEdges : public testing::TestWithParam<Drawable> {};

TEST_P(HatchEdges, AreDrawnAsTheShapeTheyMeanAndWrittenBackAsRead) {
    const Drawable& c = GetParam();
    const std::string text = HatchDrawing(1, EdgePath(c.edges, c.groups));
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    // A hatch that is kept but not drawn leaves a read note, so an empty string is part of the
    // proof that this one is drawable.
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    const auto* hatch = AcDbHatch::cast(TheEntity(db));
    ASSERT_NE(hatch, nullptr) << "kept as read";
    ASSERT_EQ(hatch->numLoops(), 1);
    const Shape shape = ShapeOf(*hatch);
    // The expected area is negative for clockwise loops, so its absolute value scales the
    // tolerance; a negative tolerance could never be met.
    EXPECT_NEAR(shape.area, c.expected.area, std::abs(c.expected.area) * c.tolerance);
    EXPECT_NEAR(shape.cx, c.expected.cx, 0.01);
    EXPECT_NEAR(shape.cy, c.expected.cy, 0.01);
    std::string once, twice;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, once), Acad::eOk);
    // The closing 97 group is part of the search, so the edges must stand together and end the
    // path. The match is by text: a coordinate read as "2.000000" must not come back as "2".
    EXPECT_NE(once.find(c.groups + " 97\n0\n"), std::string::npos) << "the edges as read";
    AcDbDatabase again(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, once), Acad::eOk) << host::dxf::LastDxfError();
    ASSERT_EQ(host::dxf::WriteDxfToString(again, twice), Acad::eOk);
    EXPECT_EQ(once, twice);
}

// A rational quadratic spline that is exactly the arc of a quarter of the circle of radius 2.
const std::string kQuarterCircle = " 72\n4\n 94\n2\n 73\n1\n 74\n0\n 95\n6\n 96\n3\n 40\n0\n 40\n0\n 40\n0\n"
                                   " 40\n1\n 40\n1\n 40\n1\n 10\n2\n 20\n0\n 42\n1\n 10\n2\n 20\n2\n"
                                   " 42\n0.7071067811865476\n 10\n0\n 20\n2\n 42\n1\n";

// Fit points of the upper half of the circle of radius 2, 15 degrees apart, with their end tangents.
std::string HalfCircleFitPoints() {
    // No knots (95) and no control points (96), so the curve rests on its fit points alone. Group
    // 97 counts them: 0 to 180 degrees in steps of 15 makes 13, and must follow if the step
    // changes.
    std::string groups = " 72\n4\n 94\n3\n 73\n0\n 74\n0\n 95\n0\n 96\n0\n 97\n13\n";
    for (int degrees = 0; degrees <= 180; degrees += 15)
        groups += " 11\n" + std::to_string(2 * std::cos(degrees * kPi / 180)) + "\n 21\n" +
                  std::to_string(2 * std::sin(degrees * kPi / 180)) + "\n";
    // The tangents point up at the start (2, 0) and down at the end (-2, 0), as the circle itself
    // runs there.
    return groups + " 12\n0\n 22\n1\n 13\n0\n 23\n-1\n";
}

// The centroid of a half disc lies 4r / (3 pi) from its straight side, here 8 / (3 pi), about
// 0.85.
const double kLowerHalfY = -8.0 / (3.0 * kPi); // the centroid of the lower half disc of radius 2

// Clockwise arcs count their angles the other way: 0 to 180 runs from (2, 0) through (0, -2) to
// (-2, 0), hence the negative area and the centroid below the axis. An arc from 270 to 90 passes
// through 0. The ellipse has half axes 3 and 3 * 0.5 = 1.5, so its area is 4.5 pi. The cubic's
// control points (0, 0), (0, 3), (3, 3), (3, 0) bound 5.4, run clockwise. The two lines that do
// not meet are joined by straight sides into the unit square.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HatchEdges,
    testing::Values(
        Drawable{"a full-circle arc",
                 1,
                 " 72\n2\n 10\n0\n 20\n0\n 40\n2\n 50\n0\n 51\n360\n 73\n1\n",
                 {4 * kPi, 0, 0},
                 1e-3},
        Drawable{"a full-circle arc clockwise",
                 1,
                 " 72\n2\n 10\n0\n 20\n0\n 40\n2\n 50\n0\n 51\n360\n 73\n0\n",
                 {-4 * kPi, 0, 0},
                 1e-3},
        Drawable{"a clockwise arc from 0 to -180 degrees and a line",
                 2,
                 Line(-2, 0, 2, 0) + " 72\n2\n 10\n0\n 20\n0\n 40\n2\n 50\n0\n 51\n180\n 73\n0\n",
                 {-2 * kPi, 0, kLowerHalfY},
                 1e-3},
        Drawable{"an arc across 0 degrees and a line",
                 2,
                 " 72\n2\n 10\n0\n 20\n0\n 40\n2\n 50\n270\n 51\n90\n 73\n1\n" + Line(0, 2, 0, -2),
                 {2 * kPi, 8.0 / (3.0 * kPi), 0},
                 1e-3},
        Drawable{"a full ellipse",
                 1,
                 " 72\n3\n 10\n0\n 20\n0\n 11\n3\n 21\n0\n 40\n0.5\n 50\n0\n 51\n360\n 73\n1\n",
                 {kPi * 3 * 1.5, 0, 0},
                 1e-3},
        Drawable{"a clockwise half ellipse and a line",
                 2,
                 Line(-3, 0, 3, 0) +
                     " 72\n3\n 10\n0\n 20\n0\n 11\n3\n 21\n0\n 40\n0.5\n 50\n0\n 51\n180\n 73\n0\n",
                 {-kPi * 3 * 1.5 / 2, 0, -2.0 / kPi},
                 1e-3},
        Drawable{"a rational spline by its control points, knots and weights",
                 3,
                 Line(0, 0, 2, 0) + kQuarterCircle + Line(0, 2, 0, 0),
                 {kPi, 8.0 / (3.0 * kPi), 8.0 / (3.0 * kPi)},
                 2e-3},
        Drawable{"a cubic spline by its control points",
                 2,
                 " 72\n4\n 94\n3\n 73\n0\n 74\n0\n 95\n8\n 96\n4\n 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n"
                 " 40\n1\n 40\n1\n 40\n1\n 10\n0\n 20\n0\n 10\n0\n 20\n3\n 10\n3\n 20\n3\n 10\n3\n 20\n0\n" +
                     Line(3, 0, 0, 0),
                 {-5.4, 1.5, 27.0 / 28.0},
                 1e-2},
        Drawable{"a spline by its fit points alone",
                 2,
                 HalfCircleFitPoints() + Line(-2, 0, 2, 0),
                 {2 * kPi, 0, -kLowerHalfY},
                 2e-3},
        Drawable{"edges that do not meet", 2, Line(0, 0, 1, 0) + Line(1, 1, 0, 1), {1, 0.5, 0.5}, 1e-9}),
    [](const testing::TestParamInfo<Drawable>& info) {
        // Test names may hold only letters, digits and underscores, so "a full-circle arc" becomes
        // "a_full_circle_arc". Names must still differ after this. The cast to unsigned char
        // matters because isalnum is undefined for negative values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A round island written as one full-circle arc leaves the hatch drawn with its hole.
TEST(HatchIslands, ARoundIslandOfOneArcKeepsTheHatchAndItsHole) {
    const std::string outer = EdgePath(4, Line(-20, -20, 20, -20) + Line(20, -20, 20, 20) +
                                              Line(20, 20, -20, 20) + Line(-20, 20, -20, -20));
    // Written out by hand because EdgePath always gives path type 1. The arc of radius 8 runs
    // clockwise, against the outer square.
    const std::string island =
        " 92\n16\n 93\n1\n 72\n2\n 10\n0\n 20\n0\n 40\n8\n 50\n0\n 51\n360\n 73\n0\n 97\n0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, HatchDrawing(2, outer + island, "ANSI31")), Acad::eOk)
        << host::dxf::LastDxfError();
    auto* hatch = AcDbHatch::cast(TheEntity(db));
    ASSERT_NE(hatch, nullptr) << "kept as read";
    EXPECT_EQ(hatch->numLoops(), 2);
    ASSERT_EQ(hatch->evaluateHatch(), Acad::eOk);
    // Without a fair number of lines the loop that follows would pass by checking nothing.
    ASSERT_GT(hatch->numHatchLines(), 10);
    for (int i = 0; i < hatch->numHatchLines(); ++i) {
        AcGePoint2d start, end;
        ASSERT_EQ(hatch->getHatchLineDataAt(i, start, end), Acad::eOk);
        // The lines of ANSI31 run at 45 degrees and the square is centred on the origin, so the
        // middle of an unbroken line is its point nearest the centre. A line that crossed the
        // island would therefore have its middle less than 8 away.
        const AcGePoint2d middle((start.x + end.x) / 2, (start.y + end.y) / 2);
        EXPECT_GT(middle.distanceTo(AcGePoint2d(0, 0)), 8 - 1e-6) << "a line inside the island";
    }
}

struct Undrawable {
    const char* name;
    int pathCount;
    std::string paths;
    const char* pattern;
    const char* note; // after "图案填充（句柄 2A）"
};

void PrintTo(const Undrawable& c, std::ostream* out) {
    *out << c.name;
}

class UndrawableHatches : public testing::TestWithParam<Undrawable> {};

TEST_P(UndrawableHatches, AreKeptAsReadAndTold) {
    const Undrawable& c = GetParam();
    const std::string text = HatchDrawing(c.pathCount, c.paths, c.pattern);
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    // The read still succeeds, but the entity comes back as a proxy instead of an AcDbHatch, and
    // keeps its record name.
    const auto* proxy = AcDbProxyEntity::cast(TheEntity(db));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(CString(proxy->originalDxfName()), CString(L"HATCH"));
    // The note is built from three parts: the entity with its handle, the case's own reason, and
    // the fixed ending that says it is kept and not drawn.
    EXPECT_NE(host::dxf::LastDxfWarnings().find(std::string("图案填充（句柄 2A）") + c.note +
                                                "：按原样保留，不绘制"),
              std::string::npos)
        << host::dxf::LastDxfWarnings();
    std::string once;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, once), Acad::eOk);
    EXPECT_NE(once.find(c.paths), std::string::npos) << "the paths as read";
}

// A path that can be drawn. Placed first, it makes the faulty path the second one, so the note's
// path number, counted from 1, is tested too.
const std::string kCircle = EdgePath(1, " 72\n2\n 10\n0\n 20\n0\n 40\n2\n 50\n0\n 51\n360\n 73\n1\n");

// A spline needs control points + degree + 1 knots, here 2 + 3 + 1 = 6, but this one has 2 and no
// fit points. The one-point path is a polyline path, its type 3 having the bit 2 set, with a
// single vertex. In the last case the circle itself can be drawn and only the pattern name is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Faults, UndrawableHatches,
    testing::Values(
        Undrawable{"an edge of no known kind", 1, EdgePath(1, " 72\n5\n 10\n0\n 20\n0\n"), "SOLID",
                   "的第 1 条边界有未知种类的边（组码 72 的值为 5）"},
        Undrawable{"an elliptic arc whose ratio is 0", 1,
                   EdgePath(1, " 72\n3\n 10\n0\n 20\n0\n 11\n3\n 21\n0\n 40\n0\n 50\n0\n 51\n360\n 73\n1\n"),
                   "SOLID", "的第 1 条边界有短轴与长轴之比为 0 的椭圆弧边"},
        Undrawable{"a spline whose knots do not fit its control points", 2,
                   kCircle +
                       EdgePath(1, " 72\n4\n 94\n3\n 73\n0\n 74\n0\n 95\n2\n 96\n2\n 40\n0\n 40\n1\n 10\n0\n"
                                   " 20\n0\n 10\n1\n 20\n1\n"),
                   "SOLID", "的第 2 条边界有样条曲线边的次数、节点与控制点不相符，也没有两个以上的拟合点"},
        Undrawable{"a path of one point", 2,
                   kCircle + " 92\n3\n 72\n0\n 73\n1\n 93\n1\n 10\n5\n 20\n5\n 97\n0\n", "SOLID",
                   "的第 2 条边界围不成区域（不足两个点）"},
        Undrawable{"a pattern neither defined nor known", 1, kCircle, "NOSUCHPATTERN",
                   "的图案“NOSUCHPATTERN”文件中没有定义，也不是已知的图案"}),
    [](const testing::TestParamInfo<Undrawable>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
