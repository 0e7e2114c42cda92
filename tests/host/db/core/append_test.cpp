/*
 * Exercises adding entities to a block and setting their properties, with most cases going through
 * model space. Ownership is the main thread: until an append succeeds the caller still owns the
 * entity, afterwards the database does and the caller must close it. The later tests reopen what
 * was appended by id, so each open object is closed before the next step needs it.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "tests/host/db/core/test_box.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Append, RefusalLeavesTheEntityWithTheCaller) {
    AcDbDatabase db;
    auto box = std::make_unique<TestBox>();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // The id starts null and is checked after the refusal, so a failed append may not leave a
    // half-made id behind.
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, box.get()), Acad::eNotOpenForWrite);
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(box->objectId().isNull());
    space->close();

    // A record that belongs to no database cannot give out ids, so it refuses too, and the same
    // box can be tried again.
    AcDbBlockTableRecord loose;
    EXPECT_EQ(loose.appendAcDbEntity(id, box.get()), Acad::eNoDatabase);
    EXPECT_TRUE(box->objectId().isNull());

    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(space->appendAcDbEntity(id, nullptr), Acad::eNullEntityPointer);
    ASSERT_EQ(space->appendAcDbEntity(id, box.get()), Acad::eOk);
    // Released after the append succeeded: from here a unique_ptr would delete an object the
    // database owns.
    TestBox* owned = box.release();
    EXPECT_EQ(owned->objectId(), id);
    EXPECT_TRUE(owned->isWriteEnabled());
    // The entity is still open for write here, so the refusal is about its being in the database
    // already.
    EXPECT_EQ(space->appendAcDbEntity(owned), Acad::eAlreadyInDb);
    owned->close();
    space->close();
}

TEST(Append, KeepsAppendOrderAndResolvesCarriedNames) {
    AcDbDatabase db;
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"Frames");
    AcDbObjectId framesId;
    ASSERT_EQ(layers->add(framesId, layer), Acad::eOk);
    layer->close();
    layers->close();

    std::vector<AcDbObjectId> ids;
    // The third box names its layer in capitals while the record is called Frames, so the lookup
    // has to ignore case.
    for (int i = 0; i < 5; ++i)
        ids.push_back(
            AppendBox(db, AcGePoint3d(i, 0, 0), AcGePoint3d(i + 1, 1, 0), i == 2 ? L"FRAMES" : nullptr));
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(space->entityIds(), ids);
    space->close();

    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, ids[2], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->layerId(), framesId);
    EXPECT_EQ(entity->layer(), CString("Frames"));
    EXPECT_EQ(entity->blockId(), db.modelSpaceId());
    entity->close();
    ASSERT_EQ(acdbOpenAcDbEntity(entity, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->layerId(), db.layerZero());
    EXPECT_EQ(entity->linetypeId(), db.byLayerLinetype());
    entity->close();
    EXPECT_EQ(host::LastEntity(db), ids.back());
}

TEST(Append, PropertiesValidateTheirInput) {
    AcDbDatabase db;
    const AcDbObjectId id = AppendBox(db, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->setLayer(L"missing"), Acad::eKeyNotFound);
    // The id is valid but names a linetype, so a check for null alone would let it through.
    EXPECT_EQ(entity->setLayer(db.byLayerLinetype()), Acad::eWrongObjectType);
    EXPECT_EQ(entity->setColorIndex(257), Acad::eOutOfRange);
    EXPECT_EQ(entity->setColorIndex(256), Acad::eOk);
    EXPECT_TRUE(entity->color().isByLayer());
    AcCmColor trueColor;
    trueColor.setRGB(255, 0, 0);
    EXPECT_EQ(entity->setColor(trueColor), Acad::eOk);
    // Pure red set as RGB reads back as colour index 1.
    EXPECT_EQ(entity->colorIndex(), 1);
    EXPECT_EQ(entity->setLinetypeScale(0.0), Acad::eInvalidInput);
    entity->close();
}

} // namespace
