/*
 * Builds blocks for tests: one function adds an empty named block, the other appends an entity to
 * a block. Both close what they opened and return the new id.
 */
#include "tests/host/db/core/test_blocks.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

AcDbObjectId NewBlock(AcDbDatabase& db, const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
}

AcDbObjectId AppendTo(AcDbObjectId block, AcDbEntity* entity) {
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
    // Appending leaves the entity open, so it is closed here; callers should go on with the id.
    entity->close();
    record->close();
    return id;
}
