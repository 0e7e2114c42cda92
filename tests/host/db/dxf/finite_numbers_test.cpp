// Every number a save writes is one the reader takes back: angles at the top of the range survive a
// save, a value that is no finite number (extended data's too) refuses the save, naming it, with
// the old file kept, and points the reader cannot turn into world coordinates are kept as read.

#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/line.h"
#include "host/db/open.h"
#include "host/db/resbuf.h"
#include "host/db/xrecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

std::string Drawing(const std::string& entities, const std::string& objects = "") {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  "
           "2\nENTITIES\n" +
           entities + "  0\nENDSEC\n" +
           (objects.empty() ? "" : "  0\nSECTION\n  2\nOBJECTS\n" + objects + "  0\nENDSEC\n") + "  0\nEOF\n";
}

std::string Saved(AcDbDatabase& db) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    return text;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Angles of degrees too big to multiply by pi: read, saved and read again, and saved the same.
TEST(DxfFiniteNumbers, AnglesAtTheTopOfTheRangeSurviveASave) {
    struct Case {
        const char* name;
        const char* record;
    };
    const Case cases[] = {
        {"text turned 1e308 degrees",
         "  0\nTEXT\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\nA\n 50\n1e308\n"},
        {"text turned the lowest double", "  0\nTEXT\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  "
                                          "1\nA\n 50\n-1.7976931348623157e308\n"},
        {"point turned the largest double",
         "  0\nPOINT\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 50\n1.7976931348623157e308\n"},
        {"arc from 1e308 degrees",
         "  0\nARC\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n5\n 50\n1e308\n 51\n90\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(c.record)), Acad::eOk)
            << host::dxf::LastDxfError();
        const std::string saved = Saved(db);
        EXPECT_EQ(saved.find("inf"), std::string::npos);
        EXPECT_EQ(saved.find("nan"), std::string::npos);
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(Saved(reloaded), saved);
    }
}

// A line with a coordinate that is no finite number (only code can give one): the save is refused
// and names the record, the code and the value; a file already there is left as it was.
TEST(DxfFiniteNumbers, ASaveOfANumberNotFiniteIsRefusedAndTheFileKept) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        AcGePoint3d start, end;
        const char* what;
    };
    const Case cases[] = {
        {"infinite start", {kInf, 0, 0}, {1, 1, 0}, "组码 10 的值为 inf"},
        {"infinite end below", {0, 0, 0}, {1, 1, -kInf}, "组码 31 的值为 -inf"},
        {"no number", {0, 0, 0}, {1, std::numeric_limits<double>::quiet_NaN(), 0}, "组码 21 的值为 nan"},
    };
    const dxf_test::TempDir folder;
    const std::string path = folder.file("drawing.dxf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(true, true);
        auto* line = new AcDbLine(c.start, c.end);
        const AcDbObjectId id = dxf_test::Append(db.modelSpaceId(), line);
        const std::string expected = "LINE（句柄 " + host::dxf::FormatHex(id.handle().value()) + "）" +
                                     c.what + "，不是有限的数，无法写入 DXF";

        std::string text = "untouched";
        EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eInvalidInput);
        EXPECT_EQ(host::dxf::LastDxfError(), expected);
        EXPECT_EQ(text, "untouched");

        std::ofstream(path, std::ios::binary) << "the drawing saved before";
        EXPECT_EQ(host::dxf::WriteDxf(db, path), Acad::eInvalidInput);
        EXPECT_EQ(host::dxf::LastDxfError(), expected + "；“" + path + "”未改动");
        EXPECT_EQ(FileText(path), "the drawing saved before");
    }
}

// Extended data whose real is no finite number (only code can give one): the save is refused and
// names the record, the code and the value.
TEST(DxfFiniteNumbers, ExtendedDataNotFiniteRefusesTheSave) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    AcDbDatabase db(true, true);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    const AcDbObjectId id = dxf_test::Append(db.modelSpaceId(), line);
    AcDbLine* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    resbuf* xdata = acutBuildList(1001, L"APP", 1040, kInf, 0);
    ASSERT_EQ(open->setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
    open->close();
    std::string text = "untouched";
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eInvalidInput);
    EXPECT_EQ(host::dxf::LastDxfError(), "LINE（句柄 " + host::dxf::FormatHex(id.handle().value()) +
                                             "）组码 1040 的值为 inf，不是有限的数，无法写入 DXF");
    EXPECT_EQ(text, "untouched");
}

