// ALL at "选择对象": every entity of the current space not on a frozen layer, whatever the view
// shows, with the selection's filter.

#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// What the command SELECTFILTERED selected last, by the test's names of the entities.
resbuf* g_filter = nullptr;
ads_name g_selected;
int g_status = RTNONE;

void SelectFiltered() {
    g_status = acedSSGet(nullptr, nullptr, nullptr, g_filter, g_selected);
}

class SelectionAllTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        acedRegCmds->addCommand(L"T", L"SELECTFILTERED", L"SELECTFILTERED", ACRX_CMD_MODAL, SelectFiltered);
        AddLayer("OFF", true, false);
        AddLayer("ICE", false, true);
        Line("in view", 10, 10, 20, 20);
        Add("ring", new AcDbCircle(AcGePoint3d(80, 80, 0), AcGeVector3d(0, 0, 1), 5));
        Line("on an off layer", 12, 12, 18, 18, "OFF");
        Line("on a frozen layer", 14, 12, 16, 18, "ICE");
        Line("far out of view", 5e6, 5e6, 5e6 + 10, 5e6 + 10);
        const AcDbObjectId invisible = Line("invisible", 30, 30, 40, 40);
        const AcDbObjectId erased = Line("erased", 50, 50, 60, 60);
        AcAxDocLock lock(db);
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, invisible, AcDb::kForWrite), Acad::eOk);
        entity->setVisibility(AcDb::kInvisible);
        entity->close();
        ASSERT_EQ(acdbOpenAcDbEntity(entity, erased, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
        // One on the first layout's paper.
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
        ASSERT_EQ(paper->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
        paper->close();
        names[id] = "on paper";
    }
    // The names of what SELECTFILTERED selects with the filter from the answer.
    List Selected(const char* answer, resbuf* filter = nullptr) {
        g_filter = filter;
        g_status = RTNONE;
        Run((std::string("SELECTFILTERED\n") + answer + "\n\n").c_str());
        if (g_status != RTNORM)
            return {"<status " + std::to_string(g_status) + ">"};
        List found = Names(g_selected);
        acedSSFree(g_selected);
        return found;
    }
};

TEST_F(SelectionAllTest, AllTakesEveryEntityOfTheCurrentSpaceThatIsNotOnAFrozenLayer) {
    resbuf* onOff = acutBuildList(8, L"OFF", RTNONE);
    resbuf* circles = acutBuildList(RTDXF0, L"CIRCLE", RTNONE);
    struct Case {
        const char* what;
        int tilemode;
        resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {"model space", 1, nullptr, {"in view", "ring", "on an off layer", "far out of view", "invisible"}},
        {"model space, layer OFF", 1, onOff, {"on an off layer"}},
        {"model space, circles", 1, circles, {"ring"}},
        {"the paper layout", 0, nullptr, {"on paper"}},
    };
    for (const Case& c : cases) {
        resbuf tilemode{nullptr, RTSHORT, {}};
        tilemode.resval.rint = static_cast<short>(c.tilemode);
        ASSERT_EQ(acedSetVar(L"TILEMODE", &tilemode), RTNORM) << c.what;
        EXPECT_EQ(Selected("ALL", c.filter), c.expected) << c.what;
    }
    acutRelRb(onOff);
    acutRelRb(circles);
}

} // namespace
