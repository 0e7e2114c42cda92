#pragma once
// A drawing holding, in model space, an entity of each kind an answer that takes from the whole
// current space (ALL, L) must tell apart: shown, on a layer that is off, on a frozen layer, out of
// the view, invisible, erased; one on the first layout's paper and one in a block definition,
// created after all of them. The command SELECTFILTERED selects with a filter, prompted or in a mode.

#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace space_selection {

// What SELECTFILTERED selected last.
inline const ACHAR* g_mode = nullptr;
inline resbuf* g_filter = nullptr;
inline ads_name g_selected;
inline int g_status = RTNONE;

inline void SelectFiltered() {
    g_status = acedSSGet(g_mode, nullptr, nullptr, g_filter, g_selected);
}

} // namespace space_selection

class SpaceSelectionTest : public DrawingTest {
protected:
    using List = std::vector<std::string>;

    void SetUp() override {
        DrawingTest::SetUp();
        acedRegCmds->addCommand(L"T", L"SELECTFILTERED", L"SELECTFILTERED", ACRX_CMD_MODAL,
                                space_selection::SelectFiltered);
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

    // The names of what SELECTFILTERED selects with the filter: prompted, answered by `answer`, or
    // in the mode, without a prompt.
    List Selected(const char* answer, resbuf* filter = nullptr, const ACHAR* mode = nullptr) {
        space_selection::g_mode = mode;
        space_selection::g_filter = filter;
        space_selection::g_status = RTNONE;
        Run(mode == nullptr ? (std::string("SELECTFILTERED\n") + answer + "\n\n").c_str()
                            : "SELECTFILTERED\n");
        if (space_selection::g_status != RTNORM)
            return {"<status " + std::to_string(space_selection::g_status) + ">"};
        List found = Names(space_selection::g_selected);
        acedSSFree(space_selection::g_selected);
        return found;
    }

    // Makes model space (1) or the first layout (0) current.
    void Tilemode(int tilemode) {
        resbuf value{nullptr, RTSHORT, {}};
        value.resval.rint = static_cast<short>(tilemode);
        ASSERT_EQ(acedSetVar(L"TILEMODE", &value), RTNORM);
    }
};
