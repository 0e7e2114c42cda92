// Drawings whose sections are not in the usual order: TABLES after ENTITIES or after BLOCKS
// (tests/fixtures/make_save_property_fixtures.py), whose layers and text styles are read as they are
// when the tables come first, the entities and the block's entities taking them, and a save keeping
// them with their handles, also with lines ended by CR LF; a header after the entities.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/common_fields.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kDrawings = fs::path(QUORLIN_FIXTURES) / "save_property";

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring NameOf(AcDbObjectId id) {
    const auto* record = AcDbSymbolTableRecord::cast(host::ObjectOf(id));
    return record != nullptr ? record->nameText() : L"<none>";
}

template <class T> const T* ByHandle(AcDbDatabase& db, std::uint64_t handle) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk)
        return nullptr;
    return T::cast(host::ObjectOf(id));
}

std::size_t RecordCount(AcDbObjectId tableId) {
    const auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
    return table != nullptr ? table->recordIds().size() : 0;
}

// The layers and styles of the file, under their handles, each once in its table; the entities of
// model space and of the block "B" on them.
void ExpectTheFilesRecords(AcDbDatabase& db) {
    const auto* zero = ByHandle<AcDbLayerTableRecord>(db, 0x43);
    const auto* a = ByHandle<AcDbLayerTableRecord>(db, 0x44);
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(zero->objectId(), db.layerZero());
    EXPECT_EQ(zero->color().colorIndex(), 1);
    EXPECT_EQ(NameOf(zero->linetypeObjectId()), L"DASHED");
    EXPECT_EQ(a->color().colorIndex(), 3);
    EXPECT_EQ(NameOf(a->linetypeObjectId()), L"Continuous");
    EXPECT_EQ(RecordCount(db.layerTableId()), 2u);

    const auto* standard = ByHandle<AcDbTextStyleTableRecord>(db, 0x46);
    const auto* narrow = ByHandle<AcDbTextStyleTableRecord>(db, 0x47);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(narrow, nullptr);
    const ACHAR* file = nullptr;
    const ACHAR* bigFont = nullptr;
    standard->fileName(file);
    standard->bigFontFileName(bigFont);
    EXPECT_STREQ(file, L"gbenor.shx");
    EXPECT_STREQ(bigFont, L"gbcbig.shx");
    narrow->fileName(file);
    EXPECT_STREQ(file, L"simplex.shx");
    EXPECT_EQ(narrow->xScale(), 0.8);
    EXPECT_NEAR(narrow->obliquingAngle(), host::dxf::DegreesToRadians(15.0), 1e-15);
    EXPECT_EQ(RecordCount(db.textStyleTableId()), 2u);

    const auto* line = ByHandle<AcDbEntity>(db, 0x50);
    const auto* chinese = ByHandle<AcDbText>(db, 0x52);
    const auto* inBlock = ByHandle<AcDbEntity>(db, 0x61);
    const auto* textInBlock = ByHandle<AcDbText>(db, 0x62);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(inBlock, nullptr);
    ASSERT_NE(textInBlock, nullptr);
    EXPECT_EQ(line->layerId(), zero->objectId());
    EXPECT_EQ(chinese->textStyle(), standard->objectId());
    EXPECT_EQ(inBlock->layerId(), zero->objectId());
    EXPECT_EQ(textInBlock->layerId(), a->objectId());
    EXPECT_EQ(textInBlock->textStyle(), narrow->objectId());
}

// A drawing of the set, as written or with each line ended by CR LF, as Windows programs write.
struct Drawing {
    const char* file;
    bool crlf;
};

void PrintTo(const Drawing& drawing, std::ostream* out) {
    *out << drawing.file << (drawing.crlf ? " (CR LF)" : "");
}

std::string Text(const Drawing& drawing) {
    std::string text = FileText(kDrawings / drawing.file);
    if (!drawing.crlf)
        return text;
    std::string crlf;
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

class SectionOrder : public testing::TestWithParam<Drawing> {};

TEST_P(SectionOrder, TheFilesTablesAreReadAndSavedWhereverTheyStand) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Text(GetParam())), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    ExpectTheFilesRecords(db);

    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    ExpectTheFilesRecords(reloaded);
}

INSTANTIATE_TEST_SUITE_P(Drawings, SectionOrder,
                         testing::Values(Drawing{"tables_after_entities.dxf", false},
                                         Drawing{"tables_after_blocks.dxf", false},
                                         Drawing{"tables_after_entities.dxf", true},
                                         Drawing{"tables_after_blocks.dxf", true}),
                         [](const testing::TestParamInfo<Drawing>& info) {
                             const std::string name = info.param.file;
                             return name.substr(0, name.find('.')) + (info.param.crlf ? "_crlf" : "");
                         });

// A header after the entities is read before them: their texts are decoded as the version it names
// gives them (UTF-8 from R2007 on), not in the code page of a drawing without a header.
TEST(SectionOrder, AHeaderAfterTheEntitiesGivesTheEncodingOfTheirTexts) {
    const std::string text =
        "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
        " 40\n2.5\n  1\n中文\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  0\nENDSEC\n  0\nEOF\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    const auto* read = ByHandle<AcDbText>(db, 0x2A);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->textStringConst(), L"中文");
}

// A kind of section given twice, the second after the entities: both are read before the
// entities, whose layer the second gives.
TEST(SectionOrder, ASecondSectionOfAKindAfterTheEntitiesIsReadBeforeThem) {
    const auto tables = [](const char* name, const char* handle, const char* colour) {
        return std::string("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  5\n") +
               handle + "\n  2\n" + name + "\n 70\n0\n 62\n" + colour +
               "\n  6\nContinuous\n  0\nENDTAB\n  0\nENDSEC\n";
    };
    const std::string text = tables("A", "40", "3") +
                             "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n50\n  8\nB\n 10\n0\n 20\n0\n"
                             " 11\n1\n 21\n1\n  0\nENDSEC\n" +
                             tables("B", "41", "5") + "  0\nEOF\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    const auto* b = ByHandle<AcDbLayerTableRecord>(db, 0x41);
    const auto* line = ByHandle<AcDbEntity>(db, 0x50);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(b->color().colorIndex(), 5);
    EXPECT_EQ(line->layerId(), b->objectId());
    EXPECT_NE(ByHandle<AcDbLayerTableRecord>(db, 0x40), nullptr);
}

} // namespace
