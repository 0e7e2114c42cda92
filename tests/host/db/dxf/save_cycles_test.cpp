// Records the host keeps as read, without subclass markers as simple writers give them and with
// them, a record whose own data follows "100 AcDbEntity" without a marker of its own, and records
// whose 102 group is never closed, a proxy record naming a class the file does not give (it names
// none from the first save on), and binary chunks of extended data (1004) holding control
// characters and typed escapes: five opens and saves give the same file, which
// holds each of the record's groups once and the record in the form it was read. So do drawings
// whose tables come after their entities or blocks, and one without tables.

#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Drawing(const std::string& entities) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n"
           "  0\nBLOCK\n  5\n20\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\nB\n"
           "  0\nENDBLK\n  5\n21\n  8\n0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The first record of that type in a saved drawing with the attributes and SEQEND that follow it.
std::string RecordOf(const std::string& saved, const std::string& type) {
    const std::size_t at = saved.find("  0\n" + type + "\n");
    if (at == std::string::npos)
        return {};
    std::size_t end = saved.find("  0\n", at + 1);
    while (saved.compare(end, 11, "  0\nATTRIB\n") == 0 || saved.compare(end, 11, "  0\nSEQEND\n") == 0)
        end = saved.find("  0\n", end + 1);
    return saved.substr(at, end - at);
}

struct Case {
    const char* name;
    std::string record;
    std::string type;
    std::vector<std::string> once; // groups each save holds once
    bool markers;                  // the record is saved with subclass markers
    std::vector<std::string> notes;
};

// Opens and saves the drawing five times, each save read for the next: each save is the first's.
// The first save, and the notes of the first read.
std::pair<std::string, std::vector<std::string>> FiveSaves(const std::string& drawing) {
    std::string saved = drawing, first;
    std::vector<std::string> notes;
    for (int cycle = 1; cycle <= 5; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        AcDbDatabase db(false, true);
        EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, saved), Acad::eOk) << host::dxf::LastDxfError();
        const std::string& text = host::dxf::LastDxfWarnings();
        for (std::size_t start = 0; cycle == 1 && start < text.size(); start = text.find('\n', start) + 1)
            notes.push_back(text.substr(start, text.find('\n', start) - start));
        EXPECT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
        if (cycle == 1)
            first = saved;
        EXPECT_TRUE(saved == first);
    }
    return {first, notes};
}

class SaveCycles : public testing::TestWithParam<Case> {};

TEST_P(SaveCycles, FiveOpensAndSavesGiveTheSameFile) {
    const Case& c = GetParam();
    const auto [first, notes] = FiveSaves(Drawing(c.record));
    EXPECT_EQ(notes, c.notes);
    const std::string record = RecordOf(first, c.type);
    ASSERT_FALSE(record.empty()) << first;
    for (const std::string& group : c.once)
        EXPECT_EQ(Occurrences(record, group), 1u) << group << " in\n" << record;
    EXPECT_EQ(record.find("100\n") != std::string::npos, c.markers) << record;
}

const std::string kAttribute =
    "  0\nATTRIB\n  5\n33\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\nV\n  2\nT\n 70\n0\n"
    "  0\nSEQEND\n  5\n34\n  8\n0\n";

// Extended data whose binary chunks hold what no chunk of hexadecimal digits holds: control
// characters, and the escapes a text would read as one character.
const std::string kChunks = "1001\nAPP\n1004\n\x01\x1F\x7F\n1004\n\\U+0001\n1004\n\\U+005CU+0001\n"
                            "1004\n\\M+5B0A1\\\n1004\n0A1B2C\n";
const std::vector<std::string> kChunksOnce = {"1004\n\x01\x1F\x7F\n", "1004\n\\U+0001\n",
                                              "1004\n\\U+005CU+0001\n", "1004\n\\M+5B0A1\\\n",
                                              "1004\n0A1B2C\n"};

