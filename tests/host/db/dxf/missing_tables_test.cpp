// Drawings that lack some or all tables (tests/fixtures/make_missing_tables_fixtures.py, and records
// written here): the entities read take the records every drawing has, as with the tables, and keep
// their handles; a reference to a block the drawing lacks keeps its name.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dim_style_table.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// The block holds `count` entities, each on the drawing's layer "0" with line type ByLayer.
void ExpectOnLayerZero(AcDbDatabase& db, AcDbObjectId blockId, std::size_t count) {
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->entityIds().size(), count);
    for (AcDbObjectId id : block->entityIds()) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(id));
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->layerId(), db.layerZero());
        EXPECT_EQ(entity->linetypeId(), db.byLayerLinetype());
    }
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
    ExpectOnLayerZero(db, db.modelSpaceId(), 2);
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

std::string Saved(AcDbDatabase& db) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    return text;
}

// The record of that type and handle in a saved drawing, up to the next record.
std::string RecordOf(const std::string& saved, const std::string& type, const std::string& handle) {
    const std::size_t at = saved.find("  0\n" + type + "\n  5\n" + handle + "\n");
    return at == std::string::npos ? std::string() : saved.substr(at, saved.find("  0\n", at + 1) - at);
}

// An ENTITIES section alone whose records have the handles the records made for it would take
// first (lines 1, 2 and A; a polyline 5 whose reactor is the associative hatch 6 it bounds): every
// entity keeps its handle, the links name what they named, the records made for the drawing take
// handles above the file's, and a save of the save is the same.
TEST(DxfMissingTables, EntitiesWithLowHandlesKeepThemAndTheirLinks) {
    const std::string text =
        "  0\nSECTION\n  2\nENTITIES\n"
        "  0\nLINE\n  5\n1\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
        "  0\nLINE\n  5\n2\n  8\nA\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nLINE\n  5\nA\n  8\n0\n 10\n0\n 20\n0\n 11\n0\n 21\n1\n"
        "  0\nLWPOLYLINE\n  5\n5\n102\n{ACAD_REACTORS\n330\n6\n102\n}\n100\nAcDbEntity\n  "
        "8\n0\n100\nAcDbPolyline\n"
        " 90\n4\n 70\n1\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n 10\n0\n 20\n10\n"
        "  0\nHATCH\n  5\n6\n100\nAcDbEntity\n  8\n0\n100\nAcDbHatch\n 10\n0\n 20\n0\n "
        "30\n0\n210\n0\n220\n0\n"
        "230\n1\n  2\nSOLID\n 70\n1\n 71\n1\n 91\n1\n 92\n3\n 72\n0\n 73\n1\n 93\n4\n 10\n0\n 20\n0\n "
        "10\n10\n"
        " 20\n0\n 10\n10\n 20\n10\n 10\n0\n 20\n10\n 97\n1\n330\n5\n 75\n0\n 76\n1\n 98\n0\n"
        "  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    ASSERT_NE(model, nullptr);
    std::vector<std::pair<std::uint64_t, std::string>> read;
    for (AcDbObjectId id : model->entityIds())
        read.emplace_back(id.handle().value(), CString(host::ObjectOf(id)->isA()->dxfName()).ToUtf8());
    EXPECT_EQ(read, (std::vector<std::pair<std::uint64_t, std::string>>{
                        {0x1, "LINE"}, {0x2, "LINE"}, {0xA, "LINE"}, {0x5, "LWPOLYLINE"}, {0x6, "HATCH"}}));
    using host::RootObject;
    for (RootObject table : {RootObject::kLayerTable, RootObject::kLinetypeTable, RootObject::kTextStyleTable,
                             RootObject::kBlockTable})
        EXPECT_GT(host::RootObjectId(db, table).handle().value(), 0xAu);
    EXPECT_GT(db.layerZero().handle().value(), 0xAu);
    EXPECT_GT(db.modelSpaceId().handle().value(), 0xAu);

    const std::string saved = Saved(db);
    const std::string owner = "330\n" + db.modelSpaceId().handle().hexText() + "\n";
    const std::string polyline = RecordOf(saved, "LWPOLYLINE", "5");
    const std::string hatch = RecordOf(saved, "HATCH", "6");
    EXPECT_NE(polyline.find("102\n{ACAD_REACTORS\n330\n6\n102\n}\n" + owner), std::string::npos) << polyline;
    EXPECT_NE(hatch.find(" 97\n1\n330\n5\n"), std::string::npos) << hatch;
    EXPECT_NE(hatch.find(owner), std::string::npos) << hatch;
    EXPECT_NE(RecordOf(saved, "LINE", "A").find(owner), std::string::npos);
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_TRUE(Saved(reloaded) == saved);
}

