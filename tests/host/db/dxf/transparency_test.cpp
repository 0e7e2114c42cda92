// Entity and layer transparency: read from an ezdxf drawing, saved, read back, accepted by ezdxf.

#include "round_trip_support.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/line.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that the transparency of layers and entities comes through DXF text unchanged. A test
// starts from a database, read from a fixture or built through the host's own classes, and
// SaveAndReload turns it into text plus a second database read from that text. The lookup helpers
// then reduce both ends to short strings through Describe, so that one comparison covers class,
// order and transparency. The text itself is also searched for the application name that carries a
// layer's transparency and is handed to the audit helper.
std::unique_ptr<AcDbDatabase> SaveAndReload(AcDbDatabase& db, std::string& written) {
    EXPECT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk) << host::dxf::LastDxfError();
    auto reloaded = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(*reloaded, written), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    return reloaded;
}

// Asks for the alpha only after both inherited methods are ruled out, so a number in the result
// means the object has its own value, such as "127".
std::string Describe(const AcCmTransparency& t) {
    if (t.isByLayer())
        return "ByLayer";
    if (t.isByBlock())
        return "ByBlock";
    return std::to_string(t.alpha());
}

// "Class transparency" for each entity of a block, in append order.
std::vector<std::string> EntityTransparencies(AcDbObjectId blockId) {
    std::vector<std::string> out;
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    // The empty list makes the caller's comparison fail with a readable message instead of a null
    // dereference.
    if (block == nullptr)
        return out;
    for (AcDbObjectId id : block->entityIds())
        if (const auto* entity = AcDbEntity::cast(host::ObjectOf(id)))
            out.push_back(CString(entity->isA()->name()).ToUtf8() + " " + Describe(entity->transparency()));
    return out;
}

// The table id alone leads to the record, so `db` goes unused. If the id leads to no symbol table,
// the returned id is a default-constructed one.
AcDbObjectId RecordId([[maybe_unused]] AcDbDatabase& db, AcDbObjectId tableId, const wchar_t* name) {
    const auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
    AcDbObjectId id;
    if (table != nullptr)
        table->getAt(name, id);
    return id;
}

std::string LayerTransparency(AcDbDatabase& db, const wchar_t* name) {
    const auto* layer = AcDbLayerTableRecord::cast(host::ObjectOf(RecordId(db, db.layerTableId(), name)));
    return layer != nullptr ? Describe(layer->transparency()) : "<no layer>";
}

// Steps on by one character, not by the word's length, because neighbouring matches may share a
// newline: "\nA\nA\n" holds "\nA\n" twice.
std::size_t Occurrences(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(DxfTransparency, EzdxfDrawingSurvivesASave) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, std::string(QUORLIN_FIXTURES) + "/transparency.dxf"), Acad::eOk)
        << host::dxf::LastDxfError();
    std::string first, second;
    auto reloaded = SaveAndReload(db, first);
    auto third = SaveAndReload(*reloaded, second);
    // The same expectations hold for the fixture, its save and the save of that save, so a value
    // that drifts a little on each pass is caught too.
    for (AcDbDatabase* read : {&db, reloaded.get(), third.get()}) {
        // ezdxf writes alpha = (1 - transparency) * 255, truncated.
        EXPECT_EQ(LayerTransparency(*read, L"Glass"), "127");
        EXPECT_EQ(LayerTransparency(*read, L"0"), "255");
        EXPECT_EQ(EntityTransparencies(read->modelSpaceId()),
                  (std::vector<std::string>{"AcDbLine 191", "AcDbCircle ByLayer", "AcDbBlockReference 63"}));
        EXPECT_EQ(EntityTransparencies(RecordId(*read, read->blockTableId(), L"PANE")),
                  std::vector<std::string>{"AcDbLine ByBlock"});
    }
    // The application is registered once and used by the one transparent layer.
    EXPECT_EQ(Occurrences(second, "\nAcCmTransparency\n"), 2u);
    dxf_test::ExpectAuditClean(first, "transparency");
}

TEST(DxfTransparency, HostMadeLayerRegistersItsApplication) {
    AcDbDatabase db(true, true);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"Tint");
    EXPECT_EQ(layer->setTransparency(AcCmTransparency()), Acad::eInvalidInput); // a layer holds an alpha
    AcCmTransparency tint;
    // 0.2 * 255 is 51, the alpha expected for this layer after the reload.
    tint.setAlphaPercent(0.2);
    ASSERT_EQ(layer->setTransparency(tint), Acad::eOk);
    layer->setLinetypeObjectId(db.continuousLinetype());
    // Filled in by add() below; the lines need it for setLayer, so the layer has to be in the
    // table first.
    AcDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
    layer->close();
    layers->close();

    AcCmTransparency byBlock;
    byBlock.setMethod(AcCmTransparency::kByBlock);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // Clear is alpha 0, which must come back as "0" and not be taken for an absent value.
    for (const AcCmTransparency& kind : {AcCmTransparency(AcCmTransparency::kTransparencyClear), byBlock}) {
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        line->setLayer(layerId);
        ASSERT_EQ(line->setTransparency(kind), Acad::eOk);
        ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
        line->close();
    }
    space->close();

    std::string written;
    auto reloaded = SaveAndReload(db, written);
    EXPECT_EQ(LayerTransparency(*reloaded, L"Tint"), "51");
    EXPECT_EQ(EntityTransparencies(reloaded->modelSpaceId()),
              (std::vector<std::string>{"AcDbLine 0", "AcDbLine ByBlock"}));
    // No file was read here, so the registration, one of the two matches, comes from the host; the
    // other is the layer's own use.
    EXPECT_EQ(Occurrences(written, "\nAcCmTransparency\n"), 2u);
    dxf_test::ExpectAuditClean(written, "transparency_host_made");
}

} // namespace
