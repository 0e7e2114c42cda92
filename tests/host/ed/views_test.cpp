/*
 * Checks that the current UCS, view and layout agree with what the system variables report. Each
 * test changes one of them through an aced call, a layout manager call or a typed command, then
 * reads the result back through the small variable readers. Steps within a test build on the state
 * left by the steps before, so their order matters. Refused input is tried as well, by its error
 * code.
 */
#include "drawing_fixture.h"

#include "host/db/database.h"
#include "host/db/host_services.h"
#include "host/db/layout.h"
#include "host/db/view_tables.h"
#include "host/ed/aced.h"

#include <cmath>
#include <numbers>

namespace {

using ViewTest = DrawingTest;

// Reads three coordinates without looking at the restype, so the name must be that of a point
// variable. The check is an EXPECT because gtest's ASSERT macros need a function returning void.
AcGePoint3d Var(const char* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(CString(name), &rb), RTNORM);
    return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

double RealVar(const char* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(CString(name), &rb), RTNORM);
    return rb.resval.rreal;
}

int ShortVar(const char* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(CString(name), &rb), RTNORM);
    return rb.resval.rint;
}

// A UCS turned 30 degrees about z and moved to (10, 5, 0).
AcGeMatrix3d RotatedUcs() {
    const double a = std::numbers::pi / 6;
    const AcGeVector3d x(std::cos(a), std::sin(a), 0), y(-std::sin(a), std::cos(a), 0);
    AcGeMatrix3d m;
    // The z axis is the cross product x × y, here (0, 0, 1), which keeps the system right-handed.
    m.setCoordSystem(AcGePoint3d(10, 5, 0), x, y, x.crossProduct(y));
    return m;
}

TEST_F(ViewTest, TransRoundTripsThroughARotatedUcs) {
    ASSERT_EQ(acedSetCurrentUCS(RotatedUcs()), Acad::eOk);
    // With type RTSHORT the number names a coordinate system: 0 world, 1 current UCS, 2 display. 7
    // names none and must give RTERROR.
    resbuf wcs{nullptr, RTSHORT, {}}, ucs{nullptr, RTSHORT, {}}, dcs{nullptr, RTSHORT, {}},
        bad{nullptr, RTSHORT, {}};
    wcs.resval.rint = 0;
    ucs.resval.rint = 1;
    dcs.resval.rint = 2;
    bad.resval.rint = 7;
    const ads_point p = {4, 3, 2};
    ads_point world, back, disp;
    // The 0 marks p as a point, so the UCS origin is added: x = 10 + 3.464 - 1.5 = 11.964 and y =
    // 5 + 2 + 2.598 = 9.598.
    ASSERT_EQ(acedTrans(p, &ucs, &wcs, 0, world), RTNORM);
    const double a = std::numbers::pi / 6;
    EXPECT_NEAR(world[0], 10 + 4 * std::cos(a) - 3 * std::sin(a), 1e-9);
    EXPECT_NEAR(world[1], 5 + 4 * std::sin(a) + 3 * std::cos(a), 1e-9);
    EXPECT_NEAR(world[2], 2, 1e-9);
    ASSERT_EQ(acedTrans(world, &wcs, &dcs, 0, back), RTNORM);
    // The same array is input and output here, so the transform must also work in place.
    ASSERT_EQ(acedTrans(back, &dcs, &ucs, 0, back), RTNORM);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p[i], 1e-9);
    // The 1 marks p as a displacement: it is turned but not moved, so x is 1.964 without the
    // origin's 10.
    ASSERT_EQ(acedTrans(p, &ucs, &wcs, 1, disp), RTNORM);
    EXPECT_NEAR(disp[0], 4 * std::cos(a) - 3 * std::sin(a), 1e-9);
    EXPECT_EQ(acedTrans(p, &bad, &wcs, 0, disp), RTERROR);
    EXPECT_EQ(ShortVar("WORLDUCS"), 0);
    EXPECT_NEAR(Var("UCSXDIR").y, std::sin(a), 1e-12);
}

TEST_F(ViewTest, UcsFollowGivesThePlanViewAndTopViewResetsIt) {
    m_host->SetSysVar(CString("UCSFOLLOW"), 1);
    ASSERT_EQ(acedSetCurrentUCS(RotatedUcs()), Acad::eOk);
    // The view turns against the UCS, and the twist is given as a positive angle: -30 degrees
    // reads as 330, about 5.76 radians.
    EXPECT_NEAR(RealVar("VIEWTWIST"), 2 * std::numbers::pi - std::numbers::pi / 6, 1e-9);
    AcGeMatrix3d skew = RotatedUcs();
    // The x axis becomes (2, 0.5, 0), neither of unit length nor perpendicular to y, so the matrix
    // is no valid UCS.
    skew(0, 0) = 2;
    EXPECT_EQ(acedSetCurrentUCS(skew), Acad::eInvalidInput);
    ASSERT_EQ(acedSetCurrentUCS(AcGeMatrix3d()), Acad::eOk);
    EXPECT_EQ(ShortVar("WORLDUCS"), 1);
    Run("-view _top");
    EXPECT_NEAR(RealVar("VIEWTWIST"), 0, 1e-12);
    EXPECT_NEAR(Var("VIEWDIR").z, 1, 1e-12);
}

