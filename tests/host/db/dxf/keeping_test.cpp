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
#include "host/db/entities/circle.h"
#include "host/db/entities/hatch.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/table.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/resbuf.h"
#include "host/db/text_style_table.h"
#include "round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using host::dxf::DegreesToRadians;
using host::dxf::RadiansToDegrees;

std::string Drawing(const std::string& entities, const std::string& version = "AC1015") {
    // `entities` must begin with a 0 group and end with a line break, as ENDSEC follows at once.
    // The 14 lines before it count in the line number an error names.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + version +
           "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The pointers come in model space order, belong to `db` and last no longer than it. Callers take
// the first with at(0), which throws on an empty list instead of reading past it.
std::vector<AcDbEntity*> ModelEntities(AcDbDatabase& db) {
    std::vector<AcDbEntity*> entities;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    for (AcDbObjectId id : model->entityIds())
        entities.push_back(AcDbEntity::cast(host::ObjectOf(id)));
    return entities;
}

// Reads `text`, writes it, reads that and writes it again: both writes.
std::pair<std::string, std::string> SaveTwice(const std::string& text) {
    // The second database is read from the first save, not from `text`, so comparing the two saves
    // shows whether the host's own output is stable, even where it differs from the input.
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
    // Exact equality is asked, not nearness: converting 30 to radians and back by plain arithmetic
    // can give 29.999999999999996, which a save would then write.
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
    // Ten degrees are about 0.1745 radians; a value taken for radians already would read as 10.
    EXPECT_NEAR(mtext->rotation(), DegreesToRadians(10.0), 1e-15);
}

TEST(DxfKeeping, SavesAreR2018AndTextsStayText) {
    AcDbDatabase db(true, true);
    // The first two are typed characters that look like DXF escapes and must come back as typed,
    // not decoded. The last has characters outside the Basic Multilingual Plane, two UTF-16 units
    // each, so the values are compared as UTF-16 whatever the size of wchar_t.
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

// Control characters, which a group's line cannot hold as they are, and a typed escape where a
// multiline text's contents are cut into groups read back as they were: the texts are the same,
// centred texts keep their place, and a save of the save is the same file.
TEST(DxfKeeping, ControlCharactersAndTypedEscapesAcrossGroupsReadBack) {
    AcDbDatabase db(true, true);
    // DXF writes a control character in caret form, so the typed "^A" of the last text must not
    // come back as character 1. The fourth ends in the start of an escape that no digits complete.
    const std::vector<std::u16string> texts = {u"a\u0001b", u"line\nbreak\r", u"tab\tand\u001F",
                                               u"中\\U+\u0001", u"^A ^J caret"};
    for (const std::u16string& value : texts) {
        auto* text = new AcDbText(AcGePoint3d(0, 0, 0), Utf16ToWide(value).c_str());
        // The start point of a centred text depends on its width, so contents that were read
        // differently would also move it. That is what the comparison of places catches.
        text->setHorizontalMode(AcDb::kTextCenter);
        text->setAlignmentPoint(AcGePoint3d(5, 0, 0));
        dxf_test::Append(db.modelSpaceId(), text);
    }
    // The typed "\U+4E00" stands across the first group's end, at character 250.
    const std::u16string contents = std::u16string(246, u'a') + u"\\U+4E00\u0002 \\M+5B0A1 typed";
    // The contents start with 246 plain characters, so the first 250 end in "\U+4" and "E00" falls
    // into the next group. Joined again, the pieces must stay the seven typed characters and not
    // turn into one ideograph.
    auto* mtext = new AcDbMText();
    mtext->setContents(Utf16ToWide(contents).c_str());
    dxf_test::Append(db.modelSpaceId(), mtext);
    std::string once;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, once), Acad::eOk) << host::dxf::LastDxfError();
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, once), Acad::eOk) << host::dxf::LastDxfError();
    std::vector<std::u16string> read;
    std::vector<double> places;
    std::u16string readContents;
    for (AcDbEntity* entity : ModelEntities(reloaded)) {
        if (const auto* t = AcDbText::cast(entity)) {
            read.push_back(WideToUtf16(t->textStringConst()));
            places.push_back(t->position().x);
        } else if (const auto* m = AcDbMText::cast(entity)) {
            readContents = WideToUtf16(m->contentsConst());
        }
    }
    EXPECT_EQ(read, texts);
    EXPECT_EQ(readContents, contents);
    // The places to match are taken from the database that was saved, so no text width is fixed in
    // the test.
    std::vector<double> placed;
    for (AcDbEntity* entity : ModelEntities(db))
        if (const auto* t = AcDbText::cast(entity))
            placed.push_back(t->position().x);
    EXPECT_EQ(places, placed);
    EXPECT_TRUE(SaveTwice(once).second == once);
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
    // Application names match without regard to case, so "app" finds APP. The chain returned is
    // the caller's and is released once checked.
    resbuf* xdata = entity->xData(L"app");
    ASSERT_NE(xdata, nullptr);
    std::vector<short> codes;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext)
        codes.push_back(rb->restype);
    // The file's ten groups give eight items: 1010, 1020 and 1030 are the x, y and z of one point
    // and share the item of code 1010.
    EXPECT_EQ(codes, (std::vector<short>{1001, 1000, 1002, 1070, 1002, 1010, 1040, 1071}));
    EXPECT_STREQ(xdata->rbnext->resval.rstring, L"内容");
    // Counted from the 1001 item, the third step is the 1070 integer and the fifth the 1010 point,
    // whose z comes from group 1030.
    EXPECT_EQ(xdata->rbnext->rbnext->rbnext->resval.rint, 7);
    EXPECT_EQ(xdata->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rpoint[2], 3.0);
    acutRelRb(xdata);

    // Replacing one application's data leaves the others.
    resbuf* other = acutBuildList(1001, L"OTHER", 1000, L"x", 0);
    // The list holds only OTHER, and it stays the caller's, so it is released right after the
    // call.
    ASSERT_EQ(entity->setXData(other), Acad::eOk);
    acutRelRb(other);
    // SaveTwice reads the record anew and so tests APP alone; the database that also holds OTHER
    // is written separately.
    const auto [once, twice] = SaveTwice(Drawing(line, "AC1021"));
    EXPECT_NE(once.find("1001\nAPP\n1000\n内容\n1002\n{\n1070\n7\n1002\n}\n1010\n1\n1020\n2\n1030\n3\n"),
              std::string::npos);
    EXPECT_EQ(once, twice);
    std::string written;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, written), Acad::eOk);
    EXPECT_NE(written.find("1001\nAPP\n"), std::string::npos);
    EXPECT_NE(written.find("1001\nOTHER\n1000\nx\n"), std::string::npos);
}

