// Capturing a signature from drawing geometry: outlines picked in the drawing become closed
// loops (outer loops and holes), centred and enlarged; collinear pieces merge; open outlines and
// outlines beyond the caps are refused; new signatures get free person numbers.

#include "host/db/entities/circle.h"
#include "host/db/entities/ellipse.h"
#include "host/db/entities/line.h"
#include "host/db/entities/polyline.h"
#include "host/ed/command_stack.h"
#include "signs/sign_capture.h"
#include "tests/signs/sign_test_host.h"

#include <cmath>
#include <numbers>

namespace {

// A user interface that names every signature "张三" with code 0 and counts the progress steps.
class Fake_Capture_Ui : public Sign_Capture_Ui {
public:
    // The name is written even when Accept is false, so the test of a cancelled name also shows
    // that the caller drops the signature it had begun.
    bool Ask_Name_And_Code(ZK_Sign& sign) override {
        ++Asked;
        sign.name = CString("张三");
        return Accept;
    }
    void Open_Progress(const CString& title, int) override { Titles.push_back(title.ToUtf8()); }
    void Step_Progress() override { ++Steps; }
    void Close_Progress() override { ++Closed; }

    bool Accept = true;
    int Asked = 0;
    int Steps = 0;
    int Closed = 0;
    std::vector<std::string> Titles;
};

// Registered commands are plain functions without arguments, so they reach the running test's
// objects through these pointers, which SetUp sets for each test.
Fake_Capture_Ui* g_Ui = nullptr;
ZK_Sign* g_Sign = nullptr;
Sign_Library* g_Library = nullptr;

// The result is printed so that a test can find it in the command output, as "picked 1" or "picked
// 0".
void Capture_Outline_Command() {
    acutPrintf(L"\npicked %d", Pick_Signature_Outline(*g_Sign, *g_Ui) ? 1 : 0);
}

void Capture_Signature_Command() {
    acutPrintf(L"\nadded %d", g_Library->Capture_Signature(*g_Ui) ? 1 : 0);
}

class SignCaptureTest : public SignTest {
protected:
    void SetUp() override {
        SignTest::SetUp();
        g_Ui = &m_ui;
        g_Sign = &m_sign;
        g_Library = &m_library;
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestOutline", L"TestOutline", ACRX_CMD_MODAL,
                                Capture_Outline_Command);
        acedRegCmds->addCommand(L"SIGNS_TEST", L"TestCapture", L"TestCapture", ACRX_CMD_MODAL,
                                Capture_Signature_Command);
        // The lock is given up here; from now on Add takes its own for each entity, and the
        // commands run from the script.
        m_lock.reset();
    }
    void TearDown() override {
        // The group goes before the test's members do, since its commands use pointers to them. It
        // also leaves the names free for the next test's SetUp.
        acedRegCmds->removeGroup(L"SIGNS_TEST");
        SignTest::TearDown();
    }

