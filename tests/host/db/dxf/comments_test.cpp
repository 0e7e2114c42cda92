// Comment groups (999) stand anywhere in a DXF file: before the first record (as dxflib and dxfrw
// write their names), between records and between the groups of a record. The reader passes over
// them, so a drawing with comments reads and saves as the same drawing without them.

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = QUORLIN_FIXTURES;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where comments go: before the first group, before every record, after the first group of every
// record (inside it), or all three.
enum class Place { Leading, BetweenRecords, InsideRecords, Everywhere };

// The text with comment groups put in, keeping each group's lines as they are.
std::string WithComments(const std::string& text, Place place) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const bool between = place == Place::BetweenRecords || place == Place::Everywhere;
    const bool inside = place == Place::InsideRecords || place == Place::Everywhere;
    std::string out;
    if (place == Place::Leading || place == Place::Everywhere)
        out += "999\ndxfrw 0.6.3\n999\n注释：第二行\n";
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const bool record =
            lines[i].find_first_not_of(" \r") != std::string::npos && std::stoi(lines[i]) == 0;
        if (record && between && i > 0)
            out += "999\nbetween records\n";
        out += lines[i] + "\n" + lines[i + 1] + "\n";
        if (record && inside && lines[i + 1].rfind("EOF", 0) != 0)
            out += " 999\ninside a record\n";
    }
    return out;
}

std::string SavedText(const std::string& text, std::string& error) {
    AcDbDatabase db(false, true);
    if (host::dxf::ReadDxfFromMemory(db, text) != Acad::eOk) {
        error = host::dxf::LastDxfError();
        return {};
    }
    std::string saved;
    host::dxf::WriteDxfToString(db, saved);
    return saved;
}

struct Case {
    const char* fixture;
    Place place;
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.fixture << " with comments at place " << static_cast<int>(c.place);
}

class DxfComments : public testing::TestWithParam<Case> {};

TEST_P(DxfComments, ReadAndSaveAsWithoutThem) {
    const std::string plain = ReadText(kFixtures / GetParam().fixture);
    ASSERT_FALSE(plain.empty()) << "the committed fixture " << GetParam().fixture << " is missing";
    std::string error;
    const std::string expected = SavedText(plain, error);
    ASSERT_FALSE(expected.empty()) << error;
    const std::string commented = WithComments(plain, GetParam().place);
    ASSERT_NE(commented, plain);
    const std::string saved = SavedText(commented, error);
    ASSERT_FALSE(saved.empty()) << error;
    EXPECT_TRUE(saved == expected) << "the save of the drawing with comments differs";
}

// Drawings of several kinds: records kept as raw groups (objects.dxf), proxies and their graphics
// (proxy_texts.dxf), a drawing in a code page (gbk_r2000.dxf) and layouts.
const Case kCases[] = {
    {"frames.dxf", Place::Leading},         {"frames.dxf", Place::BetweenRecords},
    {"frames.dxf", Place::InsideRecords},   {"objects.dxf", Place::Everywhere},
    {"proxy_texts.dxf", Place::Everywhere}, {"gbk_r2000.dxf", Place::Everywhere},
    {"layouts.dxf", Place::Everywhere},
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const std::string name = info.param.fixture;
    const char* places[] = {"leading", "between_records", "inside_records", "everywhere"};
    return name.substr(0, name.find('.')) + "_" + places[static_cast<int>(info.param.place)];
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DxfComments, testing::ValuesIn(kCases), CaseName);

// Messages about the end of the file name its last line, also when only comments stand before it.
TEST(DxfCommentsDamaged, EndOfFileIsNamedByItsLastLine) {
    struct Damaged {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::vector<Damaged> cases = {
        {"only comments", "999\nfirst\n999\nsecond\n", "第 4 行：文件没有以 0/EOF 结束"},
        {"a header alone",
         "999\nwriter\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n",
         "第 12 行：文件没有以 0/EOF 结束"},
        {"a section cut", "  0\nSECTION\n  2\nENTITIES\n999\ncut here\n",
         "第 6 行：ENTITIES 段没有结束标记 ENDSEC"},
        {"a value missing after a comment", "999\nwriter\n  0\n", "第 3 行：组码 0 没有值"},
    };
    for (const Damaged& c : cases) {
        AcDbDatabase db(false, true);
        EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, c.text), Acad::eBadDxfFile) << c.name;
        EXPECT_NE(host::dxf::LastDxfError().find(c.message), std::string::npos)
            << c.name << ": " << host::dxf::LastDxfError();
    }
}

} // namespace
