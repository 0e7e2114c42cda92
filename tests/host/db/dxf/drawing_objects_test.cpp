// Draw order, inverted clips and layer descriptions: saved, read back, and accepted by ezdxf.

#include "describe_database.h"
#include "round_trip_support.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/spatial_filter.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using dxf_test::AddBlock;
using dxf_test::AddSpatialClip;
using dxf_test::Append;
using dxf_test::ExpectAuditClean;

AcDbLine* NewLine(double y) {
    return new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
}

std::unique_ptr<AcDbDatabase> SaveAndReload(AcDbDatabase& db, std::string* text = nullptr) {
    std::string written;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk) << host::dxf::LastDxfError();
    auto reloaded = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(*reloaded, written), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    if (text != nullptr)
        *text = written;
    return reloaded;
}

std::vector<std::uint64_t> HandlesInDrawOrder(AcDbObjectId blockId) {
    std::vector<std::uint64_t> handles;
    for (AcDbObjectId id : host::EntitiesInDrawOrder(blockId))
        handles.push_back(id.handle().value());
    return handles;
}

CString LayerDescription(AcDbDatabase& db, const wchar_t* name) {
    AcDbLayerTable* layers = nullptr;
    AcDbObjectId id;
    if (db.getLayerTable(layers) != Acad::eOk)
        return L"<no layer table>";
    const Acad::ErrorStatus es = layers->getAt(name, id);
    layers->close();
    const auto* layer = AcDbLayerTableRecord::cast(host::ObjectOf(id));
    return es == Acad::eOk && layer != nullptr ? layer->description() : CString(L"<no layer>");
}

TEST(DxfDrawOrder, SurvivesASaveInModelSpaceAndInABlock) {
    AcDbDatabase db(true, true);
    const AcDbObjectId model = db.modelSpaceId();
    const AcDbObjectId a = Append(model, NewLine(0));
    const AcDbObjectId b = Append(model, NewLine(1));
    const AcDbObjectId c = Append(model, new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
    AcDbSortentsTable* table = nullptr;
    ASSERT_EQ(host::OpenSortentsTable(model, table, AcDb::kForWrite, true), Acad::eOk);
    AcDbObjectIdArray ids;
    ids.append(c);
    ASSERT_EQ(table->moveToBottom(ids), Acad::eOk);
    ids.setLogicalLength(0);
    ids.append(a);
    ASSERT_EQ(table->moveToTop(ids), Acad::eOk);
    table->close();
    // Appended after the order was recorded: drawn last.
    const AcDbObjectId d = Append(model, NewLine(2));

    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* stamp = new AcDbBlockTableRecord();
    stamp->setName(L"印章");
    AcDbObjectId stampId;
    ASSERT_EQ(blocks->add(stampId, stamp), Acad::eOk);
    stamp->close();
    blocks->close();
    Append(stampId, NewLine(0));
    const AcDbObjectId top = Append(stampId, NewLine(1));
    ASSERT_EQ(host::OpenSortentsTable(stampId, table, AcDb::kForWrite, true), Acad::eOk);
    ids.setLogicalLength(0);
    ids.append(top);
    ASSERT_EQ(table->moveToBottom(ids), Acad::eOk);
    table->close();

    const std::vector<std::uint64_t> modelOrder = HandlesInDrawOrder(model);
    ASSERT_EQ(modelOrder, (std::vector<std::uint64_t>{c.handle().value(), b.handle().value(),
                                                      a.handle().value(), d.handle().value()}));
    std::string text;
    auto reloaded = SaveAndReload(db, &text);
    EXPECT_EQ(HandlesInDrawOrder(reloaded->modelSpaceId()), modelOrder);
    AcDbObjectId reloadedStamp;
    AcDbBlockTable* reloadedBlocks = nullptr;
    ASSERT_EQ(reloaded->getBlockTable(reloadedBlocks), Acad::eOk);
    ASSERT_EQ(reloadedBlocks->getAt(L"印章", reloadedStamp), Acad::eOk);
    reloadedBlocks->close();
    EXPECT_EQ(HandlesInDrawOrder(reloadedStamp), HandlesInDrawOrder(stampId));
    EXPECT_EQ(DescribeDatabase(*reloaded), DescribeDatabase(db));
    EXPECT_EQ(DescribeDatabase(*SaveAndReload(*reloaded)), DescribeDatabase(db));
    ExpectAuditClean(text, "draw_order");
}

TEST(DxfDrawOrder, ForeignTableOrdersBySortHandles) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, std::string(QUORLIN_FIXTURES) + "/drawing_objects.dxf"), Acad::eOk)
        << host::dxf::LastDxfError();
    // The fixture draws its model space as circle, first line, second line, then what follows in
    // append order.
    std::vector<std::string> kinds;
    for (AcDbObjectId id : host::EntitiesInDrawOrder(db.modelSpaceId())) {
        const auto* entity = AcDbEntity::cast(host::ObjectOf(id));
        kinds.push_back(CString(entity->isA()->dxfName()).ToUtf8() + " " + CString(entity->layer()).ToUtf8());
    }
    kinds.resize(std::min<std::size_t>(kinds.size(), 4));
    EXPECT_EQ(kinds, (std::vector<std::string>{"CIRCLE 0", "LINE 图框", "LINE Stamp", "INSERT 0"}));
    EXPECT_EQ(LayerDescription(db, L"图框"), CString(L"图框和标题栏"));
}