// The view shows y from 980 to 1030 around line b. The crossing window spans both lines, yet only
// b is selected, because line a lies outside the view.
TEST_F(ViewTest, SetCurrentViewMovesWhatWindowSelectionSees) {
    Line("a", 0, 0, 10, 10);
    Line("b", 1000, 1000, 1010, 1010);
    AcDbViewTableRecord view;
    view.setCenterPoint(AcGePoint2d(1005, 1005));
    view.setHeight(50);
    view.setWidth(50);
    ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
    EXPECT_NEAR(Var("VIEWCTR").x, 1005, 1e-9);
    EXPECT_NEAR(RealVar("VIEWSIZE"), 50, 1e-9);
    const ads_point p1 = {-100, -100, 0}, p2 = {2000, 2000, 0};
    ads_name ss;
    ASSERT_EQ(acedSSGet(L"C", p1, p2, nullptr, ss), RTNORM);
    EXPECT_EQ(Names(ss), std::vector<std::string>{"b"});
    // A view without height is refused, as is a null view.
    view.setHeight(0);
    EXPECT_EQ(acedSetCurrentView(&view, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eInvalidInput);
}

TEST_F(ViewTest, TargetOfADatabaseReadOnTheSideIsItsOwn) {
    AcDbViewTableRecord view;
    view.setCenterPoint(AcGePoint2d(0, 0));
    view.setHeight(50);
    view.setWidth(50);
    view.setTarget(AcGePoint3d(300, 200, 0));
    ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
    EXPECT_NEAR(Var("TARGET").x, 300, 1e-9);

    AcDbDatabase side(true, true);
    // The side database's current viewport: the first of its *Active records (a tiled model space
    // has several).
    AcDbViewportTable* table = nullptr;
    ASSERT_EQ(side.getViewportTable(table, AcDb::kForRead), Acad::eOk);
    AcDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt(L"*Active", active, AcDb::kForWrite), Acad::eOk);
    active->setTarget(AcGePoint3d(7, 8, 0));
    active->close();
    table->close();
    AcDbDatabase* open = acdbHostApplicationServices()->workingDatabase();
    // TARGET is read from the working database, so swapping it shows the side database's own
    // value. The checks up to the restore are EXPECTs: a failing one does not leave the test with
    // the working database still pointing at the local side.
    acdbHostApplicationServices()->setWorkingDatabase(&side);
    EXPECT_NEAR(Var("TARGET").x, 7, 1e-9);
    EXPECT_NEAR(Var("TARGET").y, 8, 1e-9);
    acdbHostApplicationServices()->setWorkingDatabase(open);
    EXPECT_NEAR(Var("TARGET").x, 300, 1e-9);
}