// The bytes of a binary chunk read are what its pairs of hexadecimal digits give, up to the first
// pair that is not two digits: a chunk of other text gives what precedes it, and asks no more.
TEST(DxfKeeping, BinaryChunksGiveTheBytesOfTheirDigits) {
    const std::string line = "  0\nLINE\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n1001\nAPP\n"
                             "1004\n0a1B2C\n1004\nzz\n1004\n\\U+0001\n1004\n7F0\n1004\n01+2\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(line)), Acad::eOk) << host::dxf::LastDxfError();
    resbuf* xdata = ModelEntities(db).at(0)->xData(L"APP");
    std::vector<std::string> chunks;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1004)
            chunks.emplace_back(rb->resval.rbinary.buf, rb->resval.rbinary.clen);
    acutRelRb(xdata);
    // "0a1B2C" gives three bytes in either letter case; "zz" and "\U+0001" fail at their first
    // pair and give none; "7F0" gives 7F and drops the lone digit; "01+2" stops at "+2" after one
    // byte. An empty chunk still keeps its item.
    EXPECT_EQ(chunks, (std::vector<std::string>{"\x0A\x1B\x2C", "", "", "\x7F", "\x01"}));
}

TEST(DxfKeeping, MInsertArraysAreKeptAndEveryCopyExplodes) {
    AcDbDatabase db(true, true);
    const AcDbObjectId block = dxf_test::AddBlock(db, L"SQUARE");
    dxf_test::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    // Three columns 40 apart and two rows 25 apart, the four numbers checked one by one after the
    // reload.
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
        // The pieces are in no database and belong to the caller, so each is deleted here.
        // Rounding removes the small errors the turn by 90 degrees leaves in the coordinates.
        auto* line = static_cast<AcDbLine*>(pieces[i]);
        starts.emplace_back(std::lround(line->startPoint().x), std::lround(line->startPoint().y));
        delete line;
    }
    std::sort(starts.begin(), starts.end());
    // The column offsets 0, 40 and 80 become y, and the row offset 25 becomes -25 in x, from 10 to
    // -15. Sorting first makes the check independent of the order of the pieces.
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
    // Index 1 is the second family: 90 degrees, offset (-2, 0), a dash of 1 and a gap of 0.5. The
    // offset is checked as the file gives it, not turned or scaled.
    ASSERT_EQ(read->getPatternDefinitionAt(1, angle, bx, by, ox, oy, dashes), Acad::eOk);
    EXPECT_NEAR(angle, DegreesToRadians(90.0), 1e-15);
    EXPECT_EQ(ox, -2.0);
    EXPECT_EQ(dashes.length(), 2);
    ASSERT_EQ(read->evaluateHatch(), Acad::eOk);
    // Rows 1 apart have nine places strictly inside a square of side 10, so more than 9 lines asks
    // for the second family as well.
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
    // The attribute joins the reference before the reference is in a database, and both enter it
    // with the Append that follows.
    reference->appendAttribute(attribute);
    dxf_test::Append(db.modelSpaceId(), reference);
    std::string first;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, first), Acad::eOk);
    // `first` is itself a save, so the two strings compared are the second and third generation.
    const auto [once, twice] = SaveTwice(first);
    EXPECT_EQ(once, twice);
    EXPECT_NE(once.find(" 50\n30\n"), std::string::npos); // not 29.999999999999996
}