// A reference clipped by a rectangle, the clip inverted or not.
AcDbObjectId ClippedReference(AcDbDatabase& db, bool inverted) {
    const AcDbObjectId blockId = AddBlock(db, inverted ? L"INNER" : L"OUTER");
    Append(blockId, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));
    const AcDbObjectId refId =
        Append(db.modelSpaceId(), new AcDbBlockReference(AcGePoint3d(500, 0, 0), blockId));
    AcDbObjectPointer<AcDbBlockReference> ref(refId, AcDb::kForWrite);
    AddSpatialClip(*ref, AcGePoint2d(10, 20), AcGePoint2d(40, 30), inverted);
    return refId;
}

const AcDbSpatialFilter* FilterOf(AcDbObjectId refId) {
    const auto* ref = AcDbEntity::cast(host::ObjectOf(refId));
    const auto* xdict = AcDbDictionary::cast(host::ObjectOf(ref->extensionDictionary()));
    AcDbObjectId filtersId, filterId;
    if (xdict == nullptr || xdict->getAt(L"ACAD_FILTER", filtersId) != Acad::eOk)
        return nullptr;
    const auto* filters = AcDbDictionary::cast(host::ObjectOf(filtersId));
    if (filters == nullptr || filters->getAt(L"SPATIAL", filterId) != Acad::eOk)
        return nullptr;
    return AcDbSpatialFilter::cast(host::ObjectOf(filterId));
}

TEST(DxfSpatialFilter, InvertedClipComesBackInverted) {
    AcDbDatabase db(true, true);
    const AcDbObjectId plain = ClippedReference(db, false);
    const AcDbObjectId inverted = ClippedReference(db, true);
    std::string text;
    auto reloaded = SaveAndReload(db, &text);
    // Stored as the platform stores it: an outer frame, the hidden area in the round-trip record.
    EXPECT_NE(text.find("ACAD_XREC_ROUNDTRIP"), std::string::npos);
    EXPECT_NE(text.find("ACAD_INVERTEDCLIP_ROUNDTRIP"), std::string::npos);
    for (const auto& [id, isInverted] : {std::pair{plain, false}, std::pair{inverted, true}}) {
        SCOPED_TRACE(isInverted ? "inverted" : "plain");
        AcDbObjectId reloadedId;
        ASSERT_EQ(reloaded->getAcDbObjectId(reloadedId, false, id.handle()), Acad::eOk);
        const AcDbSpatialFilter* filter = FilterOf(reloadedId);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->isInverted(), isInverted);
        AcDbExtents box;
        ASSERT_EQ(filter->queryBounds(box), Acad::eOk);
        EXPECT_EQ(box.minPoint(), AcGePoint3d(510, 20, 0));
        EXPECT_EQ(box.maxPoint(), AcGePoint3d(540, 30, 0));
        // The round-trip record is the file's form only: no extension dictionary is left behind.
        EXPECT_TRUE(filter->extensionDictionary().isNull());
    }
    EXPECT_EQ(DescribeDatabase(*reloaded), DescribeDatabase(db));
    // Saved again, the same once more (no second round-trip record).
    std::string again;
    auto third = SaveAndReload(*reloaded, &again);
    EXPECT_EQ(DescribeDatabase(*third), DescribeDatabase(db));
    ExpectAuditClean(text, "inverted_clip");
}

TEST(DxfLayer, DescriptionSurvivesWithItsApplicationRegisteredOnce) {
    AcDbDatabase db(true, true);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(L"图框");
    layer->setDescription(L"图框和标题栏 frames");
    layer->setLinetypeObjectId(db.continuousLinetype());
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
    std::string text;
    auto reloaded = SaveAndReload(db, &text);
    EXPECT_EQ(LayerDescription(*reloaded, L"图框"), CString(L"图框和标题栏 frames"));
    ExpectAuditClean(text, "layer_description");
    std::string again;
    auto third = SaveAndReload(*reloaded, &again);
    EXPECT_EQ(DescribeDatabase(*third), DescribeDatabase(db));
    // The application is a record of the reloaded table now: written once, not twice.
    std::size_t count = 0;
    for (std::size_t at = again.find("\nAcAecLayerStandard\n"); at != std::string::npos;
         at = again.find("\nAcAecLayerStandard\n", at + 1))
        ++count;
    EXPECT_EQ(count, 2u); // the APPID record and the layer's xdata
    ExpectAuditClean(again, "layer_description_again");
}

} // namespace
