// Every number a save writes is one the reader takes back: angles at the top of the range survive a
// save, and a value that is no finite number refuses the save, naming it, with the old file kept.

#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/line.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

std::string Drawing(const std::string& entities) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  "
           "2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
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

} // namespace