TEST(DxfKeeping, LayersOnlyEntitiesNameAreMade) {
    const std::string line =
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n墙体\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n"
        " 11\n1\n 21\n1\n 31\n0\n";
    AcDbDatabase db(false, true);
    // The table lists only layer 0, so the layer the LINE names has no record of its own. From
    // AC1021 on a DXF holds its text as UTF-8, which the Chinese name needs.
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

// A drawing whose new objects get handles from 100 on, clear of the handles its records name.
std::string DrawingNaming(const std::string& entities) {
    // The seed is hexadecimal, so new handles start at 256, above 2A to 2D. Were it lower, a new
    // object could take a handle such as 2B that a record only refers to.
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  9\n$HANDSEED\n  5\n100\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

// The record of handle `handle` in a written drawing, from its "0" group to the next one.
std::string RecordOf(const std::string& text, const std::string& type, const std::string& handle) {
    // The handle must be the first group after the type. An absent record gives an empty string,
    // in which a later search finds nothing, so a check that a group is gone would pass on it too.
    const std::size_t at = text.find("  0\n" + type + "\n  5\n" + handle + "\n");
    if (at == std::string::npos)
        return {};
    // Starting at at + 1 skips the record's own 0 group. A value of 0 is written without leading
    // blanks, so it does not match the two blanks of the code. After the last record, find gives
    // npos and substr cuts at the end of the text.
    return text.substr(at, text.find("  0\n", at + 1) - at);
}

// A LINE with application data, reactors and the groups of its AcDbEntity subclass the host does
// not model (material, colour name, plot style, shadows).
const std::string kDressedLine =
    "  0\nLINE\n  5\n2A\n102\n{QUORLIN\n  1\napplication data\n 10\n99\n 40\n9\n102\n}\n"
    "102\n{ACAD_REACTORS\n330\n2B\n102\n}\n100\nAcDbEntity\n  8\n0\n347\n2C\n 62\n1\n420\n1193046\n"
    "430\nBOOK$NAME\n380\n3\n390\n2D\n284\n2\n100\nAcDbLine\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n "
    "31\n0\n";

TEST(DxfKeeping, GroupsTheHostDoesNotModelAreWrittenWhereTheyWereRead) {
    const auto [once, twice] = SaveTwice(DrawingNaming(kDressedLine));
    EXPECT_EQ(once, twice);
    const std::string line = RecordOf(once, "LINE", "2A");
    // The 102 groups before the owner; the others after the groups the host writes itself.
    EXPECT_TRUE(line.starts_with("  0\nLINE\n  5\n2A\n102\n{QUORLIN\n  1\napplication data\n 10\n99\n 40\n9\n"
                                 "102\n}\n102\n{ACAD_REACTORS\n330\n2B\n102\n}\n330\n"))
        << line;
    // The order changes where the host writes a group itself: the file has 347 before 62 and 420,
    // the save has 62 and 420 first, then 347, 430, 380, 390 and 284 in the order they were read.
    EXPECT_NE(
        line.find("100\nAcDbEntity\n  8\n0\n 62\n1\n420\n1193046\n347\n2C\n430\nBOOK$NAME\n380\n3\n390\n2D\n"
                  "284\n2\n100\nAcDbLine\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n"),
        std::string::npos)
        << line;
}

// Groups of an application reuse the codes of the entity's own data: they are not taken for it.
TEST(DxfKeeping, ApplicationDataIsNotTakenForTheEntitysOwn) {
    // Each code here clashes with one the cases check: 1 with the text's string, 10 and 20 with a
    // point or vertex, 40 with the height or radius, and 70 with the polyline's closed flag. Taken
    // for the entity's own, 40 would make the circle's radius 9 and 10 would add a vertex at (99,
    // 98).
    const std::string appData =
        "102\n{QUORLIN\n  1\napplication data\n 10\n99\n 20\n98\n 40\n9\n 70\n1\n102\n}\n";
    const auto record = [&appData](const char* type, const char* data) {
        return std::string("  0\n") + type + "\n  5\n2A\n" + appData + "100\nAcDbEntity\n  8\n0\n" + data;
    };
    struct Case {
        const char* name;
        std::string record;
        std::function<void(const AcDbEntity&)> check;
    };
    const Case cases[] = {
        {"text",
         record("TEXT", "100\nAcDbText\n 10\n1\n 20\n2\n 30\n0\n 40\n2.5\n  1\nreal\n100\nAcDbText\n"),
         [](const AcDbEntity& e) {
             const auto& text = static_cast<const AcDbText&>(e);
             EXPECT_STREQ(text.textStringConst(), L"real");
             EXPECT_EQ(text.height(), 2.5);
             EXPECT_EQ(text.position(), AcGePoint3d(1, 2, 0));
         }},
        {"lwpolyline",
         record("LWPOLYLINE", "100\nAcDbPolyline\n 90\n2\n 70\n0\n 10\n1\n 20\n2\n 10\n3\n 20\n4\n"),
         [](const AcDbEntity& e) {
             const auto& pline = static_cast<const AcDbPolyline&>(e);
             // ASSERT returns from the function it stands in, which is why these checks return
             // void. It ends this check only, and the save that follows is still tested.
             ASSERT_EQ(pline.numVerts(), 2u);
             AcGePoint2d first;
             pline.getPointAt(0, first);
             EXPECT_EQ(first, AcGePoint2d(1, 2));
             EXPECT_FALSE(pline.isClosed());
         }},
        {"circle", record("CIRCLE", "100\nAcDbCircle\n 10\n1\n 20\n2\n 30\n0\n 40\n5\n"),
         [](const AcDbEntity& e) { EXPECT_EQ(static_cast<const AcDbCircle&>(e).radius(), 5.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, DrawingNaming(c.record)), Acad::eOk)
            << host::dxf::LastDxfError();
        c.check(*ModelEntities(db).at(0));
        std::string saved;
        ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
        // The type is cut out of the record: its first four characters are the 0 group's code and
        // line break, and the name runs to the next break, "TEXT" for the first case. The
        // application data must follow the handle at once.
        EXPECT_NE(
            RecordOf(saved, c.record.substr(4, c.record.find('\n', 4) - 4), "2A").find("  5\n2A\n" + appData),
            std::string::npos);
    }
}

TEST(DxfKeeping, ColourNameGoesWhenTheColourChanges) {
    struct Case {
        const char* name;
        std::function<void(AcDbEntity&)> change;
        bool named;
    };
    // The line's true colour 1193046 is 0x123456, red 18, green 52, blue 86. Setting that same
    // colour again is no change, so its name in group 430 stays; any other colour would make the
    // name wrong.
    const Case cases[] = {
        {"the same colour", [](AcDbEntity& e) { e.setColor(e.color()); }, true},
        {"another true colour",
         [](AcDbEntity& e) {
             AcCmColor other;
             other.setRGB(1, 2, 3);
             e.setColor(other);
         },
         false},
        {"an index", [](AcDbEntity& e) { e.setColorIndex(3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, DrawingNaming(kDressedLine)), Acad::eOk)
            << host::dxf::LastDxfError();
        c.change(*ModelEntities(db).at(0));
        std::string saved;
        ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
        const std::string line = RecordOf(saved, "LINE", "2A");
        EXPECT_EQ(line.find("430\nBOOK$NAME\n") != std::string::npos, c.named) << line;
        EXPECT_NE(line.find("347\n2C\n"), std::string::npos) << line; // the material stays
    }
}

// A copy in another drawing keeps what names no object of the first.
TEST(DxfKeeping, ACopyInAnotherDrawingLeavesTheHandlesBehind) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, DrawingNaming(kDressedLine)), Acad::eOk)
        << host::dxf::LastDxfError();
    AcDbObjectIdArray ids;
    ids.append(ModelEntities(db).at(0)->objectId());
    AcDbDatabase* copy = nullptr;
    // wblock hands over a new database that the caller owns, hence the unique_ptr.
    ASSERT_EQ(db.wblock(copy, ids, AcGePoint3d::kOrigin), Acad::eOk);
    const std::unique_ptr<AcDbDatabase> owned(copy);
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(*copy, saved), Acad::eOk);
    // Found by type and not through RecordOf, since the copy need not have the handle 2A.
    const std::size_t at = saved.find("  0\nLINE\n");
    ASSERT_NE(at, std::string::npos);
    const std::string line = saved.substr(at, saved.find("  0\n", at + 1) - at);
    EXPECT_NE(line.find("102\n{QUORLIN\n  1\napplication data\n"), std::string::npos) << line;
    // Groups 330, 347 and 390 name objects of the first drawing by handle and must go. The colour
    // name, 380 and 284 hold plain values and stay, so 284 now follows 380 directly.
    EXPECT_NE(line.find("420\n1193046\n430\nBOOK$NAME\n380\n3\n284\n2\n100\nAcDbLine\n"), std::string::npos)
        << line;
    for (const char* gone : {"{ACAD_REACTORS", "347\n", "390\n"})
        EXPECT_EQ(line.find(gone), std::string::npos) << gone;
}

