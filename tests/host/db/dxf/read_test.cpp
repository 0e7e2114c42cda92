#include "describe_database.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/text.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small valid drawing: the tests below damage it or put entities in it.
std::string Drawing(const std::string& entities, const std::string& header = "") {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n" + header +
           "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

const std::string kLine = "  0\nLINE\n  5\n2A\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n";

// The entities of model space, after reading `text`.
std::vector<AcDbEntity*> ModelEntities(AcDbDatabase& db) {
    std::vector<AcDbEntity*> entities;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    for (AcDbObjectId id : model->entityIds())
        entities.push_back(AcDbEntity::cast(host::ObjectOf(id)));
    return entities;
}

// A block of `bytes` from malloc, written to, which the compiler may not leave out.
void* Allocated(std::size_t bytes) {
    auto* block = static_cast<char*>(std::malloc(bytes));
    block[0] = 1;
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

TEST(DxfRead, ReadingLeavesTheAllocatorsSettingsToTheProgram) {
    // glibc raises its mmap threshold to the size of a mapped block freed, unless a setting was ever
    // made: a reader that made one would leave every later large block mapped and unmapped anew.
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(kLine)), Acad::eOk) << host::dxf::LastDxfError();
    const std::size_t bytes = std::size_t{24} << 20;
    std::free(Allocated(bytes));
    const std::size_t mapped = mallinfo2().hblks;
    void* again = Allocated(bytes);
    EXPECT_EQ(mallinfo2().hblks, mapped) << "mapped again";
    std::free(again);
}

TEST(DxfRead, ValidDrawingReads) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(kLine)), Acad::eOk) << host::dxf::LastDxfError();
    const auto entities = ModelEntities(db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0]->objectId().handle(), AcDbHandle(0x2A)); // handles are kept as read
    EXPECT_FALSE(db.layerZero().isNull());                         // what the file lacked was made
}

struct Damaged {
    const char* name;
    std::string text;
    const char* message; // part of the expected message
};

TEST(DxfRead, DamagedInputGivesAClearError) {
    const std::string valid = Drawing(kLine);
    const std::vector<Damaged> cases = {
        {"empty file", "", "文件没有以 0/EOF 结束"},
        {"truncated in a value", valid.substr(0, valid.find("LINE") + 9), "组码 5 没有值"},
        {"truncated at a record", valid.substr(0, valid.find("  0\nENDSEC\n  0\nEOF")),
         "ENTITIES 段没有结束标记 ENDSEC"},
        {"missing EOF", valid.substr(0, valid.rfind("  0\nEOF")), "文件没有以 0/EOF 结束"},
        {"bad number", Drawing("  0\nLINE\n 10\n1,5\n"), "组码 10 的值应为数字，却是“1,5”"},
        {"bad integer", Drawing("  0\nLINE\n 62\nred\n"), "组码 62 的值应为整数"},
        // A hatch's path numbers, as the last entity read, whatever follows it.
        {"bad path type", Drawing("  0\nHATCH\n 91\n1\n 92\n\n"), "组码 92 的值应为整数，却是“”"},
        {"bad edge type", Drawing("  0\nHATCH\n 91\n1\n 92\n1\n 93\n1\n 72\nx\n"), "组码 72 的值应为整数"},
        {"bad polyline vertex", Drawing("  0\nHATCH\n 91\n1\n 92\n2\n 72\n0\n 73\n1\n 93\n1\n 10\nx\n"),
         "组码 10 的值应为数字，却是“x”"},
        {"text where a code belongs", Drawing("  0\nLINE\n  8\n0\nLINE\n"), "此处应为组码，却是“LINE”"},
        {"no section", "  0\nLINE\n  0\nEOF\n", "第 1 行：此处应为段（SECTION），却是“LINE”"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "这是二进制 DXF 文件，不能读取"},
        {"random bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "此处应为组码"},
        {"unterminated table", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nA\n",
         "没有结束标记 ENDTAB"},
    };
    for (const Damaged& c : cases) {
        AcDbDatabase db(false, true);
        EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, c.text), Acad::eBadDxfFile) << c.name;
        EXPECT_NE(host::dxf::LastDxfError().find(c.message), std::string::npos)
            << c.name << ": " << host::dxf::LastDxfError();
        EXPECT_EQ(host::dxf::LastDxfError().rfind("第 ", 0), 0u)
            << c.name << ": " << host::dxf::LastDxfError();
    }
}

