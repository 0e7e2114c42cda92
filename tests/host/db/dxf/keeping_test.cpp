// What a drawing of another program holds is kept through a save: angles and texts as read,
// extended data, arrays, pattern lines, the handles of every record; counts from the file are
// capped; errors name the line in words.

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/resbuf.h"
#include "round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

using host::dxf::DegreesToRadians;
using host::dxf::RadiansToDegrees;

std::string Drawing(const std::string& entities, const std::string& version = "AC1015") {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version +
           "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

std::vector<AcDbEntity*> ModelEntities(AcDbDatabase& db) {
    std::vector<AcDbEntity*> entities;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    for (AcDbObjectId id : model->entityIds())
        entities.push_back(AcDbEntity::cast(host::ObjectOf(id)));
    return entities;
}

// Reads `text`, writes it, reads that and writes it again: both writes.
std::pair<std::string, std::string> SaveTwice(const std::string& text) {
    AcDbDatabase first(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(first, text), Acad::eOk) << host::dxf::LastDxfError();
    std::string once, twice;
    EXPECT_EQ(host::dxf::WriteDxfToString(first, once), Acad::eOk);
    AcDbDatabase second(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(second, once), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::WriteDxfToString(second, twice), Acad::eOk);
    return {once, twice};
}

TEST(DxfKeeping, DegreesReadBackAsWritten) {
    for (double degrees : {30.0, 10.0, 45.5, 359.9, 0.1, 1e-7, 123.456789, 90.0, 270.0, -15.25}) {
        const double radians = DegreesToRadians(degrees);
        EXPECT_EQ(RadiansToDegrees(radians), degrees) << degrees;
        EXPECT_EQ(host::dxf::FormatDouble(RadiansToDegrees(radians)), host::dxf::FormatDouble(degrees));
    }
}

TEST(DxfKeeping, MTextGroup50IsInDegrees) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(
                  db, Drawing("  0\nMTEXT\n  5\n2A\n  8\n0\n100\nAcDbEntity\n100\nAcDbMText\n 10\n0\n 20\n0\n"
                              " 40\n2.5\n  1\nAB\n 50\n10\n")),
              Acad::eOk)
        << host::dxf::LastDxfError();
    const auto* mtext = AcDbMText::cast(ModelEntities(db).at(0));
    ASSERT_NE(mtext, nullptr);
    EXPECT_NEAR(mtext->rotation(), DegreesToRadians(10.0), 1e-15);
}

TEST(DxfKeeping, SavesAreR2018AndTextsStayText) {
    AcDbDatabase db(true, true);
    const std::vector<std::u16string> texts = {u"\\U+4E00 typed", u"\\M+5B0A1 typed", u"중문 ☃",
                                               u"𠀀😀 astral"};
    for (const std::u16string& value : texts)
        dxf_test::Append(db.modelSpaceId(), new AcDbText(AcGePoint3d(0, 0, 0), Utf16ToWide(value).c_str()));
    std::string text;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk);
    EXPECT_NE(text.find("$ACADVER\n  1\nAC1032\n"), std::string::npos);
    EXPECT_NE(text.find("중문 ☃"), std::string::npos); // UTF-8, no escapes
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, text), Acad::eOk) << host::dxf::LastDxfError();
    std::vector<std::u16string> read;
    for (AcDbEntity* entity : ModelEntities(reloaded))
        if (const auto* t = AcDbText::cast(entity))
            read.push_back(WideToUtf16(t->textStringConst()));
    EXPECT_EQ(read, texts);
    dxf_test::ExpectAuditClean(text, "texts.dxf");
}

