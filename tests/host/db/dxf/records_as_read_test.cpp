// Records other programs write, read as they mean (tests/fixtures/save_property, made by
// make_save_property_fixtures.py): an R12 paper-space viewport's "MVIEW" data taken, its frozen layers
// frozen in it and its settings saved in the modern form; the *ACTIVE viewport records of a tiled
// model space all kept, a lookup finding the first; an XRECORD's cloning flag out of range told. The
// save property test checks each of these drawings with ezdxf besides.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/viewport.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/view_tables.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(QUORLIN_FIXTURES) / "save_property" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The record of a saved drawing that starts "  0\n<head>", up to the next record.
std::string RecordOf(const std::string& saved, const std::string& head) {
    const std::size_t at = saved.find("  0\n" + head);
    return at == std::string::npos ? std::string() : saved.substr(at, saved.find("  0\n", at + 1) - at);
}

AcDbObjectId LayerNamed(AcDbDatabase& db, const wchar_t* name) {
    AcDbObjectId id;
    const auto* layers = AcDbLayerTable::cast(host::ObjectOf(db.layerTableId()));
    return layers != nullptr && layers->getAt(name, id) == Acad::eOk ? id : AcDbObjectId();
}

TEST(R12Viewport, FreezesTheLayersOfItsMviewDataAndSavesItsSettingsInTheModernForm) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Fixture("r12_viewports.dxf")), Acad::eOk)
        << host::dxf::LastDxfError();
    const auto* paper = AcDbBlockTableRecord::cast(host::ObjectOf(db.paperSpaceId()));
    ASSERT_NE(paper, nullptr);
    const AcDbViewport* viewport = nullptr;
    for (AcDbObjectId id : paper->entityIds())
        if (const auto* found = AcDbViewport::cast(host::ObjectOf(id)))
            viewport = found;
    ASSERT_NE(viewport, nullptr);
    EXPECT_TRUE(viewport->isLayerFrozenInViewport(LayerNamed(db, L"RED")));
    EXPECT_FALSE(viewport->isLayerFrozenInViewport(LayerNamed(db, L"BLUE")));
    EXPECT_EQ(viewport->viewCenter().x, 25);
    EXPECT_EQ(viewport->viewCenter().y, 10);
    EXPECT_EQ(viewport->viewHeight(), 30);

    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
    const std::string record = RecordOf(saved, "VIEWPORT\n  5\n93\n");
    ASSERT_FALSE(record.empty());
    const AcDbObjectId red = LayerNamed(db, L"RED");
    char handle[32];
    std::snprintf(handle, sizeof handle, "331\n%llX\n",
                  static_cast<unsigned long long>(red.handle().value()));
    // The status as read; the snap base, snap and grid spacing, snap angle, circle zoom and UCS icon
    // as "MVIEW" gives them; snap, grid and the UCS icon on in the flags; RED frozen; no "MVIEW".
    for (const std::string& groups : std::vector<std::string>{
             " 68\n2\n", " 13\n1.0\n 23\n2.0\n 14\n2.5\n 24\n2.5\n 15\n5.0\n 25\n5.0\n", " 50\n15.0\n",
             " 72\n500\n", " 74\n1\n", " 90\n33568\n", std::string(handle)})
        EXPECT_NE(record.find(groups), std::string::npos) << groups << " in\n" << record;
    EXPECT_EQ(record.find("MVIEW"), std::string::npos) << record;
}

TEST(ViewportTable, KeepsEveryActiveRecordOfATiledModelSpaceAndFindsTheFirst) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Fixture("r12_viewports.dxf")), Acad::eOk)
        << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    AcDbViewportTable* table = nullptr;
    ASSERT_EQ(db.getViewportTable(table, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(table->recordIds().size(), 2u);
    AcDbObjectId first;
    ASSERT_EQ(table->getAt(L"*ACTIVE", first), Acad::eOk);
    EXPECT_EQ(first.handle().value(), 0x23u);
    table->close();
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
    EXPECT_NE(RecordOf(saved, "VPORT\n  5\n23\n").find("  2\n*Active\n"), std::string::npos);
    EXPECT_NE(RecordOf(saved, "VPORT\n  5\n94\n").find("  2\n*Active\n"), std::string::npos);

    // The first erased, a lookup finds the other; a new record of the name joins them.
    AcDbViewportTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, first, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(record->erase(), Acad::eOk);
    record->close();
    ASSERT_EQ(db.getViewportTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId found;
    ASSERT_EQ(table->getAt(L"*Active", found), Acad::eOk);
    EXPECT_EQ(found.handle().value(), 0x94u);
    auto* third = new AcDbViewportTableRecord();
    ASSERT_EQ(third->setName(L"*Active"), Acad::eOk);
    EXPECT_EQ(table->add(third), Acad::eOk);
    third->close();
    ASSERT_EQ(table->getAt(L"*Active", found), Acad::eOk);
    EXPECT_EQ(found.handle().value(), 0x94u);
    table->close();
}

TEST(XrecordCloning, EachFlagIsKeptAndOneOutOfRangeIsReadAsTheUsualOneAndTold) {
    AcDbDatabase db(false, true);
    std::string text = Fixture("xrecord_cloning.dxf");
    const std::string five = "  5\n976\n330\n970\n100\nAcDbXrecord\n280\n5\n";
    const std::size_t at = text.find(five);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, five.size(), "  5\n976\n330\n970\n100\nAcDbXrecord\n280\n9\n");
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_NE(host::dxf::LastDxfWarnings().find("XRECORD（句柄 976）的复制方式（组码 280）为 9：已按 1 读取"),
              std::string::npos)
        << host::dxf::LastDxfWarnings();
    for (unsigned flag = 0; flag < 6; ++flag) {
        AcDbObjectId id;
        ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x971 + flag)), Acad::eOk);
        const auto* xrecord = AcDbXrecord::cast(host::ObjectOf(id));
        ASSERT_NE(xrecord, nullptr);
        EXPECT_EQ(xrecord->mergeStyle(),
                  flag == 5 ? AcDb::kDrcIgnore : static_cast<AcDb::DuplicateRecordCloning>(flag));
    }
}

} // namespace