    static void Add(std::unique_ptr<AcDbEntity> entity) {
        // The lock lasts for this one append, so it is released again before a command runs.
        AcAxDocLock lock;
        ASSERT_TRUE(Db_Toolkit::Append_Entity(entity, 7, true, AcDbObjectId::kNull).isValid());
    }
    static void Line(double x1, double y1, double x2, double y2) {
        Add(std::make_unique<AcDbLine>(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
    }
    static void Circle(double x, double y, double r) {
        Add(std::make_unique<AcDbCircle>(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r));
    }
    static void Polyline(std::initializer_list<std::pair<double, double>> points, bool closed) {
        auto polyline = std::make_unique<AcDbPolyline>();
        unsigned int i = 0;
        for (const auto& [x, y] : points)
            polyline->addVertexAt(i++, AcGePoint2d(x, y));
        polyline->setClosed(closed);
        Add(std::move(polyline));
    }
    // Picks everything with a window over the drawn outline.
    std::string Pick(const char* command = "TestOutline") {
        // The window takes only what lies wholly inside it, so test geometry must fit within -1,-1
        // to 400,200. The empty line at the end finishes the selection.
        return Run((std::string(command) + "\nW -1,-1 400,200\n\n").c_str());
    }

    // The first point is repeated at the end to close the loop, so a loop has one segment fewer
    // than points.
    int Points(INT_PTR loop) const { return m_sign.loops.GetAt(loop)->xs.length(); }
    int Kind(INT_PTR loop) const { return m_sign.loops.GetAt(loop)->kind; }

    Fake_Capture_Ui m_ui;
    ZK_Sign m_sign;
    Sign_Library m_library;
};

TEST_F(SignCaptureTest, FourLinesOfARectangleGiveOneLoopEnlargedEightTimes) {
    Line(0, 0, 20, 0);
    Line(20, 0, 20, 5);
    Line(20, 5, 0, 5);
    Line(0, 5, 0, 0);
    const std::string out = Pick();
    EXPECT_NE(out.find("picked 1"), std::string::npos) << out;
    ASSERT_EQ(m_sign.loops.GetSize(), 1);
    EXPECT_EQ(Points(0), 5);
    EXPECT_EQ(Kind(0), 1);
    // The 20 by 5 rectangle is scaled by 8 in both directions.
    EXPECT_DOUBLE_EQ(m_sign.width, 160.0);
    EXPECT_DOUBLE_EQ(m_sign.height, 40.0);
    const MyShape* loop = m_sign.loops.GetAt(0);
    EXPECT_EQ(loop->xs[0], loop->xs[4]);
    EXPECT_EQ(loop->ys[0], loop->ys[4]);
    // Centred on the origin.
    double min_x = 1e9, max_x = -1e9;
    for (int i = 0; i < loop->xs.length(); ++i) {
        min_x = std::min(min_x, loop->xs[i]);
        max_x = std::max(max_x, loop->xs[i]);
    }
    EXPECT_NEAR(min_x, -80.0, 1e-9);
    EXPECT_NEAR(max_x, 80.0, 1e-9);
    // 合并 is the word for merging in the message that the next test expects; four separate sides
    // leave nothing to merge.
    EXPECT_EQ(out.find("合并"), std::string::npos);
}

TEST_F(SignCaptureTest, ABottomInTwoPiecesIsMergedAndTold) {
    // The pieces 0..10 and 10..15 become one line, so five lines turn into four. The 15 by 5
    // outline is then scaled by 10 to 150 by 50.
    Line(0, 0, 10, 0);
    Line(10, 0, 15, 0);
    Line(15, 0, 15, 5);
    Line(15, 5, 0, 5);
    Line(0, 5, 0, 0);
    const std::string out = Pick();
    EXPECT_NE(out.find("\n签名图形中原来的5条直线被合并为4条直线\n"), std::string::npos) << out;
    ASSERT_EQ(m_sign.loops.GetSize(), 1);
    EXPECT_EQ(Points(0), 5);
    EXPECT_DOUBLE_EQ(m_sign.width, 150.0);
    EXPECT_DOUBLE_EQ(m_sign.height, 50.0);
}

TEST_F(SignCaptureTest, ACircleAloneIsCutInto157Segments) {
    Circle(50, 50, 10);
    Pick();
    ASSERT_EQ(m_sign.loops.GetSize(), 1);
    // The pieces are about a fiftieth of the outline's height long: 20 / 50 = 0.4, and the
    // circumference of 62.83 over 0.4 gives 157.
    EXPECT_EQ(Points(0) - 1, 157);
}

TEST_F(SignCaptureTest, ASmallCircleBesideALargeOutlineGetsTwelveSegments) {
    Polyline({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
    Circle(50, 25, 0.1);
    Pick();
    ASSERT_EQ(m_sign.loops.GetSize(), 2);
    EXPECT_EQ(Points(0), 5);
    EXPECT_EQ(Kind(1), 0);
    // The height of 50 gives pieces of 1 unit, but this circle is only about 0.63 round. The least
    // number of segments applies instead, so it still looks like a circle.
    EXPECT_EQ(Points(1) - 1, 12);
}

TEST_F(SignCaptureTest, TwoConcentricCirclesGiveAnOuterLoopAndAHole) {
    Circle(50, 50, 5); // the inner one first: it lies inside a later loop and is taken as its hole
    Circle(50, 50, 10);
    Pick();
    ASSERT_EQ(m_sign.loops.GetSize(), 2);
    // The result lists the outer loop first with kind 1, then its hole with kind 0, whatever the
    // order of drawing.
    EXPECT_EQ(Kind(0), 1);
    EXPECT_EQ(Kind(1), 0);
    double outer = 0.0;
    for (int i = 0; i < m_sign.loops.GetAt(0)->xs.length(); ++i)
        outer = std::max(outer, std::fabs(m_sign.loops.GetAt(0)->xs[i]));
    double hole = 0.0;
    for (int i = 0; i < m_sign.loops.GetAt(1)->xs.length(); ++i)
        hole = std::max(hole, std::fabs(m_sign.loops.GetAt(1)->xs[i]));
    // Both loops are enlarged by the same factor, so the ratio of the radii 5 and 10 remains.
    EXPECT_NEAR(hole * 2.0, outer, outer * 0.01); // polygons through the circles
}

TEST_F(SignCaptureTest, AnOpenPolylineGivesNoLoopAndTheMessage) {
    // The side from (0, 10) back to (0, 0) is missing, and a gap that wide is not bridged.
    Polyline({{0, 0}, {30, 0}, {30, 10}, {0, 10}}, false);
    const std::string out = Pick();
    EXPECT_NE(out.find("\n签名边线不封闭或签名边线不在X-Y平面内!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("picked 0"), std::string::npos);
    EXPECT_EQ(m_sign.loops.GetSize(), 0);
}

TEST_F(SignCaptureTest, ALargeOutlineKeepsItsSize) {
    Polyline({{0, 0}, {300, 0}, {300, 100}, {0, 100}}, true);
    Pick();
    EXPECT_DOUBLE_EQ(m_sign.width, 300.0);
    EXPECT_DOUBLE_EQ(m_sign.height, 100.0);
}

TEST_F(SignCaptureTest, EndsThatMissByLessThanAFifthOfTheShortestLineCloseInTheSecondPass) {
    // The gaps are 0.5 at the lower right corner and 0.4 at the upper left. The shortest line is
    // 10 long, so ends up to 2 apart may be joined.
    Line(0, 0, 20, 0.0);
    Line(20.5, 0, 20.5, 10);
    Line(20.5, 10, 0, 10);
    Line(0, 10.4, 0, 0);
    const std::string out = Pick();
    EXPECT_NE(out.find("picked 1"), std::string::npos) << out;
    ASSERT_EQ(m_sign.loops.GetSize(), 1);
    const MyShape* loop = m_sign.loops.GetAt(0);
    // An exact comparison: the last point has to be the first one again, not merely lie near it.
    EXPECT_EQ(loop->xs[0], loop->xs[loop->xs.length() - 1]);
}

TEST_F(SignCaptureTest, NothingPickedAddsNothing) {
    // The empty line answers the selection prompt with nothing. The name is asked only once there
    // is an outline, so Asked stays 0.
    const std::string out = Run("TestCapture\n\n");
    EXPECT_NE(out.find("added 0"), std::string::npos) << out;
    EXPECT_EQ(m_ui.Asked, 0);
    EXPECT_EQ(m_library.entries.GetSize(), 0);
}

TEST_F(SignCaptureTest, ACancelledNameAddsNothing) {
    Circle(50, 50, 10);
    m_ui.Accept = false;
    const std::string out = Pick("TestCapture");
    EXPECT_NE(out.find("added 0"), std::string::npos) << out;
    EXPECT_EQ(m_ui.Asked, 1);
    EXPECT_EQ(m_library.entries.GetSize(), 0);
}

TEST_F(SignCaptureTest, SignaturesGetFreePersonNumbersFromTheClock) {
    Circle(50, 50, 10);
    // 10:00:00: minute and second 0000, then the running number; a number in use is raised.
    g_Unique_Name_Counter = 40;
    auto* taken = new ZK_Sign;
    taken->person_number = 41;
    m_library.entries.Add(taken);
    auto* next = new ZK_Sign;
    next->person_number = 42;
    m_library.entries.Add(next);
    // The circle stays in the drawing, so it can be captured twice. With the counter at 40 and the
    // numbers 41 and 42 in use, the first capture gets 43.
    Pick("TestCapture");
    Pick("TestCapture");
    ASSERT_EQ(m_library.entries.GetSize(), 4);
    // The two entries added above hold places 0 and 1, so the captures follow at 2 and 3.
    const int first = m_library.entries.GetAt(2)->person_number;
    const int second = m_library.entries.GetAt(3)->person_number;
    EXPECT_EQ(first, 43);
    EXPECT_NE(first, second);
    EXPECT_EQ(m_library.entries.GetAt(2)->name, CString("张三"));
}

TEST_F(SignCaptureTest, AnOutlineBeyondTheCapsIsRefused) {
    // A flat ellipse: its length over a fiftieth of its height is far more pieces than the cap.
    Add(std::make_unique<AcDbEllipse>(AcGePoint3d(200, 100, 0), AcGeVector3d::kZAxis, AcGeVector3d(150, 0, 0),
                                      0.002));
    const std::string out = Pick();
    EXPECT_NE(out.find("签名图形过于复杂"), std::string::npos) << out;
    EXPECT_NE(out.find("picked 0"), std::string::npos);
    EXPECT_EQ(m_ui.Asked, 0);
    // The progress display must be closed on the way out of a refusal too.
    EXPECT_EQ(m_ui.Closed, 1);
}

TEST(SegmentListTest, CollinearTouchingLinesMergeAndLinesWithAGapStayApart) {
    AcGeTol tol;
    // The point tolerance decides what touches: the gap of 1 unit in the second list is far above
    // 1e-5.
    tol.setEqualPoint(1e-5);
    tol.setEqualVector(1e-4);
    Fake_Capture_Ui ui;
    Segment_List touching;
    touching.Add_Line(tol, AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    touching.Add_Line(tol, AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(15, 0, 0)));
    touching.Merge_Collinear(tol, ui);
    ASSERT_EQ(touching.Segments.size(), 1u);
    EXPECT_DOUBLE_EQ(touching.Segments[0].Start.distanceTo(touching.Segments[0].End), 15.0);

    Segment_List apart;
    apart.Add_Line(tol, AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    apart.Add_Line(tol, AcDbLine(AcGePoint3d(11, 0, 0), AcGePoint3d(16, 0, 0)));
    apart.Merge_Collinear(tol, ui);
    EXPECT_EQ(apart.Segments.size(), 2u);
}

TEST(SegmentListTest, ACaptureTakesAtMostTheCapOfSegments) {
    AcGeTol tol;
    Segment_List segments;
    // The loop runs one past the cap on purpose: the last line is not stored and sets Over_Cap
    // instead.
    for (int i = 0; i <= Max_Capture_Segments; ++i)
        segments.Add_Line(tol, AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
    EXPECT_TRUE(segments.Over_Cap);
    EXPECT_EQ(segments.Segments.size(), static_cast<std::size_t>(Max_Capture_Segments));
}

TEST(SegmentListTest, ACurveIsCutAtMostIntoTheCapAndSaysSo) {
    AcGeTol tol;
    Segment_List segments;
    const AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1000.0);
    // The circle is about 6283 units round, so a step of 0.01 asks for far more pieces than the
    // cap. The curve is still cut, into exactly Max_Curve_Pieces, and the flag tells the caller
    // that the result is coarser than asked.
    segments.Add_Curve(tol, 0.01, circle);
    EXPECT_TRUE(segments.Over_Cap);
    EXPECT_EQ(segments.Segments.size(), static_cast<std::size_t>(Max_Curve_Pieces));
}

} // namespace