TEST(DxfKeeping, ExtendedDataOfEntitiesAndObjectsIsKept) {
    const std::string line =
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n"
        " 11\n1\n 21\n1\n 31\n0\n1001\nAPP\n1000\n内容\n1002\n{\n1070\n7\n1002\n}\n"
        "1010\n1\n1020\n2\n1030\n3\n1040\n0.1\n1071\n70000\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(line, "AC1021")), Acad::eOk)
        << host::dxf::LastDxfError();
    AcDbEntity* entity = ModelEntities(db).at(0);
    resbuf* xdata = entity->xData(L"app");
    ASSERT_NE(xdata, nullptr);
    std::vector<short> codes;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext)
        codes.push_back(rb->restype);
    EXPECT_EQ(codes, (std::vector<short>{1001, 1000, 1002, 1070, 1002, 1010, 1040, 1071}));
    EXPECT_STREQ(xdata->rbnext->resval.rstring, L"内容");
    EXPECT_EQ(xdata->rbnext->rbnext->rbnext->resval.rint, 7);
    EXPECT_EQ(xdata->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rpoint[2], 3.0);
    acutRelRb(xdata);

    // Replacing one application's data leaves the others.
    resbuf* other = acutBuildList(1001, L"OTHER", 1000, L"x", 0);
    ASSERT_EQ(entity->setXData(other), Acad::eOk);
    acutRelRb(other);
    const auto [once, twice] = SaveTwice(Drawing(line, "AC1021"));
    EXPECT_NE(once.find("1001\nAPP\n1000\n内容\n1002\n{\n1070\n7\n1002\n}\n1010\n1\n1020\n2\n1030\n3\n"),
              std::string::npos);
    EXPECT_EQ(once, twice);
    std::string written;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk);
    EXPECT_NE(written.find("1001\nAPP\n"), std::string::npos);
    EXPECT_NE(written.find("1001\nOTHER\n1000\nx\n"), std::string::npos);
}

TEST(DxfKeeping, MInsertArraysAreKeptAndEveryCopyExplodes) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = dxf_test::AddBlock(db, L"SQUARE");
    dxf_test::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    auto* array = new AcDbMInsertBlock(AcGePoint3d(10, 0, 0), block, 3, 2, 40.0, 25.0);
    array->setRotation(DegreesToRadians(90.0));
    dxf_test::Append(db.modelSpaceId(), array);
    std::string text;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk);
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* read = AcDbMInsertBlock::cast(ModelEntities(reloaded).at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->columns(), 3);
    EXPECT_EQ(read->rows(), 2);
    EXPECT_EQ(read->columnSpacing(), 40.0);
    EXPECT_EQ(read->rowSpacing(), 25.0);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(read->explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 6);
    // Turned by 90 degrees: columns go up, rows go left.
    std::vector<std::pair<long, long>> starts;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* line = static_cast<AcDbLine*>(pieces[i]);
        starts.emplace_back(std::lround(line->startPoint().x), std::lround(line->startPoint().y));
        delete line;
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::pair<long, long>>{
                          {-15, 0}, {-15, 40}, {-15, 80}, {10, 0}, {10, 40}, {10, 80}}));
    dxf_test::ExpectAuditClean(text, "minsert.dxf");
}

TEST(DxfKeeping, PatternLinesOfTheFileAreKeptAndDrawn) {
    // A custom pattern the host does not know, defined by the file: two families.
    const std::string hatch = "  0\nHATCH\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbHatch\n 10\n0\n "
                              "20\n0\n 30\n0\n210\n0\n220\n0\n"
                              "230\n1\n  2\nMY_OWN\n 70\n0\n 71\n0\n 91\n1\n 92\n1\n 93\n4\n 72\n1\n 10\n0\n "
                              "20\n0\n 11\n10\n 21\n0\n"
                              " 72\n1\n 10\n10\n 20\n0\n 11\n10\n 21\n10\n 72\n1\n 10\n10\n 20\n10\n 11\n0\n "
                              "21\n10\n 72\n1\n 10\n0\n"
                              " 20\n10\n 11\n0\n 21\n0\n 97\n0\n 75\n0\n 76\n2\n 52\n0\n 41\n1\n 77\n0\n "
                              "78\n2\n 53\n0\n 43\n0\n 44\n0\n"
                              " 45\n0\n 46\n1\n 79\n0\n 53\n90\n 43\n0\n 44\n0\n 45\n-2\n 46\n0\n 79\n2\n "
                              "49\n1\n 49\n-0.5\n 98\n0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(hatch)), Acad::eOk) << host::dxf::LastDxfError();
    auto* read = AcDbHatch::cast(ModelEntities(db).at(0));
    ASSERT_NE(read, nullptr) << "kept as a proxy";
    ASSERT_EQ(read->numPatternDefinitions(), 2);
    double angle = 0, bx = 0, by = 0, ox = 0, oy = 0;
    AcGeDoubleArray dashes;
    ASSERT_EQ(read->getPatternDefinitionAt(1, angle, bx, by, ox, oy, dashes), Acad::eOk);
    EXPECT_NEAR(angle, DegreesToRadians(90.0), 1e-15);
    EXPECT_EQ(ox, -2.0);
    EXPECT_EQ(dashes.length(), 2);
    ASSERT_EQ(read->evaluateHatch(), Acad::eOk);
    EXPECT_GT(read->numHatchLines(), 9); // 9 rows across, then dashed columns
    const auto [once, twice] = SaveTwice(Drawing(hatch));
    EXPECT_NE(once.find(" 78\n2\n 53\n0\n 43\n0\n 44\n0\n 45\n0\n 46\n1\n 79\n0\n 53\n90\n"),
              std::string::npos);
    // The edge path is written as read, not as a polyline.
    EXPECT_NE(once.find(" 92\n1\n 93\n4\n 72\n1\n 10\n0\n"), std::string::npos);
    EXPECT_EQ(once, twice);
    dxf_test::ExpectAuditClean(once, "pattern.dxf");
}

