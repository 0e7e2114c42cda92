#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layout.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    const AcDbObjectId first = manager->findLayoutNamed(L"layout1", &db);
    ASSERT_FALSE(first.isNull());
    AcDbObjectId second, secondBlock, third, thirdBlock;
    ASSERT_EQ(manager->createLayout(L"Sheet B", second, secondBlock, &db), Acad::eOk);
    ASSERT_EQ(manager->createLayout(L"Sheet C", third, thirdBlock, &db), Acad::eOk);
    AcDbObjectId duplicate, duplicateBlock;
    EXPECT_EQ(manager->createLayout(L"sheet b", duplicate, duplicateBlock, &db), Acad::eDuplicateKey);
    EXPECT_TRUE(duplicate.isNull());
    EXPECT_EQ(manager->countLayouts(&db), 4);
    EXPECT_TRUE(db.tilemode());
    EXPECT_EQ(db.currentSpaceId(), db.modelSpaceId());

    ASSERT_EQ(manager->setCurrentLayout(L"Sheet C", &db), Acad::eOk);
    EXPECT_FALSE(db.tilemode());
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
    ASSERT_EQ(manager->getActiveLayoutName(name, false, &db), Acad::eOk);
    EXPECT_EQ(name, CString("Layout1"));
    EXPECT_EQ(manager->setCurrentLayout(L"nope", &db), Acad::eKeyNotFound);
}

TEST(Layouts, RenameAndDeleteKeepNamesConsistent) {
    AcDbDatabase db;
    AcDbLayoutManager* manager = acdbLayoutManager();
    AcDbObjectId second, secondBlock;
    ASSERT_EQ(manager->createLayout(L"Two", second, secondBlock, &db), Acad::eOk);
    EXPECT_EQ(manager->renameLayout(L"Two", L"layout1", &db), Acad::eDuplicateKey);
    EXPECT_EQ(manager->renameLayout(L"Model", L"X", &db), Acad::eInvalidInput);
    ASSERT_EQ(manager->renameLayout(L"Two", L"平面图", &db), Acad::eOk);
    EXPECT_EQ(manager->findLayoutNamed(L"平面图", &db), second);
    ASSERT_EQ(manager->setCurrentLayoutId(second), Acad::eOk);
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

} // namespace
