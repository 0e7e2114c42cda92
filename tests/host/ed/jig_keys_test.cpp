#include "drawing_fixture.h"

#include "host/ed/aced.h"
#include "host/ed/jig.h"

#include <string>
#include <vector>

namespace {

// Drags a line from the origin to the cursor, logging the protocol's calls.
class LineJig : public AcEdJig {
public:
    DragStatus sampler() override {
        AcGePoint3d point;
        const DragStatus status = acquirePoint(point);
        log.push_back("sample");
        if (status == kNormal && point == m_last)
            return kNoChange;
        m_last = point;
        return status;
    }
    Adesk::Boolean update() override {
        log.push_back("update");
        m_line.setEndPoint(m_last);
        return true;
    }
    AcDbEntity* entity() const override { return const_cast<AcDbLine*>(&m_line); }

    std::vector<std::string> log;
    AcDbLine m_line;
    AcGePoint3d m_last{-1, -1, -1};
};

AcEdJig::DragStatus g_status;
std::vector<std::string> g_log;
AcGePoint3d g_end;

void DragCommand() {
    LineJig jig;
    g_status = jig.drag();
    g_log = jig.log;
    g_end = jig.m_line.endPoint();
}

using JigTest = DrawingTest;

TEST_F(JigTest, MovesSampleAndUpdateUntilThePick) {
    acedRegCmds->addCommand(L"T", L"DRAG", L"DRAG", ACRX_CMD_MODAL, DragCommand);
    struct Case {
        const char* script;
        AcEdJig::DragStatus status;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"DRAG\n::move 1,1\n::move 1,1\n::move 2,2\n3,3\n",
         AcEdJig::kNormal,
         {"sample", "update", "sample", "sample", "update", "sample", "update"}},
        {"DRAG\n::move 1,1\n3,3,0\n", AcEdJig::kNormal, {"sample", "update", "sample", "update"}},
        {"DRAG\n::move 1,1\n\n", AcEdJig::kNull, {"sample", "update", "sample"}},
        {"DRAG\n\x03", AcEdJig::kCancel, {"sample"}},
    };
    for (const Case& c : cases) {
        Run(c.script);
        EXPECT_EQ(g_status, c.status) << c.script;
        EXPECT_EQ(g_log, c.log) << c.script;
    }
    Run("DRAG\n::move 1,1\n4,5\n");
    EXPECT_EQ(g_end, AcGePoint3d(4, 5, 0));
    const auto& drawn = m_host->transientGraphics().Primitives();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].points.back(), AcGePoint3d(4, 5, 0));
}

std::vector<std::pair<UINT, WPARAM>> g_messages;

void Watch(const MSG* msg) {
    g_messages.emplace_back(msg->message, msg->wParam);
}

void HeldTab() {
    ads_point p;
    acedGetPoint(nullptr, L"\nPoint: ", p);
    g_status = (GetAsyncKeyState(VK_TAB) & 0x8000) != 0 ? AcEdJig::kNormal : AcEdJig::kNull;
}

class Monitor : public AcEdInputPointMonitor {
public:
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult&) override {
        points.push_back(input.rawPoint());
        if (input.drawContext() != nullptr)
            input.drawContext()->geometry().circle(input.rawPoint(), 1.0, AcGeVector3d(0, 0, 1));
        return Acad::eOk;
    }
    std::vector<AcGePoint3d> points;
};

TEST_F(JigTest, KeyDirectivesReachTheWatcherAndKeyState) {
    ASSERT_TRUE(acedRegisterWatchWinMsg(Watch));
    acedRegCmds->addCommand(L"T", L"HELD", L"HELD", ACRX_CMD_MODAL, HeldTab);
    Run("::key Tab\n::key s\n::key PgDn\n");
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_TAB}, {WM_CHAR, L'\t'}, {WM_KEYDOWN, 'S'}, {WM_CHAR, L's'}, {WM_KEYDOWN, VK_NEXT}};
    EXPECT_EQ(g_messages, expected);
    Run("HELD\n::hold Tab\n1,1\n::release Tab\n");
    EXPECT_EQ(g_status, AcEdJig::kNormal);
    EXPECT_EQ(GetKeyState(VK_TAB), 0);
    EXPECT_TRUE(acedRemoveWatchWinMsg(Watch));
    g_messages.clear();
    Run("::key Tab\n");
    EXPECT_TRUE(g_messages.empty());
    Run("::key Nonsense\n");
    EXPECT_NE(m_host->processor().InputError().Find(CString("::key Nonsense")), -1);
}

TEST_F(JigTest, CursorMovesCallPointMonitorsWithADrawContext) {
    Monitor monitor;
    AcEdInputPointManager* manager = m_host->documents().curDocument()->inputPointManager();
    ASSERT_EQ(manager->addPointMonitor(&monitor), Acad::eOk);
    acedRegCmds->addCommand(L"T", L"HELD", L"HELD", ACRX_CMD_MODAL, HeldTab);
    Run("HELD\n::move 7,8\n1,1\n");
    ASSERT_EQ(monitor.points.size(), 1u);
    EXPECT_EQ(monitor.points[0], AcGePoint3d(7, 8, 0));
    ASSERT_EQ(m_host->transientGraphics().Primitives().size(), 1u);
    EXPECT_EQ(m_host->transientGraphics().Primitives()[0].kind, host::DrawnPrimitive::Kind::Circle);
    EXPECT_EQ(manager->removePointMonitor(&monitor), Acad::eOk);
    EXPECT_EQ(manager->removePointMonitor(&monitor), Acad::eOk);
}

// Notes, for each point it is called with, the end of the line the jig had drawn by then.
class JigWatcher : public AcEdInputPointMonitor {
public:
    explicit JigWatcher(host::EditorHost& host) : m_host(host) {}
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult&) override {
        const std::vector<host::DrawnPrimitive>& drawn = m_host.transientGraphics().Primitives();
        seen.emplace_back(input.rawPoint(), drawn.size() == 1 && !drawn[0].points.empty()
                                                ? drawn[0].points.back()
                                                : AcGePoint3d(-99, -99, -99));
        return Acad::eOk;
    }
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> seen; // the point, the jig's line end

private:
    host::EditorHost& m_host;
};

TEST_F(JigTest, PointMonitorsSeeWhatTheJigDrewForTheSamePoint) {
    acedRegCmds->addCommand(L"T", L"DRAG", L"DRAG", ACRX_CMD_MODAL, DragCommand);
    JigWatcher watcher(*m_host);
    AcEdInputPointManager* manager = m_host->documents().curDocument()->inputPointManager();
    ASSERT_EQ(manager->addPointMonitor(&watcher), Acad::eOk);
    // A jump, the same point again (the sampler answers "no change"), another jump.
    Run("DRAG\n::move 1,1\n::move 1,1\n::move 40,25\n40,25\n");
    const std::vector<std::pair<AcGePoint3d, AcGePoint3d>> expected = {
        {{1, 1, 0}, {1, 1, 0}}, {{1, 1, 0}, {1, 1, 0}}, {{40, 25, 0}, {40, 25, 0}}};
    EXPECT_EQ(watcher.seen, expected);
    EXPECT_EQ(manager->removePointMonitor(&watcher), Acad::eOk);
}

} // namespace
