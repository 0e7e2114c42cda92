// Drawings that lack some or all tables (tests/fixtures/make_missing_tables_fixtures.py, and records
// written here): the entities read take the records every drawing has, as with the tables.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = QUORLIN_FIXTURES;

std::wstring NameOf(AcDbObjectId id) {
    const auto* record = AcDbSymbolTableRecord::cast(host::ObjectOf(id));
    return record != nullptr ? record->nameText() : L"<none>";
}

bool Has(AcDbObjectId tableId, const wchar_t* name) {
    const auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
    AcDbObjectId id;
    return table != nullptr && table->getAt(name, id) == Acad::eOk;
}

// The default records, and every entity of model space on layer "0" with line type ByLayer.
void ExpectDefaults(AcDbDatabase& db) {
    const auto* layer = AcDbLayerTableRecord::cast(host::ObjectOf(db.layerZero()));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(NameOf(layer->linetypeObjectId()), L"Continuous");
    EXPECT_FALSE(layer->isOff());
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_EQ(db.clayer(), db.layerZero());
    for (const wchar_t* name : {L"ByBlock", L"ByLayer", L"Continuous"})
        EXPECT_TRUE(Has(db.linetypeTableId(), name)) << name;
    EXPECT_TRUE(Has(db.textStyleTableId(), L"Standard"));
    EXPECT_TRUE(Has(db.dimStyleTableId(), L"Standard"));
    EXPECT_FALSE(db.paperSpaceId().isNull());

    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->entityIds().size(), 2u);
    for (AcDbObjectId id : model->entityIds()) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(id));
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->layerId(), db.layerZero());
        EXPECT_EQ(entity->linetypeId(), db.byLayerLinetype());
    }
}

TEST(DxfMissingTables, EntitiesTakeTheRecordsEveryDrawingHas) {
    for (const char* name : {"tables_full.dxf", "tables_none.dxf", "tables_without_layer.dxf"}) {
        SCOPED_TRACE(name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxf(db, (kFixtures / name).string()), Acad::eOk)
            << host::dxf::LastDxfError();
        ExpectDefaults(db);
        // A save holds them, and reads back with them.
        std::string saved;
        ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        ExpectDefaults(reloaded);
    }
}

// The records a file does give are kept: a LAYER table without "0" gets it beside its own layer, and
// an entity naming a layer no table lists is on a layer of that name.
TEST(DxfMissingTables, RecordsTheFileGivesAreKept) {
    const std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nWALL\n "
                             "70\n0\n 62\n3\n  6\nCONTINUOUS\n"
                             "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nLINE\n  8\nWALL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
                             "  0\nLINE\n  8\nDOOR\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
                             "  0\nCIRCLE\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->entityIds().size(), 3u);
    const wchar_t* layers[] = {L"WALL", L"DOOR", L"0"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(model->entityIds()[i]));
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(NameOf(entity->layerId()), layers[i]);
        EXPECT_EQ(entity->linetypeId(), db.byLayerLinetype());
    }
    const auto* first = AcDbEntity::cast(host::ObjectOf(model->entityIds()[0]));
    const auto* wall = AcDbLayerTableRecord::cast(host::ObjectOf(first->layerId()));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->color().colorIndex(), 3);
    EXPECT_EQ(AcDbLayerTableRecord::cast(host::ObjectOf(db.layerZero()))->color().colorIndex(), 7);
}

} // namespace
