// Views set to windows, zooms that include extents, and the view aligned to the UCS.

#include "host/db/view_tables.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/views.h"
#include "shell/viewport_zoom.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

#include <cmath>

namespace {

// Checks the view functions by setting a window, extents or a UCS and reading the result back from
// the *ACTIVE viewport record or from VIEWCTR, VIEWSIZE and VIEWTWIST. SetUp opens a new drawing,
// which also takes the document lock, and fixes SCREENSIZE at 1600 by 800, so the expected sizes
// rest on an aspect of exactly 2. The alignment test works on the shared g_Ucs_Transform, which
// the base fixture resets before and after it; the last test fills a local transform from the
// database instead.
class ViewTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        New_Drawing();
        m_host->sysVars().SetInternal(CString("SCREENSIZE"), AcGePoint3d(1600, 800, 0));
    }
    static AcGePoint3d Point(const wchar_t* name) {
        resbuf value{};
        acedGetVar(name, &value);
        return AcGePoint3d(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
    }
    // Reads the rreal member of the resbuf union, so it fits only variables that hold a real.
    // WORLDUCS is an integer and is read through rint below.
    static double Real(const wchar_t* name) {
        resbuf value{};
        acedGetVar(name, &value);
        return value.resval.rreal;
    }
};

TEST_F(ViewTest, AWindowIsWidenedToTheScreenAspect) {
    // The numbers are width 100, height 100 and centre (500, 300), not two corners. At aspect 2 a
    // height of 100 needs a width of 200, so the width grows and the height stays.
    Set_View_To_Window(Db(), 100, 100, 500, 300, false);
    AcDbViewportTable* table = nullptr;
    ASSERT_EQ(Db()->getViewportTable(table, AcDb::kForRead), Acad::eOk);
    AcDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt(L"*ACTIVE", active, AcDb::kForRead), Acad::eOk);
    // The record was opened on its own, so it stays readable after its table is closed and needs
    // its own close.
    table->close();
    EXPECT_DOUBLE_EQ(active->width(), 200.0);
    EXPECT_DOUBLE_EQ(active->height(), 100.0);
    EXPECT_TRUE(active->centerPoint().isEqualTo(AcGePoint2d(500, 300)));
    active->close();
    // The working drawing's view follows its active viewport.
    EXPECT_NEAR(Real(L"VIEWSIZE"), 100.0, 1e-9);
    EXPECT_NEAR(Point(L"VIEWCTR").x, 500.0, 1e-9);
}

TEST_F(ViewTest, ZoomToWindowSetsCentreAndSize) {
    // Here the width decides: 400 units across at aspect 2 need a height of 200, although the
    // window is only 100 high. The centre stays at the window's middle, (200, 50).
    Zoom_To_Window(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 100, 0));
    EXPECT_NEAR(Point(L"VIEWCTR").x, 200.0, 1e-9);
    EXPECT_NEAR(Point(L"VIEWCTR").y, 50.0, 1e-9);
    EXPECT_NEAR(Real(L"VIEWSIZE"), 200.0, 1e-9);
}

TEST_F(ViewTest, ExtentsInsideTheViewChangeNothing) {
    Zoom_To_Window(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 200, 0));
    const AcGePoint3d centre = Point(L"VIEWCTR");
    AcDbExtents inside(AcGePoint3d(10, 10, 0), AcGePoint3d(50, 50, 0));
    // The extents are passed by reference and may be changed by the call, so the box is checked as
    // well as the view.
    Zoom_To_Include_Extents(inside);
    Expect_Box(inside, 10, 10, 50, 50);
    EXPECT_TRUE(Point(L"VIEWCTR").isEqualTo(centre));
    EXPECT_NEAR(Real(L"VIEWSIZE"), 200.0, 1e-9);
}

TEST_F(ViewTest, ExtentsPartlyOutsideAreGrownAndZoomedTo) {
    Zoom_To_Window(AcGePoint3d(0, 0, 0), AcGePoint3d(400, 200, 0));
    AcDbExtents outside(AcGePoint3d(300, 100, 0), AcGePoint3d(700, 300, 0));
    Zoom_To_Include_Extents(outside);
    // The caller's box itself is grown by 5 units on each side, from 300..700 by 100..300.
    Expect_Box(outside, 295, 95, 705, 305);
    // The old view (0..400 by 0..200) and the grown extents are both in view.
    const AcGePoint3d centre = Point(L"VIEWCTR");
    const double height = Real(L"VIEWSIZE");
    // VIEWSIZE is the height only; the width follows from the 1600 by 800 screen.
    const double width = 2.0 * height;
    EXPECT_LE(centre.x - width / 2, 0.0 + 1e-9);
    EXPECT_GE(centre.x + width / 2, 705.0 - 1e-9);
    EXPECT_LE(centre.y - height / 2, 0.0 + 1e-9);
    EXPECT_GE(centre.y + height / 2, 305.0 - 1e-9);
}

TEST_F(ViewTest, AlignmentRecordsTheUcsAndTurnsTheViewToItsPlan) {
    const double a = 3.14159265358979323846 / 6;
    AcGeMatrix3d ucs;
    // A UCS turned 30 degrees about Z, with its origin at world (10, 0, 0).
    ucs.setCoordSystem(AcGePoint3d(10, 0, 0), AcGeVector3d(std::cos(a), std::sin(a), 0),
                       AcGeVector3d(-std::sin(a), std::cos(a), 0), AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    // With false the transform is recorded but the view keeps its twist of 0; the call with true
    // below also turns the view.
    Align_View_To_Ucs(g_Ucs_Transform, false);
    ASSERT_TRUE(g_Ucs_Transform.Active);
    EXPECT_NEAR(Real(L"VIEWTWIST"), 0.0, 1e-9);
    Align_View_To_Ucs(g_Ucs_Transform, true);
    const double twist = Real(L"VIEWTWIST");
    EXPECT_GT(std::fabs(twist), 1e-6);
    // World (10, 0, 0) is the origin of the UCS, so it must map to (0, 0, 0) and back again.
    AcGePoint3d point(10, 0, 0);
    Ucs_Point_From_Wcs(g_Ucs_Transform, point);
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d::kOrigin, AcGeTol()));
    Wcs_Point_From_Ucs(g_Ucs_Transform, point);
    EXPECT_NEAR(point.x, 10.0, 1e-9);
    // A view already in the UCS's plan is left as it is.
    Align_View_To_Ucs(g_Ucs_Transform, true);
    EXPECT_NEAR(Real(L"VIEWTWIST"), twist, 1e-12);

    Restore_World_Ucs(g_Ucs_Transform);
    EXPECT_FALSE(g_Ucs_Transform.Active);
    EXPECT_NEAR(Real(L"VIEWTWIST"), 0.0, 1e-9);
    resbuf world{};
    acedGetVar(L"WORLDUCS", &world);
    EXPECT_EQ(world.resval.rint, 1);
}

TEST_F(ViewTest, TheDatabaseUcsGivesTheTransform) {
    Ucs_Transform transform;
    Ucs_Transform_From_Database(transform, Db());
    EXPECT_FALSE(transform.Active);
    // The X axis of this UCS points along world Y, so UCS point (1, 0, 0) lies one unit above the
    // origin (5, 5), at world (5, 6, 0).
    ASSERT_EQ(Db()->setUcs(AcGePoint3d(5, 5, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
    Ucs_Transform_From_Database(transform, Db());
    ASSERT_TRUE(transform.Active);
    AcGePoint3d point(1, 0, 0);
    Wcs_Point_From_Ucs(transform, point);
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d(5, 6, 0), AcGeTol()));
}

} // namespace