CString TextVar(const char* name) {
    resbuf rb;
    EXPECT_EQ(acedGetVar(CString(name), &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSTR);
    const CString text(rb.resval.rstring);
    // The string acedGetVar hands out belongs to the caller; it is freed only after text has its
    // copy.
    acutDelString(rb.resval.rstring);
    return text;
}

int SetShort(const char* name, int value) {
    resbuf rb{nullptr, RTSHORT, {}};
    rb.resval.rint = static_cast<short>(value);
    return acedSetVar(CString(name), &rb);
}

// Three ways of switching layouts must leave the same state: the layout manager, CTAB and
// TILEMODE. Names match whatever their case, and CTAB answers with the layout's own spelling.
TEST_F(ViewTest, CtabTilemodeAndCvportFollowTheCurrentLayout) {
    AcDbLayoutManager* layouts = acdbLayoutManager();
    struct Step {
        const char* action; // "id NAME", "name NAME", "ctab NAME" or "tilemode N"
        const char* ctab;
        int tilemode, cvport;
    };
    // Each step starts from the layout the previous one left, so the rows cannot be reordered
    // freely. Model goes with TILEMODE 1 and CVPORT 2, Layout1 with TILEMODE 0 and CVPORT 1.
    const Step steps[] = {
        {"id Layout1", "Layout1", 0, 1}, {"name Model", "Model", 1, 2},     {"name layout1", "Layout1", 0, 1},
        {"tilemode 1", "Model", 1, 2},   {"ctab Layout1", "Layout1", 0, 1}, {"ctab MODEL", "Model", 1, 2},
        {"tilemode 0", "Layout1", 0, 1},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        // The argument is what follows the first space: "tilemode 1" gives "1", "ctab MODEL" gives
        // "MODEL".
        const std::string arg = action.substr(action.find(' ') + 1);
        const CString name = CString::FromUtf8(arg);
        if (action.starts_with("id "))
            ASSERT_EQ(layouts->setCurrentLayoutId(layouts->findLayoutNamed(name, db)), Acad::eOk);
        else if (action.starts_with("name "))
            ASSERT_EQ(layouts->setCurrentLayout(name, db), Acad::eOk);
        else if (action.starts_with("tilemode "))
            ASSERT_EQ(SetShort("TILEMODE", std::stoi(arg)), RTNORM);
        else {
            resbuf rb{nullptr, RTSTR, {}};
            // rstring is not const, hence the cast; name owns the buffer and outlives the call.
            rb.resval.rstring = const_cast<ACHAR*>(name.GetString());
            ASSERT_EQ(acedSetVar(L"CTAB", &rb), RTNORM) << step.action;
        }
        EXPECT_EQ(TextVar("CTAB").ToUtf8(), step.ctab) << step.action;
        EXPECT_EQ(ShortVar("TILEMODE"), step.tilemode) << step.action;
        EXPECT_EQ(ShortVar("CVPORT"), step.cvport) << step.action;
    }
    // A layout keeps the viewport made active in it; another layout has its own.
    ASSERT_EQ(SetShort("CVPORT", 2), RTNORM);
    EXPECT_EQ(ShortVar("CVPORT"), 2);
    AcDbObjectId second, block;
    {
        AcAxDocLock lock(db);
        ASSERT_EQ(layouts->createLayout(L"Sheet 2", second, block, db), Acad::eOk);
    }
    ASSERT_EQ(layouts->setCurrentLayoutId(second), Acad::eOk);
    EXPECT_EQ(ShortVar("CVPORT"), 1);
    ASSERT_EQ(layouts->setCurrentLayout(L"Model", db), Acad::eOk);
    EXPECT_EQ(ShortVar("CVPORT"), 2);
    ASSERT_EQ(layouts->setCurrentLayout(L"Layout1", db), Acad::eOk);
    // Model has 2 from the start, so this is the check that shows memory: Layout1 began at 1, was
    // set to 2 and keeps it after visits to two other layouts.
    EXPECT_EQ(ShortVar("CVPORT"), 2);
    // A layout that does not exist is refused and nothing changes.
    resbuf rb{nullptr, RTSTR, {}};
    rb.resval.rstring = const_cast<ACHAR*>(L"No such layout");
    EXPECT_NE(acedSetVar(L"CTAB", &rb), RTNORM);
    EXPECT_EQ(TextVar("CTAB").ToUtf8(), "Layout1");
}

TEST_F(ViewTest, PaperSpaceViewsApplyToTheCurrentLayoutsPaperSpace) {
    AcDbViewTableRecord paper;
    paper.setIsPaperspaceView(true);
    paper.setCenterPoint(AcGePoint2d(210, 148.5));
    paper.setHeight(400);
    paper.setWidth(400);
    // The model is current: there is no paper space to apply it to.
    EXPECT_EQ(acedSetCurrentView(&paper, nullptr), Acad::eNotInPaperspace);
    // Kept so that the end of the test can show that the model's view height really changed.
    const double modelSize = RealVar("VIEWSIZE");

    ASSERT_EQ(acdbLayoutManager()->setCurrentLayout(L"Layout1", db), Acad::eOk);
    ASSERT_EQ(acedSetCurrentView(&paper, nullptr), Acad::eOk);
    EXPECT_NEAR(RealVar("VIEWSIZE"), 400, 1e-9);
    EXPECT_NEAR(Var("VIEWCTR").x, 210, 1e-9);

    // A model view set meanwhile goes to the model viewport; the paper view stays.
    AcDbViewTableRecord model;
    model.setCenterPoint(AcGePoint2d(1000, 1000));
    model.setHeight(50);
    model.setWidth(50);
    ASSERT_EQ(acedSetCurrentView(&model, nullptr), Acad::eOk);
    // CVPORT is still 1, the paper space itself, so VIEWSIZE keeps answering the paper view's 400.
    EXPECT_NEAR(RealVar("VIEWSIZE"), 400, 1e-9);
    // A floating viewport active: the model view shows.
    ASSERT_EQ(SetShort("CVPORT", 2), RTNORM);
    EXPECT_NEAR(RealVar("VIEWSIZE"), 50, 1e-9);
    ASSERT_EQ(SetShort("CVPORT", 1), RTNORM);
    EXPECT_NEAR(RealVar("VIEWSIZE"), 400, 1e-9);

    ASSERT_EQ(acdbLayoutManager()->setCurrentLayout(L"Model", db), Acad::eOk);
    // The model view set while Layout1 was current also shows on the Model tab.
    EXPECT_NEAR(RealVar("VIEWSIZE"), 50, 1e-9);
    EXPECT_NE(RealVar("VIEWSIZE"), modelSize);
}

} // namespace