TEST(DxfRead, CountsInTheFileDoNotDriveTheReader) {
    // A vertex count of two billion and a dash count of a billion with few values present.
    const std::string pline =
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2000000000\n 70\n1\n 10\n0\n 20\n0\n 42\n1\n 10\n5\n 20\n0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(pline)), Acad::eOk) << host::dxf::LastDxfError();
    const auto* read = AcDbPolyline::cast(ModelEntities(db).at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numVerts(), 2u);
    EXPECT_EQ(read->bulgeAt(0), 1.0);
    EXPECT_TRUE(read->isClosed());
}

TEST(DxfRead, RecordTheEntityCannotHoldIsKeptAsAProxy) {
    // A spline with a single fit point and no control points, with an extension dictionary.
    const std::string spline =
        "  0\nSPLINE\n  5\n40\n102\n{ACAD_XDICTIONARY\n360\n41\n102\n}\n100\nAcDbEntity\n"
        "  8\n0\n100\nAcDbSpline\n 70\n8\n 71\n3\n 74\n1\n 11\n1\n 21\n2\n 31\n0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(spline)), Acad::eOk) << host::dxf::LastDxfError();
    const AcDbEntity* kept = ModelEntities(db).at(0);
    EXPECT_TRUE(kept->isKindOf(AcDbProxyEntity::desc()));
    EXPECT_EQ(std::wstring(kept->isA()->dxfName()), L"SPLINE");
}

TEST(DxfRead, MissingFileIsReported) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(host::dxf::ReadDxf(db, "/nonexistent/drawing.dxf"), Acad::eFileNotFound);
    EXPECT_NE(host::dxf::LastDxfError().find("/nonexistent/drawing.dxf"), std::string::npos);
}

TEST(DxfRead, UnicodeEscapesAreDecoded) {
    const std::string text = "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n2.5\n  1\n\\U+56FE\\U+53F7 A\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(text)), Acad::eOk) << host::dxf::LastDxfError();
    const auto* read = AcDbText::cast(ModelEntities(db).at(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::wstring(read->textStringConst()), L"图号 A");
}

TEST(DxfRead, OldFileDecodesItsCodePage) {
    // AC1015 with ANSI_936: texts are GBK bytes ("中文" is D6 D0 CE C4); mtext pieces join.
    const std::string header = "  9\n$DWGCODEPAGE\n  3\nANSI_936\n";
    const std::string entities =
        "  0\nTEXT\n  8\n\xCD\xBC\xBF\xF2\n 10\n0\n 20\n0\n 40\n1\n  1\n\xD6\xD0\xCE\xC4\n"
        "  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  3\n\xB5\xDA\xD2\xBB\n  1\n\\P\xD6\xD0\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(entities, header)), Acad::eOk)
        << host::dxf::LastDxfError();
    const auto entitiesRead = ModelEntities(db);
    ASSERT_EQ(entitiesRead.size(), 2u);
    const auto* text = AcDbText::cast(entitiesRead[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text->textStringConst()), L"中文");
    EXPECT_EQ(text->layer(), CString(L"图框"));
    const auto* mtext = AcDbMText::cast(entitiesRead[1]);
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(std::wstring(mtext->contentsConst()), L"第一\\P中");
}

TEST(DxfRead, NewFileIsUtf8WhateverItsCodePage) {
    const std::string header = "  9\n$DWGCODEPAGE\n  3\nANSI_936\n";
    std::string file = Drawing("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 40\n1\n  1\n\xE4\xB8\xAD\n", header);
    file.replace(file.find("AC1015"), 6, "AC1027");
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, file), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(std::wstring(AcDbText::cast(ModelEntities(db).at(0))->textStringConst()), L"中");
}

} // namespace