// A drawing of the BLOCKS and ENTITIES sections alone (tests/fixtures/make_missing_tables_fixtures.py)
// whose block "SHEET" holds a polyline and a circle on layer "0": they are on the drawing's layer
// "0", as the model's reference, and saved so.
TEST(DxfMissingTables, ABlocksEntitiesOnLayerZeroAreOnTheDrawingsLayerZero) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, (kFixtures / "tables_none_block.dxf").string()), Acad::eOk)
        << host::dxf::LastDxfError();
    AcDbObjectId sheetId;
    const auto* blocks = AcDbSymbolTable::cast(host::ObjectOf(db.blockTableId()));
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->getAt(L"SHEET", sheetId), Acad::eOk);
    ExpectOnLayerZero(db, sheetId, 2);
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->entityIds().size(), 1u);
    const auto* reference = AcDbBlockReference::cast(host::ObjectOf(model->entityIds().front()));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->blockTableRecord(), sheetId);
    EXPECT_EQ(reference->layerId(), db.layerZero());

    const std::string saved = Saved(db);
    const std::size_t block = saved.find("  2\nSHEET\n", saved.find("BLOCKS"));
    ASSERT_NE(block, std::string::npos);
    const std::string inBlock = saved.substr(block, saved.find("ENDBLK", block) - block);
    EXPECT_NE(inBlock.find("POLYLINE\n"), std::string::npos);
    EXPECT_NE(inBlock.find("CIRCLE\n"), std::string::npos);
    for (std::size_t at = inBlock.find("  8\n"); at != std::string::npos; at = inBlock.find("  8\n", at + 1))
        EXPECT_EQ(inBlock.substr(at, 6), "  8\n0\n");
}

// A reference to a block the drawing lacks keeps the name it gives: an empty block of that name is
// made, with a note; one that names no block is kept as read.
TEST(DxfMissingTables, AReferenceToABlockTheDrawingLacksKeepsItsName) {
    const std::string text = "  0\nSECTION\n  2\nENTITIES\n"
                             "  0\nINSERT\n  5\n2A\n  8\n0\n  2\nNOWHERE\n 10\n1\n 20\n2\n 30\n0\n"
                             "  0\nINSERT\n  5\n2B\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "块参照（句柄 2B）没有块名：按原样保留，不绘制\n"
                                            "块参照（句柄 2A）所引用的块“NOWHERE”不存在：已添加空的块定义\n");
    AcDbObjectId id;
    ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x2A)), Acad::eOk);
    const auto* reference = AcDbBlockReference::cast(host::ObjectOf(id));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(NameOf(reference->blockTableRecord()), L"NOWHERE");

    const std::string saved = Saved(db);
    EXPECT_NE(RecordOf(saved, "INSERT", "2A").find("  2\nNOWHERE\n"), std::string::npos);
    EXPECT_NE(saved.find("BLOCK_RECORD"), std::string::npos);
    EXPECT_NE(saved.find("AcDbBlockBegin\n  2\nNOWHERE\n"), std::string::npos);
    EXPECT_EQ(RecordOf(saved, "INSERT", "2B").find("  2\n"), std::string::npos);
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "块参照（句柄 2B）没有块名：按原样保留，不绘制\n");
    EXPECT_TRUE(Saved(reloaded) == saved);
}

} // namespace
