// L at "选择对象" and acedSSGet's "L": the entity created last in the current space that shows,
// with the selection's filter; entities created later elsewhere are not looked at.

#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// What the command SELECTBY selected last, by the test's names of the entities.
const ACHAR* g_mode = nullptr;
resbuf* g_filter = nullptr;
ads_name g_selected;
int g_status = RTNONE;

void SelectBy() {
    g_status = acedSSGet(g_mode, nullptr, nullptr, g_filter, g_selected);
}

class SelectionLastTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        acedRegCmds->addCommand(L"T", L"SELECTBY", L"SELECTBY", ACRX_CMD_MODAL, SelectBy);
        AddLayer("OFF", true, false);
        AddLayer("ICE", false, true);
        Line("first", 10, 10, 20, 20);
        Add("last that shows", new AcDbCircle(AcGePoint3d(5e6, 5e6, 0), AcGeVector3d(0, 0, 1), 5));
        Line("on an off layer", 12, 12, 18, 18, "OFF");
        Line("on a frozen layer", 14, 12, 16, 18, "ICE");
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
        // Created after all of them: one on the first layout's paper, then one in a block definition.
        AcDbBlockTableRecord* paper = nullptr;
        ASSERT_EQ(acdbOpenObject(paper, db->paperSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
        ASSERT_EQ(paper->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
        paper->close();
        names[id] = "on paper";
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(L"LATER");
        ASSERT_EQ(table->add(block), Acad::eOk);
        table->close();
        line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        ASSERT_EQ(block->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
        block->close();
        names[id] = "in a block";
    }
    // The names of what SELECTBY selects with the filter: prompted, answered by `answer`, or with
    // the mode and no prompt.
    List Selected(const ACHAR* mode, const char* answer, resbuf* filter) {
        g_mode = mode;
        g_filter = filter;
        g_status = RTNONE;
        Run(mode == nullptr ? (std::string("SELECTBY\n") + answer + "\n\n").c_str() : "SELECTBY\n");
        if (g_status != RTNORM)
            return {"<status " + std::to_string(g_status) + ">"};
        List found = Names(g_selected);
        acedSSFree(g_selected);
        return found;
    }
};

TEST_F(SelectionLastTest, LastTakesTheLastEntityOfTheCurrentSpaceThatShows) {
    resbuf* lines = acutBuildList(RTDXF0, L"LINE", RTNONE);
    const std::string none = "<status " + std::to_string(RTERROR) + ">";
    struct Case {
        const char* what;
        int tilemode;
        resbuf* filter;
        List expected;
    };
    const Case cases[] = {
        {"model space", 1, nullptr, {"last that shows"}},
        {"model space, lines only: the last that shows is a circle", 1, lines, {none}},
        {"the paper layout", 0, nullptr, {"on paper"}},
    };
    for (const Case& c : cases) {
        resbuf tilemode{nullptr, RTSHORT, {}};
        tilemode.resval.rint = static_cast<short>(c.tilemode);
        ASSERT_EQ(acedSetVar(L"TILEMODE", &tilemode), RTNORM) << c.what;
        EXPECT_EQ(Selected(nullptr, "L", c.filter), c.expected) << c.what << ", answered L";
        EXPECT_EQ(Selected(L"L", nullptr, c.filter), c.expected) << c.what << ", acedSSGet \"L\"";
    }
    acutRelRb(lines);
}

} // namespace