// An MTEXT keeps the direction vector, the size and the columns it was laid out with until its
// layout changes; the columns' heights (50) are not taken for its rotation.
TEST(DxfKeeping, MTextLayoutAsReadUntilTheTextChanges) {
    const std::string mtext =
        "  0\nMTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n"
        " 41\n40\n 71\n1\n 72\n1\n  1\nAB\n 11\n0.6\n 21\n0.8\n 31\n0\n 42\n38.5\n 43\n12.25\n"
        " 75\n2\n 76\n2\n 79\n0\n 48\n20\n 49\n2\n 50\n10\n 50\n12\n";
    const std::string asRead = " 11\n0.6\n 21\n0.8\n 31\n0\n 42\n38.5\n 43\n12.25\n";
    const std::string columns = " 75\n2\n 76\n2\n 79\n0\n 48\n20\n 49\n2\n 50\n10\n 50\n12\n";
    struct Case {
        const char* name;
        std::function<void(AcDbMText&)> change;
    };
    // Even a move, which alters neither the text nor its size, ends the use of the groups as read.
    const Case cases[] = {
        {"unchanged", [](AcDbMText&) {}},
        {"new contents", [](AcDbMText& m) { m.setContents(L"ABC"); }},
        {"moved", [](AcDbMText& m) { m.setLocation(AcGePoint3d(5, 5, 0)); }},
        {"another spacing", [](AcDbMText& m) { m.setLineSpacingFactor(2.0); }},
        {"scaled", [](AcDbMText& m) { m.transformBy(AcGeMatrix3d::scaling(2.0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, DrawingNaming(mtext)), Acad::eOk)
            << host::dxf::LastDxfError();
        auto* text = AcDbMText::cast(ModelEntities(db).at(0));
        ASSERT_NE(text, nullptr);
        // The rotation comes from the direction (0.6, 0.8), about 53.13 degrees, and not from the
        // column heights 10 and 12, which also use code 50.
        EXPECT_NEAR(text->rotation(), std::atan2(0.8, 0.6), 1e-15);
        c.change(*text);
        std::string saved;
        ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
        const std::string record = RecordOf(saved, "MTEXT", "2A");
        const bool unchanged = std::string_view(c.name) == "unchanged";
        EXPECT_EQ(record.find(asRead) != std::string::npos, unchanged) << record;
        EXPECT_EQ(record.find(columns) != std::string::npos, unchanged) << record;
        // In an unchanged record the first 50 is a column height, which stands after the spacing
        // style in 73. After a change the columns are gone and the 50 found is the rotation,
        // written before 73.
        EXPECT_EQ(record.find("\n 50\n") < record.find(" 73\n"), !unchanged) << record;
    }
    AcDbDatabase unturned(false, true);
    std::string withoutDirection = mtext;
    withoutDirection.erase(withoutDirection.find(" 11\n"),
                           std::string(" 11\n0.6\n 21\n0.8\n 31\n0\n").size());
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(unturned, DrawingNaming(withoutDirection)), Acad::eOk)
        << host::dxf::LastDxfError();
    // With the direction groups 11, 21 and 31 taken out, the only 50 groups left are column
    // heights; taking one for an angle would give 10 or 12 degrees instead of 0.
    EXPECT_EQ(AcDbMText::cast(ModelEntities(unturned).at(0))->rotation(), 0.0);
}

TEST(DxfKeeping, VertexIdentifiersAreKeptWhileEachVertexHasOne) {
    const std::string pline =
        "  0\nLWPOLYLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n2\n 70\n0\n"
        " 10\n1\n 20\n2\n 91\n7\n 10\n3\n 20\n4\n 91\n9\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, DrawingNaming(pline)), Acad::eOk) << host::dxf::LastDxfError();
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
    EXPECT_NE(RecordOf(saved, "LWPOLYLINE", "2A").find(" 10\n1\n 20\n2\n 91\n7\n 10\n3\n 20\n4\n 91\n9\n"),
              std::string::npos);
    auto* polyline = AcDbPolyline::cast(ModelEntities(db).at(0));
    // Index 2 is one past the last vertex, so this appends a third one, which has no identifier.
    // From then on none is written, not even the 7 and 9 that were read.
    ASSERT_EQ(polyline->addVertexAt(2, AcGePoint2d(5, 6)), Acad::eOk);
    // `saved` is used again, so the write has to replace its contents. If it appended, RecordOf
    // would find the earlier record with its 91 groups.
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
    EXPECT_EQ(RecordOf(saved, "LWPOLYLINE", "2A").find(" 91\n"), std::string::npos);
}

TEST(DxfKeeping, TextStylesOnlyTextsNameAreMade) {
    AcDbDatabase db(false, true);
    const std::string text =
        "  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n"
        " 40\n2.5\n  1\nT\n  7\n仿宋体\n100\nAcDbText\n";
    const std::string tables =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n  0\nSTYLE\n  2\nStandard\n"
        " 70\n0\n  3\ntxt\n  0\nENDTAB\n  0\nENDSEC\n";
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(
                  db, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n" + tables +
                          "  0\nSECTION\n  2\nENTITIES\n" + text + "  0\nENDSEC\n  0\nEOF\n"),
              Acad::eOk)
        << host::dxf::LastDxfError();
    // The style table of the file holds only Standard, so this record can only have been made for
    // the name in the text's group 7.
    const auto* style = AcDbTextStyleTableRecord::cast(
        host::ObjectOf(static_cast<const AcDbText*>(ModelEntities(db).at(0))->textStyle()));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->nameText(), L"仿宋体");
    const ACHAR* font = nullptr;
    ASSERT_EQ(style->fileName(font), Acad::eOk);
    // The made style has a font file, the same "txt" that the file gives Standard, so the text can
    // be drawn.
    EXPECT_STREQ(font, L"txt");
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk);
    EXPECT_NE(RecordOf(saved, "TEXT", "2A").find("  7\n仿宋体\n"), std::string::npos);
}

