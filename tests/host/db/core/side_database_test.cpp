/*
 * Tests transfers between drawing databases: writing chosen entities or one block out to a new
 * database, and inserting a whole database as a block. Each test fills a source with boxes, runs
 * the transfer and reads the result back from the block's unerased entities in append order. The
 * caller owns the database that wblock hands out, so a unique_ptr takes it over at once.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Neither cast is checked, so the id must name a block record whose unerased entities are all
// TestBox.
std::vector<AcDbExtents> Boxes(AcDbObjectId blockId) {
    std::vector<AcDbExtents> boxes;
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    for (const AcDbObjectId& id : block->entityIds())
        if (!id.isErased())
            boxes.push_back(TestBox::cast(host::ObjectOf(id))->box());
    return boxes;
}

TEST(SideDatabase, WblockCopiesEntitiesWithTheirLayersAboutTheBasePoint) {
    AcDbDatabase db;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"Frames");
    AcCmColor color;
    color.setColorIndex(118);
    layer->setColor(color);
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
    AcDbObjectIdArray ids;
    // This box reaches 10 units either way from the base point (100, 50), so its copy must span
    // -10 to 10 on both axes.
    ids.append(AppendBox(db, AcGePoint3d(90, 40, 0), AcGePoint3d(110, 60, 0), L"Frames"));
    ids.append(AppendBox(db, AcGePoint3d(100, 50, 0), AcGePoint3d(101, 51, 0)));

    AcDbDatabase* out = nullptr;
    ASSERT_EQ(db.wblock(out, ids, AcGePoint3d(100, 50, 0)), Acad::eOk);
    std::unique_ptr<AcDbDatabase> side(out);
    const std::vector<AcDbExtents> boxes = Boxes(side->modelSpaceId());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], AcDbExtents(AcGePoint3d(-10, -10, 0), AcGePoint3d(10, 10, 0)));
    const auto* copy = TestBox::cast(
        host::ObjectOf(AcDbBlockTableRecord::cast(host::ObjectOf(side->modelSpaceId()))->entityIds()[0]));
    EXPECT_EQ(copy->layer(), CString("Frames"));
    // The copy's layer must live in the new database; the colour 118 shows that the record's data
    // came along with its name.
    EXPECT_EQ(copy->layerId().database(), side.get());
    EXPECT_EQ(AcDbLayerTableRecord::cast(host::ObjectOf(copy->layerId()))->color().colorIndex(), 118);
    // The source is untouched.
    EXPECT_EQ(Boxes(db.modelSpaceId()).size(), 2u);
}

TEST(SideDatabase, InsertMakesOrRedefinesABlock) {
    AcDbDatabase source;
    AppendBox(source, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    source.setInsbase(AcGePoint3d(5, 5, 0));
    AcDbDatabase target;
    AcDbObjectId blockId;
    ASSERT_EQ(target.insert(blockId, L"Z_TK_BK1", &source), Acad::eOk);
    EXPECT_EQ(Boxes(blockId).size(), 1u);
    // The source's insertion base becomes the origin of the block.
    EXPECT_EQ(AcDbBlockTableRecord::cast(host::ObjectOf(blockId))->origin(), AcGePoint3d(5, 5, 0));

    AcDbDatabase second;
    AppendBox(second, AcGePoint3d(2, 2, 0), AcGePoint3d(3, 3, 0));
    AppendBox(second, AcGePoint3d(4, 4, 0), AcGePoint3d(5, 5, 0));
    AcDbObjectId again;
    // The name matches without case, so the record keeps its id while its one box gives way to the
    // two of the second database.
    ASSERT_EQ(target.insert(again, L"z_tk_bk1", &second), Acad::eOk);
    EXPECT_EQ(again, blockId);
    EXPECT_EQ(Boxes(blockId).size(), 2u);

    EXPECT_EQ(target.insert(again, L"*Model_Space", &second), Acad::eIllegalReplacement);
    EXPECT_EQ(target.insert(again, L"", &second), Acad::eInvalidInput);
    EXPECT_EQ(target.insert(again, L"self", &target), Acad::eSelfReference);
}

TEST(SideDatabase, WblockOfABlockKeepsItsCoordinates) {
    AcDbDatabase source;
    AppendBox(source, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbDatabase db;
    AcDbObjectId blockId;
    ASSERT_EQ(db.insert(blockId, L"B", &source), Acad::eOk);
    AcDbDatabase* out = nullptr;
    ASSERT_EQ(db.wblock(out, blockId), Acad::eOk);
    std::unique_ptr<AcDbDatabase> side(out);
    // No base point is passed here, so the box must come back at 0 to 1, unmoved.
    EXPECT_EQ(Boxes(side->modelSpaceId()),
              (std::vector<AcDbExtents>{AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))}));
}

} // namespace
