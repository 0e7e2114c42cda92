/*
 * Checks what a new drawing holds by default, how a database built without contents is completed,
 * and how an id asked for by handle is later filled by its object. Each test builds its own
 * AcDbDatabase, so none relies on another. The working database of the host services is the one
 * thing they could share, and the second test puts it back. The constructor arguments (false,
 * true) give a database with no block table, from which the second and third tests start.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/host_services.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultDrawing, HoldsTheStandardRecords) {
    AcDbDatabase db;
    struct Lookup {
        AcDbObjectId table;
        const ACHAR* name;
    };
    for (const Lookup& l :
         {Lookup{db.layerTableId(), L"0"}, Lookup{db.linetypeTableId(), L"ByBlock"},
          Lookup{db.linetypeTableId(), L"ByLayer"}, Lookup{db.linetypeTableId(), L"Continuous"},
          Lookup{db.textStyleTableId(), L"Standard"}, Lookup{db.dimStyleTableId(), L"Standard"},
          Lookup{db.viewportTableId(), L"*Active"}, Lookup{db.blockTableId(), L"*MODEL_SPACE"},
          Lookup{db.blockTableId(), L"*Paper_Space"}, Lookup{db.regAppTableId(), L"ACAD"}}) {
        const auto* table = AcDbSymbolTable::cast(host::ObjectOf(l.table));
        // A null table ends the test here, because the next line calls through it.
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->has(l.name)) << CString(l.name).ToUtf8();
    }
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod), Acad::eOk);
    for (const ACHAR* name :
         {L"ACAD_LAYOUT", L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"ACAD_MLEADERSTYLE", L"ACAD_TABLESTYLE"})
        EXPECT_TRUE(nod->has(name)) << CString(name).ToUtf8();
    nod->close();
    for (const AcDbObjectId dict :
         {db.mLStyleDictionaryId(), db.mleaderStyleDictionaryId(), db.tableStyleDictionaryId()})
        EXPECT_TRUE(AcDbDictionary::cast(host::ObjectOf(dict))->has(L"Standard"));

    EXPECT_EQ(db.clayer(), db.layerZero());
    EXPECT_EQ(db.celtype(), db.byLayerLinetype());
    EXPECT_EQ(db.ltscale(), 1.0);
    EXPECT_EQ(db.setLtscale(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(db.setLtscale(2.5), Acad::eOk);
    EXPECT_EQ(db.ltscale(), 2.5);
    EXPECT_GT(db.handseed().value(), 0xCu);
}

TEST(DefaultDrawing, EmptyDatabaseAndWorkingDatabase) {
    AcDbDatabase empty(false, true);
    EXPECT_TRUE(empty.blockTableId().isNull());
    AcDbBlockTable* blocks = nullptr;
    // A missing table is reported by its own status. The completion below works on the same
    // object, which then has both spaces.
    EXPECT_EQ(empty.getBlockTable(blocks), Acad::eMissingSymbolTable);
    EXPECT_EQ(host::CompleteDatabase(empty), Acad::eOk);
    EXPECT_FALSE(empty.modelSpaceId().isNull());
    EXPECT_FALSE(empty.paperSpaceId().isNull());

    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    AcDbDatabase* previous = services->workingDatabase();
    services->setWorkingDatabase(&empty);
    EXPECT_EQ(services->workingDatabase(), &empty);
    // Put back before `empty` is destroyed at the end of the scope, or the services would keep a
    // dangling pointer. The checks above are EXPECT, so a failed one still reaches this line.
    services->setWorkingDatabase(previous);
}

TEST(DefaultDrawing, ReadingForwardHandlesFillsPlaceholders) {
    AcDbDatabase db(false, true);
    AcDbObjectId forward;
    // Passing true makes an id for a handle that no object has yet. Until one arrives, the id is
    // not valid and opening it fails.
    ASSERT_EQ(db.getAcDbObjectId(forward, true, AcDbHandle(0x40)), Acad::eOk);
    EXPECT_FALSE(forward.isValid());
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, forward, AcDb::kForRead), Acad::eUnknownHandle);

    auto* layer = new AcDbLayerTableRecord();
    AcDbObjectId id;
    ASSERT_EQ(host::AddObjectWithHandle(db, layer, AcDbHandle(0x40), AcDbObjectId(), id), Acad::eOk);
    // The added object fills the id handed out earlier, so references read before their object
    // lead to it.
    EXPECT_EQ(id, forward);
    auto* clash = new AcDbLayerTableRecord();
    EXPECT_EQ(host::AddObjectWithHandle(db, clash, AcDbHandle(0x40), AcDbObjectId(), id), Acad::eHandleInUse);
    // The refused object was not taken over, so the test frees it. The first layer belongs to the
    // database and is not deleted here.
    delete clash;
    EXPECT_GT(db.handseed().value(), 0x40u);
    // Neither the refused layer nor an id alone counts as an object.
    EXPECT_EQ(host::ObjectsInHandleOrder(db).size(), 1u);
    AcDbObjectId unknown;
    EXPECT_EQ(db.getAcDbObjectId(unknown, false, AcDbHandle(0x41)), Acad::eUnknownHandle);
}

} // namespace