const Case kCases[] = {
    {"unknown type without markers",
     "  0\nFOOBAR\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n3.5\n",
     "FOOBAR",
     {" 10\n1\n", " 40\n3.5\n", "  8\n0\n"},
     false,
     {}},
    {"unknown type with AcDbEntity alone",
     "  0\nFOOBAR\n  5\n2A\n100\nAcDbEntity\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 40\n3.5\n",
     "FOOBAR",
     {" 10\n1\n", " 40\n3.5\n", "100\nAcDbEntity\n"},
     true,
     {}},
    {"unknown type with markers",
     "  0\nFOOBAR\n  5\n2A\n100\nAcDbEntity\n  8\n0\n 62\n3\n100\nAcDbFoobar\n 10\n1\n 20\n2\n 30\n0\n "
     "40\n3.5\n",
     "FOOBAR",
     {" 10\n1\n", " 40\n3.5\n", " 62\n3\n"},
     true,
     {}},
    {"ellipse of ratio 0 without markers",
     "  0\nELLIPSE\n  5\n2A\n  8\n0\n 62\n1\n 10\n5\n 20\n5\n 30\n0\n 11\n4\n 21\n0\n 31\n0\n 40\n0\n 41\n0\n"
     " 42\n6.283185307179586\n",
     "ELLIPSE",
     {" 40\n0\n", " 11\n4\n", " 62\n1\n"},
     false,
     {"椭圆（句柄 2A）的短轴与长轴之比为 0：按原样保留，不绘制"}},
    {"ellipse of ratio 0 with markers",
     "  0\nELLIPSE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbEllipse\n 10\n5\n 20\n5\n 30\n0\n 11\n4\n "
     "21\n0\n"
     " 31\n0\n 40\n0\n 41\n0\n 42\n6.283185307179586\n",
     "ELLIPSE",
     {" 40\n0\n", " 11\n4\n"},
     true,
     {"椭圆（句柄 2A）的短轴与长轴之比为 0：按原样保留，不绘制"}},
    {"reference of 40,000 columns without markers",
     "  0\nINSERT\n  5\n32\n  8\n0\n 66\n1\n  2\nB\n 10\n0\n 20\n0\n 30\n0\n 70\n40000\n 71\n2\n" +
         kAttribute,
     "INSERT",
     {" 70\n40000\n", "  2\nB\n", "ATTRIB\n  5\n33\n", "SEQEND\n  5\n34\n", "  1\nV\n"},
     false,
     {"块阵列（句柄 32）的列数 40000 超出 1 至 32767：按原样保留，不绘制"}},
    {"reference of 40,000 columns with markers",
     "  0\nINSERT\n  5\n32\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n 66\n1\n  2\nB\n 10\n0\n "
     "20\n0\n"
     " 30\n0\n 70\n40000\n 71\n2\n" +
         kAttribute,
     "INSERT",
     {" 70\n40000\n", "  2\nB\n", "ATTRIB\n  5\n33\n", "SEQEND\n  5\n34\n"},
     true,
     {"块阵列（句柄 32）的列数 40000 超出 1 至 32767：按原样保留，不绘制"}},
    {"image with AcDbEntity alone",
     "  0\nIMAGE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
     " 12\n0\n 22\n1\n 32\n0\n 13\n4\n 23\n4\n 71\n1\n 91\n2\n 14\n0\n 24\n3\n 14\n2\n 24\n0\n",
     "IMAGE",
     {" 71\n1\n", " 91\n2\n", " 14\n2\n 24\n0\n"},
     true,
     {}},
    {"proxy record naming a class the file lacks",
     "  0\nACAD_PROXY_ENTITY\n  5\n2E\n  8\n0\n 90\n498\n 91\n500\n 95\n0\n 70\n0\n",
     "ACAD_PROXY_ENTITY",
     {" 91\n0\n", " 90\n498\n"},
     false,
     {"代理图元（句柄 2E）所指的类不在 CLASSES 段中：按不指任何类保留"}},
    {"line whose reactors group is not closed",
     "  0\nLINE\n  5\n2C\n102\n{ACAD_REACTORS\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n1\n "
     "20\n2\n"
     " 30\n0\n 11\n3\n 21\n4\n 31\n0\n",
     "LINE",
     {"102\n{ACAD_REACTORS\n330\n1F\n102\n}\n", " 11\n3\n 21\n4\n"},
     true,
     {"LINE（句柄 2C）的 102 组“{ACAD_REACTORS”没有结束：已在第 53 行补上“}”"}},
    {"circle whose application data group is not closed",
     "  0\nCIRCLE\n  5\n2D\n102\n{MYAPP\n  1\nnote\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n5\n "
     "20\n5\n"
     " 30\n0\n 40\n2\n",
     "CIRCLE",
     {"102\n{MYAPP\n  1\nnote\n102\n}\n", " 40\n2\n"},
     true,
     {"CIRCLE（句柄 2D）的 102 组“{MYAPP”没有结束：已在第 53 行补上“}”"}},
    {"line with binary chunks",
     "  0\nLINE\n  5\n2C\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n"
     " 31\n0\n" +
         kChunks,
     "LINE",
     kChunksOnce,
     true,
     {}},
    {"unknown type with binary chunks",
     "  0\nFOOBAR\n  5\n2A\n100\nAcDbEntity\n  8\n0\n 10\n1\n" + kChunks,
     "FOOBAR",
     kChunksOnce,
     true,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Records, SaveCycles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return dxf_test::TestName(info.param.name);
                         });

// The drawings of a file's tables after its entities or blocks, and of entities with low handles
// without tables (tests/fixtures/make_save_property_fixtures.py): five opens and saves give the same
// file.
class SaveCyclesOfDrawings : public testing::TestWithParam<const char*> {};

TEST_P(SaveCyclesOfDrawings, FiveOpensAndSavesGiveTheSameFile) {
    std::ifstream in(std::filesystem::path(QUORLIN_FIXTURES) / "save_property" / GetParam(),
                     std::ios::binary);
    const std::string drawing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(drawing.empty());
    const auto [first, notes] = FiveSaves(drawing);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(first.empty());
}

INSTANTIATE_TEST_SUITE_P(Drawings, SaveCyclesOfDrawings,
                         testing::Values("tables_after_entities.dxf", "tables_after_blocks.dxf",
                                         "tableless_links.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
