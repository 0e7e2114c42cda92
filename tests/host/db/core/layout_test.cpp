/*
 * Tests paper and model layouts through the layout manager, plot settings copied between objects,
 * and the choice of a layout's own viewport. Layouts and blocks refer to each other by id, so the
 * helpers go from a layout to its block or from the paper space block to its layout, closing what
 * they open. Switching layouts moves the block names while the ids stay, which is why the tests
 * hold on to ids and look the names up anew. The viewport tests build paper space from a list of
 * numbers and compare the result directly, then again after a DXF write and read.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/viewport.h"
#include "host/db/layout.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Goes from the layout to its block and checks that the block names the same layout, so each name
// comparison also tests the link in both directions.
std::wstring BlockName(AcDbObjectId layoutId) {
    AcDbLayout* layout = nullptr;
    EXPECT_EQ(acdbOpenObject(layout, layoutId), Acad::eOk);
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, layout->getBlockTableRecordId()), Acad::eOk);
    std::wstring name = block->nameText();
    EXPECT_EQ(block->getLayoutId(), layoutId);
    block->close();
    layout->close();
    return name;
}

TEST(Layouts, SwitchingRenamesPaperSpaceBlocks) {
    AcDbDatabase db;
    AcDbLayoutManager* manager = acdbLayoutManager();
    // A new database already has "Layout1"; the lower-case spelling finds it, so the lookup
    // ignores case.
    const AcDbObjectId first = manager->findLayoutNamed(L"layout1", &db);
    ASSERT_FALSE(first.isNull());
    AcDbObjectId second, secondBlock, third, thirdBlock;
    ASSERT_EQ(manager->createLayout(L"Sheet B", second, secondBlock, &db), Acad::eOk);
    ASSERT_EQ(manager->createLayout(L"Sheet C", third, thirdBlock, &db), Acad::eOk);
    AcDbObjectId duplicate, duplicateBlock;
    EXPECT_EQ(manager->createLayout(L"sheet b", duplicate, duplicateBlock, &db), Acad::eDuplicateKey);
    EXPECT_TRUE(duplicate.isNull());
    // Model, Layout1, Sheet B and Sheet C make 4; the refused "sheet b" added nothing and left its
    // id null.
    EXPECT_EQ(manager->countLayouts(&db), 4);
    EXPECT_TRUE(db.tilemode());
    EXPECT_EQ(db.currentSpaceId(), db.modelSpaceId());

    ASSERT_EQ(manager->setCurrentLayout(L"Sheet C", &db), Acad::eOk);
    EXPECT_FALSE(db.tilemode());
    // The current layout's block takes the plain name and the other paper blocks are numbered from
    // 0 in layout order: with Sheet C current, Layout1 gets 0 and Sheet B gets 1. The names move
    // between blocks, while the block ids stay with their layouts.
    EXPECT_EQ(BlockName(third), L"*Paper_Space");
    EXPECT_EQ(BlockName(first), L"*Paper_Space0");
    EXPECT_EQ(BlockName(second), L"*Paper_Space1");
    EXPECT_EQ(db.currentSpaceId(), thirdBlock);
    EXPECT_EQ(db.paperSpaceId(), thirdBlock);
    CString name;
    ASSERT_EQ(manager->getActiveLayoutName(name, true, &db), Acad::eOk);
    EXPECT_EQ(name, CString("Sheet C"));

    ASSERT_EQ(manager->setCurrentLayoutId(first), Acad::eOk);
    EXPECT_EQ(BlockName(first), L"*Paper_Space");
    EXPECT_EQ(BlockName(second), L"*Paper_Space0");
    EXPECT_EQ(BlockName(third), L"*Paper_Space1");

    ASSERT_EQ(manager->setCurrentLayout(L"MODEL", &db), Acad::eOk);
    EXPECT_TRUE(db.tilemode());
    ASSERT_EQ(manager->getActiveLayoutName(name, true, &db), Acad::eOk);
    EXPECT_EQ(name, CString("Model"));
    // With true the answer is the Model tab that is now active; with false it is the paper layout
    // that was current last, here Layout1 from setCurrentLayoutId above.
    ASSERT_EQ(manager->getActiveLayoutName(name, false, &db), Acad::eOk);
    EXPECT_EQ(name, CString("Layout1"));
    EXPECT_EQ(manager->setCurrentLayout(L"nope", &db), Acad::eKeyNotFound);
}

TEST(Layouts, RenameAndDeleteKeepNamesConsistent) {
    AcDbDatabase db;
    AcDbLayoutManager* manager = acdbLayoutManager();
    AcDbObjectId second, secondBlock;
    ASSERT_EQ(manager->createLayout(L"Two", second, secondBlock, &db), Acad::eOk);
    // The new name collides with Layout1 although the case differs, and the Model layout cannot be
    // renamed at all.
    EXPECT_EQ(manager->renameLayout(L"Two", L"layout1", &db), Acad::eDuplicateKey);
    EXPECT_EQ(manager->renameLayout(L"Model", L"X", &db), Acad::eInvalidInput);
    ASSERT_EQ(manager->renameLayout(L"Two", L"平面图", &db), Acad::eOk);
    EXPECT_EQ(manager->findLayoutNamed(L"平面图", &db), second);
    ASSERT_EQ(manager->setCurrentLayoutId(second), Acad::eOk);
    // The layout deleted here is the current one, so Layout1 has to take over and its block gets
    // the plain "*Paper_Space" name, checked below. Layout1 is then the last paper layout and its
    // deletion is refused, which leaves Model and Layout1, a count of 2.
    ASSERT_EQ(manager->deleteLayout(L"平面图", &db), Acad::eOk);
    EXPECT_EQ(manager->deleteLayout(L"Layout1", &db), Acad::eInvalidInput);
    EXPECT_EQ(manager->countLayouts(&db), 2);
    EXPECT_EQ(BlockName(manager->findLayoutNamed(L"Layout1", &db)), L"*Paper_Space");
}

TEST(Layouts, TabOrderWalkOfTheLayoutDictionary) {
    AcDbDatabase db;
    const std::vector<AcDbObjectId> layouts = host::LayoutsInTabOrder(db);
    ASSERT_EQ(layouts.size(), 2u);
    AcDbLayout* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, layouts[0]), Acad::eOk);
    CString name;
    model->getLayoutName(name);
    EXPECT_EQ(name, CString("Model"));
    EXPECT_EQ(model->getTabOrder(), 0);
    EXPECT_EQ(model->getBlockTableRecordId(), db.modelSpaceId());
    model->close();
}

// The viewports of the paper layout, in drawing order, numbered as given (-1: no number).
std::vector<AcDbObjectId> AddViewports(AcDbDatabase& db, const std::vector<int>& numbers) {
    // The ids are returned in the order of the numbers, so index i in a test's list is also index
    // i here.
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* paper = nullptr;
    EXPECT_EQ(acdbOpenObject(paper, db.paperSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (const int number : numbers) {
        auto* viewport = new AcDbViewport();
        viewport->setNumber(number);
        viewport->setWidth(100);
        viewport->setHeight(50);
        AcDbObjectId id;
        EXPECT_EQ(paper->appendAcDbEntity(id, viewport), Acad::eOk);
        viewport->close();
        ids.push_back(id);
    }
    paper->close();
    return ids;
}

// Finds the layout through the paper space block, so it works on a database read from text without
// knowing the layout's name.
AcDbObjectId PaperLayout(AcDbDatabase& db) {
    AcDbBlockTableRecord* paper = nullptr;
    EXPECT_EQ(acdbOpenObject(paper, db.paperSpaceId()), Acad::eOk);
    const AcDbObjectId layout = paper->getLayoutId();
    paper->close();
    return layout;
}

// A page setup copied from a layout goes back whole, a device and a style table of another machine
// included (no validator checks them); a copy that changes nothing leaves the layout unmodified; a
// copy from anything but plot settings is refused.
TEST(Layouts, CopyFromPutsAPageSetupBackWhole) {
    AcDbDatabase db;
    const AcDbObjectId id = acdbLayoutManager()->findLayoutNamed(L"Model", &db);
    ASSERT_FALSE(id.isNull());
    host::PlotSettingsData office;
    office.plotCfgName = L"Missing_Plotter.pc3";
    office.canonicalMediaName = L"A3";
    office.currentStyleSheet = L"office.ctb";
    office.rotation = 1;
    office.windowMaxX = 430;
    office.printLineweights = false;
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, id, AcDb::kForWrite), Acad::eOk);
    layout->setPlotSettingsData(office);
    // A copy outside the database that keeps the page setup while the layout itself is changed
    // below. It is built with the layout's own model type.
    AcDbPlotSettings recorded(layout->modelType());
    ASSERT_EQ(recorded.copyFrom(layout), Acad::eOk);
    // Three fields differ from the recorded setup, so the equality check further down fails if
    // copyFrom leaves out one of them.
    host::PlotSettingsData changed = office;
    changed.plotCfgName = L"Z_PDF.pc3";
    changed.currentStyleSheet = L"彩色.ctb";
    changed.printLineweights = true;
    layout->setPlotSettingsData(changed);
    layout->close();

    ASSERT_EQ(acdbOpenObject(layout, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(layout->copyFrom(&recorded), Acad::eOk);
    EXPECT_TRUE(layout->isModified());
    layout->close();
    // The layout is closed and opened again so that isModified tells of the second copy alone;
    // without this the first copy, which did change it, would still show.
    ASSERT_EQ(acdbOpenObject(layout, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(layout->plotSettingsData() == office);
    EXPECT_EQ(layout->copyFrom(&recorded), Acad::eOk);
    EXPECT_FALSE(layout->isModified());
    const AcDbObjectId other = db.modelSpaceId();
    AcDbObject* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, other, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layout->copyFrom(block), Acad::eWrongObjectType);
    block->close();
    layout->close();
}

// A layout's own viewport is the one numbered 1, else, when none is numbered (made here, or read
// without numbers), the first; a layout whose viewports are numbered but none 1 has none, and its
// viewports all float. The viewport array gives the layout's own first.
TEST(Layouts, TheLayoutsOwnViewportIsTheOneNumberedOne) {
    struct Case {
        std::vector<int> numbers;
        int overall; // index, -1: none
    };
    // In {3, 1, 2} the number 1 stands at index 1. In {-1, 2} one viewport is numbered but none is
    // 1, so the unnumbered first one is not taken and the result is -1.
    const Case cases[] = {
        {{-1, -1, -1}, 0}, {{3, 1, 2}, 1}, {{2}, -1}, {{2, 3}, -1}, {{-1, 2}, -1}, {{}, -1},
    };
    for (const Case& c : cases) {
        AcDbDatabase db;
        const std::vector<AcDbObjectId> ids = AddViewports(db, c.numbers);
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, PaperLayout(db)), Acad::eOk);
        const AcDbObjectId overall = host::OverallViewport(*layout);
        const AcDbObjectIdArray array = layout->getViewportArray();
        layout->close();
        EXPECT_EQ(overall, c.overall < 0 ? AcDbObjectId() : ids[c.overall])
            << ::testing::PrintToString(c.numbers);
        // Builds the expected array by moving the layout's own viewport to the front and keeping
        // the others in order. For {3, 1, 2} the rotation covers the first two elements, which
        // gives ids 1, 0, 2; with an own viewport at index 0, or none, nothing moves.
        std::vector<AcDbObjectId> order = ids;
        if (c.overall > 0)
            std::rotate(order.begin(), order.begin() + c.overall, order.begin() + c.overall + 1);
        EXPECT_EQ(std::vector<AcDbObjectId>(array.begin(), array.end()), order)
            << ::testing::PrintToString(c.numbers);
    }
}

// A save keeps which viewport is the layout's own: one made here is written numbered 1 and read back
// as the layout's own, the others float; a layout read without its own is written without one.
TEST(Layouts, ASaveKeepsTheLayoutsOwnViewport) {
    // The first list has an own viewport by being unnumbered, the second has none because its
    // numbers skip 1.
    for (const std::vector<int>& numbers : {std::vector<int>{-1, -1}, std::vector<int>{2, 3}}) {
        AcDbDatabase db;
        AddViewports(db, numbers);
        std::string text;
        ASSERT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
        // The first argument keeps the database from building its default drawing, so the layouts
        // and viewports found below come from the text.
        AcDbDatabase read(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(read, text), Acad::eOk) << host::dxf::LastDxfError();
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, PaperLayout(read)), Acad::eOk);
        const AcDbObjectIdArray array = layout->getViewportArray();
        const AcDbObjectId overall = host::OverallViewport(*layout);
        layout->close();
        ASSERT_EQ(array.length(), 2) << text;
        std::vector<int> readNumbers;
        for (const AcDbObjectId& id : array) {
            AcDbViewport* viewport = nullptr;
            ASSERT_EQ(acdbOpenObject(viewport, id), Acad::eOk);
            readNumbers.push_back(viewport->number());
            viewport->close();
        }
        if (numbers.front() < 0) {
            EXPECT_EQ(overall, array[0]);
            // The two unnumbered viewports come back as 1 and 2: the first as the layout's own,
            // the second as a floating one.
            EXPECT_EQ(readNumbers, (std::vector<int>{1, 2}));
        } else {
            EXPECT_TRUE(overall.isNull());
            EXPECT_EQ(readNumbers, numbers);
        }
    }
}

} // namespace