TEST(DxfKeeping, ASaveOfASaveIsTheSameFile) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = dxf_test::AddBlock(db, L"TAGGED");
    dxf_test::Append(block, new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"v", L"TAG", L"提示"));
    auto* reference = new AcDbBlockReference(AcGePoint3d(5, 5, 0), block);
    reference->setRotation(DegreesToRadians(30.0));
    auto* attribute = new AcDbAttribute(AcGePoint3d(5, 5, 0), L"值", L"TAG");
    reference->appendAttribute(attribute);
    dxf_test::Append(db.modelSpaceId(), reference);
    std::string first;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, first), Acad::eOk);
    const auto [once, twice] = SaveTwice(first);
    EXPECT_EQ(once, twice);
    EXPECT_NE(once.find(" 50\n30\n"), std::string::npos); // not 29.999999999999996
}

TEST(DxfKeeping, LayersOnlyEntitiesNameAreMade) {
    const std::string line =
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n墙体\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n"
        " 11\n1\n 21\n1\n 31\n0\n";
    AcDbDatabase db(false, true);
    const std::string tables =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\n0\n 70\n0\n"
        " 62\n7\n  6\nContinuous\n  0\nENDTAB\n  0\nENDSEC\n";
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nENDSEC\n" + tables +
                             "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* layers = AcDbLayerTable::cast(host::ObjectOf(db.layerTableId()));
    EXPECT_TRUE(layers->has(L"墙体"));
    EXPECT_EQ(ModelEntities(db).at(0)->layer(), CString(L"墙体"));
}

TEST(DxfKeeping, CountsAreCappedOnEachFactor) {
    AcDbTable table;
    EXPECT_EQ(table.setSize(2000000000u, 0u), Acad::eExcessiveItemCount);
    EXPECT_EQ(table.setSize(0u, 2000000000u), Acad::eExcessiveItemCount);
    const std::string huge =
        "  0\nACAD_TABLE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*T1\n"
        " 10\n0\n 20\n0\n 30\n0\n100\nAcDbTable\n 91\n2000000000\n 92\n0\n";
    AcDbDatabase db(false, true);
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(huge)), Acad::eOk) << host::dxf::LastDxfError();
    const std::string array = "  0\nINSERT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbMInsertBlock\n  2\nX\n"
                              " 10\n0\n 20\n0\n 30\n0\n 70\n32767\n 71\n32767\n 44\n1\n 45\n1\n";
    AcDbDatabase arrays(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(arrays, Drawing(array)), Acad::eOk) << host::dxf::LastDxfError();
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(ModelEntities(arrays).at(0)->explode(pieces), Acad::eExcessiveItemCount);
}

TEST(DxfKeeping, ErrorsNameTheLineInWords) {
    AcDbDatabase db(false, true);
    const std::string text = Drawing("  0\nLINE\n  5\n2A\n 10\nnan\n");
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eBadDxfFile);
    EXPECT_EQ(host::dxf::LastDxfError(), "第 19 行：组码 10 的值应为数字，却是“nan”");
}

} // namespace