TEST(DxfKeeping, CountsAreCappedOnEachFactor) {
    AcDbTable table;
    // With the other factor 0 the product is 0, so a limit on the number of cells alone would let
    // two thousand million rows or columns through.
    EXPECT_EQ(table.setSize(2000000000u, 0u), Acad::eExcessiveItemCount);
    EXPECT_EQ(table.setSize(0u, 2000000000u), Acad::eExcessiveItemCount);
    const std::string huge =
        "  0\nACAD_TABLE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*T1\n"
        " 10\n0\n 20\n0\n 30\n0\n100\nAcDbTable\n 91\n2000000000\n 92\n0\n";
    AcDbDatabase db(false, true);
    // The oversized count does not fail the read; the drawing is still accepted.
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(huge)), Acad::eOk) << host::dxf::LastDxfError();
    const std::string array = "  0\nINSERT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbMInsertBlock\n  2\nX\n"
                              " 10\n0\n 20\n0\n 30\n0\n 70\n32767\n 71\n32767\n 44\n1\n 45\n1\n";
    AcDbDatabase arrays(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(arrays, Drawing(array)), Acad::eOk) << host::dxf::LastDxfError();
    AcDbVoidPtrArray pieces;
    // 32767 by 32767 is over a thousand million copies. The array itself is read without trouble,
    // and the limit applies when it would be exploded into pieces.
    EXPECT_EQ(ModelEntities(arrays).at(0)->explode(pieces), Acad::eExcessiveItemCount);
}

TEST(DxfKeeping, ErrorsNameTheLineInWords) {
    AcDbDatabase db(false, true);
    const std::string text = Drawing("  0\nLINE\n  5\n2A\n 10\nn/a\n");
    EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eBadDxfFile);
    EXPECT_EQ(host::dxf::LastDxfError(), "第 19 行：组码 10 的值应为数字，却是“n/a”");
}

} // namespace