// A drawing whose extended data holds a real that is no finite number (beyond the largest double, or
// the texts other writers give for infinities) opens: the value is kept as read, with a note, and
// the save writes it as read and says so; a save of the save is the same file. A value of that
// kind that code gives the same entity still refuses the save.
TEST(DxfFiniteNumbers, ExtendedDataRealsThatAreNoNumbersAreKeptAsRead) {
    struct Case {
        const char* value;
        int code;
    };
    const Case cases[] = {{"1e999", 1040}, {"-1E+400", 1041}, {"inf", 1042},
                          {"nan", 1040},   {"1.#INF", 1040},  {"x", 1020}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string group = std::to_string(c.code) + "\n" + c.value + "\n";
        const std::string point = c.code == 1020 ? "1010\n0\n" + group + "1030\n0\n" : group;
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(
                      db, Drawing("  0\nLINE\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n1001\nAPP\n" +
                                  point)),
                  Acad::eOk)
            << host::dxf::LastDxfError();
        EXPECT_EQ(host::dxf::LastDxfWarnings(), "LINE（句柄 2A）的扩展数据组码 " + std::to_string(c.code) +
                                                    " 的值“" + c.value + "”不是有限的数：按原样保留\n");
        const std::string saved = Saved(db);
        EXPECT_NE(saved.find("1001\nAPP\n" + point), std::string::npos) << saved;
        EXPECT_EQ(host::dxf::LastDxfWarnings(),
                  "有 1 个扩展数据实数不是有限的数，已按读入的原样写入（LINE（句柄 2A）组码 " +
                      std::to_string(c.code) + " 的值为 " + c.value + "）\n");
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_TRUE(Saved(reloaded) == saved);

        AcDbObjectId id;
        ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x2A)), Acad::eOk);
        AcDbLine* line = nullptr;
        ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
        resbuf* xdata = acutBuildList(1001, L"OTHER", 1040, std::numeric_limits<double>::infinity(), 0);
        ASSERT_EQ(line->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        line->close();
        std::string text = "untouched";
        EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eInvalidInput);
        EXPECT_EQ(host::dxf::LastDxfError(),
                  "LINE（句柄 2A）组码 1040 的值为 inf，不是有限的数，无法写入 DXF");
    }
}

// Reals no finite double holds ("1e999", infinities and NaNs as writers give them) in an XRECORD, or in
// an entity's own groups (a vertex's or an attribute's among them), and other text where an XRECORD
// holds a real: the
// drawing opens, the xrecord keeps the value as read and the entity is kept as read (drawn as
// nothing), each with a note; the save writes them as read and says so, and a save of the save is
// the same file.
TEST(DxfFiniteNumbers, RealsBeyondDoublesInXrecordsAndEntitiesAreKeptAsRead) {
    const std::string dictionary = "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nQ\n350\n2B\n"
                                   "  0\nXRECORD\n  5\n2B\n330\nC\n100\nAcDbXrecord\n280\n1\n";
    const std::string line =
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n";
    const std::string polyline = "  0\nPOLYLINE\n  5\n2A\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n"
                                 "  0\nVERTEX\n  5\n2B\n  8\n0\n 10\n0\n 20\n0\n";
    struct Case {
        const char* name;
        std::string entities, objects;
        std::string kept; // as the save holds it
        std::string readNotes, saveNote;
    };
    const Case cases[] = {
        {"xrecord real beyond the largest double", "", dictionary + " 40\n1e999\n  1\nafter\n",
         " 40\n1e999\n  1\nafter\n", "XRECORD（句柄 2B）的组码 40 的值“1e999”不是有限的数：按原样保留\n",
         "（XRECORD（句柄 2B）组码 40 的值为 1e999）"},
        {"xrecord point of a NaN and a text", "", dictionary + " 10\n1\n 20\nnan\n 30\nx\n",
         " 10\n1\n 20\nnan\n 30\nx\n",
         "XRECORD（句柄 2B）的组码 20 的值“nan”不是有限的数：按原样保留\n"
         "XRECORD（句柄 2B）的组码 30 的值“x”不是有限的数：按原样保留\n",
         "（XRECORD（句柄 2B）组码 20 的值为 nan 等）"},
        {"line ending beyond the largest double", line + " 11\n1e999\n 21\n1\n 31\n0\n", "",
         " 11\n1e999\n 21\n1\n 31\n0\n",
         "LINE（句柄 2A）的组码 11 的值“1e999”不是有限的数：按原样保留，不绘制\n",
         "（LINE（句柄 2A）组码 11 的值为 1e999）"},
        {"R12 circle of an infinite radius", "  0\nCIRCLE\n  5\n2A\n  8\n0\n 10\n0\n 20\n0\n 40\n-1.#INF\n",
         "", " 40\n-1.#INF\n", "CIRCLE（句柄 2A）的组码 40 的值“-1.#INF”不是有限的数：按原样保留，不绘制\n",
         "（CIRCLE（句柄 2A）组码 40 的值为 -1.#INF）"},
        {"text turned by a NaN",
         "  0\nTEXT\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n"
         "  1\nA\n 50\n1.#QNAN\n",
         "", " 50\n1.#QNAN\n", "TEXT（句柄 2A）的组码 50 的值“1.#QNAN”不是有限的数：按原样保留，不绘制\n",
         "（TEXT（句柄 2A）组码 50 的值为 1.#QNAN）"},
        {"reference with an attribute beyond the largest double",
         "  0\nINSERT\n  5\n2A\n  8\n0\n 66\n1\n  2\nB\n 10\n0\n 20\n0\n 30\n0\n"
         "  0\nATTRIB\n  5\n2B\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1e999\n  1\nV\n  2\nT\n 70\n0\n"
         "  0\nSEQEND\n  5\n2C\n  8\n0\n",
         "", "  0\nATTRIB\n  5\n2B\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1e999\n",
         "INSERT（句柄 2A）的组码 40 的值“1e999”不是有限的数：按原样保留，不绘制\n",
         "（INSERT（句柄 2A）组码 40 的值为 1e999）"},
        {"polyline with a vertex at infinity",
         polyline + "  0\nVERTEX\n  5\n2C\n  8\n0\n 10\ninf\n 20\n1\n  0\nSEQEND\n  5\n2D\n  8\n0\n", "",
         "  0\nVERTEX\n  5\n2C\n  8\n0\n 10\ninf\n 20\n1\n",
         "POLYLINE（句柄 2A）的组码 10 的值“inf”不是有限的数：按原样保留，不绘制\n",
         "（POLYLINE（句柄 2A）组码 10 的值为 inf）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(c.entities, c.objects)), Acad::eOk)
            << host::dxf::LastDxfError();
        EXPECT_EQ(host::dxf::LastDxfWarnings(), c.readNotes);
        const std::string saved = Saved(db);
        EXPECT_NE(saved.find(c.kept), std::string::npos) << saved;
        EXPECT_NE(host::dxf::LastDxfWarnings().find("个对象自身的实数不是有限的数，已按读入的原样写入" +
                                                    c.saveNote),
                  std::string::npos)
            << host::dxf::LastDxfWarnings();
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_TRUE(Saved(reloaded) == saved);
    }
}

// An xrecord's real kept as read gives code the value it names (an infinity); a value of that kind
// that code gives it refuses the save.
TEST(DxfFiniteNumbers, XrecordRealsKeptAsReadNameTheirValueAndCodeGivesNone) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(
                  db, Drawing("", "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nQ\n350\n2B\n"
                                  "  0\nXRECORD\n  5\n2B\n330\nC\n100\nAcDbXrecord\n280\n1\n 40\n-1e999\n")),
              Acad::eOk)
        << host::dxf::LastDxfError();
    AcDbObjectId id;
    ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0x2B)), Acad::eOk);
    AcDbXrecord* xrecord = nullptr;
    ASSERT_EQ(acdbOpenObject(xrecord, id, AcDb::kForWrite), Acad::eOk);
    resbuf* items = nullptr;
    ASSERT_EQ(xrecord->rbChain(&items), Acad::eOk);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->restype, 40);
    EXPECT_EQ(items->resval.rreal, -std::numeric_limits<double>::infinity());
    acutRelRb(items);
    resbuf* given = acutBuildList(40, std::numeric_limits<double>::infinity(), 0);
    ASSERT_EQ(xrecord->setFromRbChain(*given), Acad::eOk);
    acutRelRb(given);
    xrecord->close();
    std::string text = "untouched";
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eInvalidInput);
    EXPECT_EQ(host::dxf::LastDxfError(), "XRECORD（句柄 2B）组码 40 的值为 inf，不是有限的数，无法写入 DXF");
}

// Entities on a plane turned off the z axis whose points lie near the largest double: turned into
// world coordinates they overflow. Each is kept as read, with a note, and saved as read.
TEST(DxfFiniteNumbers, PointsThatOverflowOutOfTheirPlaneAreKeptAsRead) {
    const std::string plane = "210\n0.6\n220\n0\n230\n0.8\n";
    const struct {
        const char* type;
        std::string data;
    } cases[] = {
        {"CIRCLE", " 10\n0\n 20\n1.7e308\n 30\n1.7e308\n 40\n1\n"},
        {"ARC", " 10\n0\n 20\n1.7e308\n 30\n1.7e308\n 40\n1\n 50\n0\n 51\n90\n"},
        {"TEXT", " 10\n0\n 20\n1.7e308\n 30\n1.7e308\n 40\n1\n  1\nA\n"},
        {"SOLID", " 10\n0\n 20\n1.7e308\n 30\n1.7e308\n 11\n1\n 21\n1.7e308\n 31\n1.7e308\n 12\n0\n"
                  " 22\n1\n 32\n1.7e308\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string record = std::string("  0\n") + c.type + "\n  5\n2A\n  8\n0\n" + c.data + plane;
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, Drawing(record)), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_EQ(host::dxf::LastDxfWarnings(),
                  std::string(c.type) + "（句柄 2A）的点转到世界坐标时超出数值范围：按原样保留，不绘制\n");
        const std::string saved = Saved(db);
        EXPECT_NE(saved.find(c.data + plane), std::string::npos);
        AcDbDatabase reloaded(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_TRUE(Saved(reloaded) == saved);
    }
}

} // namespace
