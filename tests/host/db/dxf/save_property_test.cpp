// Every drawing of the repository (the fixtures, the drawings of tests/fixtures/save_property made by
// make_save_property_fixtures.py in the forms other writers give, the fuzz targets' seeds, the
// examples) and the drawings ezdxf writes in five versions (tests/fixtures/make_ezdxf_drawings.py,
// run by the test): a save of a save is the same file, every handle the drawing gives one record
// keeps that record, and ezdxf finds every record (tables' heads among them), group, link and CLASS
// record of the drawing in the save.

#include "ezdxf_audit.h"
#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = QUORLIN_SOURCE_DIR;

// The drawings under tests/ and examples/, by their path from the repository's root.
std::vector<std::string> CommittedDrawings() {
    std::vector<std::string> found;
    for (const char* top : {"tests", "examples"})
        for (const auto& entry : fs::recursive_directory_iterator(kSource / top))
            if (entry.is_regular_file() && entry.path().extension() == ".dxf")
                found.push_back(fs::relative(entry.path(), kSource).generic_string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A drawing read (with its read notes) and saved, and its save read and saved.
struct Saves {
    bool read = false;
    std::string error;
    std::string notes;
    std::string once, twice;
};

Saves SaveTwice(const std::string& text) {
    Saves saves;
    AcDbDatabase first(false, true);
    if (host::dxf::ReadDxfFromMemory(first, text) != Acad::eOk) {
        saves.error = host::dxf::LastDxfError();
        return saves;
    }
    saves.read = true;
    saves.notes = host::dxf::LastDxfWarnings();
    if (host::dxf::WriteDxfToString(first, saves.once) != Acad::eOk) {
        saves.error = "the save fails: " + host::dxf::LastDxfError();
        return saves;
    }
    AcDbDatabase second(false, true);
    if (host::dxf::ReadDxfFromMemory(second, saves.once) != Acad::eOk) {
        saves.error = "the save does not read: " + host::dxf::LastDxfError();
        return saves;
    }
    if (host::dxf::WriteDxfToString(second, saves.twice) != Acad::eOk)
        saves.error = "the save read back does not save: " + host::dxf::LastDxfError();
    return saves;
}

// The first line where two texts differ, with both versions of it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0, line = 1, start = 0;
    for (; at < a.size() && at < b.size() && a[at] == b[at]; ++at)
        if (a[at] == '\n') {
            ++line;
            start = at + 1;
        }
    const auto lineOf = [start](const std::string& text) {
        return text.substr(start, text.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" became \"" + lineOf(b) + "\"";
}

// The handle of each record of a drawing (5, or 105 for a dimension style that gives one) with the
// record's type, and how many records give it. A record whose type holds a NUL character, which
// the reader leaves out (and counts in its notes), is passed over.
struct Handles {
    std::map<std::string, std::string> typeOf;
    std::map<std::string, int> count;
};

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A handle as the writer gives it: upper case, no leading zeros; empty when it is no handle.
std::string HandleText(std::string text) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 16 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return {};
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
    return text;
}

Handles HandlesOf(const std::string& text) {
    Handles handles;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Each record's type with its first 5 and 105 groups.
    struct Given {
        std::string type;
        std::optional<std::string> five, hundredFive;
    };
    std::vector<Given> records;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = Trimmed(lines[i]);
        if (code == "0")
            records.push_back({Trimmed(lines[i + 1]), {}, {}});
        else if (!records.empty() && code == "5" && !records.back().five)
            records.back().five = lines[i + 1];
        else if (!records.empty() && code == "105" && !records.back().hundredFive)
            records.back().hundredFive = lines[i + 1];
    }
    for (const Given& record : records) {
        const std::optional<std::string>& given =
            record.type == "DIMSTYLE" && record.hundredFive ? record.hundredFive : record.five;
        const std::string handle = HandleText(given.value_or(""));
        if (record.type == "SECTION" || handle.empty() || record.type.find('\0') != std::string::npos)
            continue;
        handles.typeOf[handle] = record.type;
        ++handles.count[handle];
    }
    return handles;
}

// The handles a drawing gives one record each that the save does not give a record of that type.
std::vector<std::string> HandlesLost(const std::string& drawing, const std::string& save) {
    const Handles given = HandlesOf(drawing), kept = HandlesOf(save);
    std::vector<std::string> lost;
    for (const auto& [handle, type] : given.typeOf) {
        if (given.count.at(handle) != 1)
            continue;
        const auto found = kept.typeOf.find(handle);
        if (found == kept.typeOf.end())
            lost.push_back(type + " " + handle + " (gone)");
        else if (found->second != type)
            lost.push_back(type + " " + handle + " (now " + found->second + ")");
    }
    return lost;
}

// The handles the read notes name, of the notes that `wanted` accepts.
std::vector<std::string> NotedHandles(const std::string& notes, bool (*wanted)(const std::string& note)) {
    std::vector<std::string> handles;
    for (std::size_t start = 0; start < notes.size();) {
        const std::size_t end = std::min(notes.find('\n', start), notes.size());
        const std::string note = notes.substr(start, end - start);
        start = end + 1;
        const std::size_t at = note.find("句柄 ");
        if (at == std::string::npos || !wanted(note))
            continue;
        const std::size_t from = at + std::string("句柄 ").size();
        handles.push_back(note.substr(from, note.find("）", from) - from));
    }
    return handles;
}

// Notes of records left out, and of entities whose values were mended (not kept as read).
bool LeftOut(const std::string& note) {
    return note.find("未读入") != std::string::npos;
}
bool Mended(const std::string& note) {
    return !LeftOut(note) && note.find("按原样保留") == std::string::npos;
}

class SaveProperty : public testing::TestWithParam<std::string> {};

// The save of the save is the same file, and every handle the drawing gives one record (but a record
// the read says it left out) is the handle of a record of its type in the save.
TEST_P(SaveProperty, ASaveOfTheSaveIsTheSameFileAndKeepsEveryHandle) {
    const std::string drawing = FileText(kSource / GetParam());
    const Saves saves = SaveTwice(drawing);
    if (!saves.read) {
        // Only the damaged drawings of the tests do not read.
        EXPECT_TRUE(GetParam().starts_with("tests/fixtures/damaged/")) << saves.error;
        return;
    }
    ASSERT_TRUE(saves.error.empty()) << saves.error;
    EXPECT_TRUE(saves.once == saves.twice) << FirstDifference(saves.once, saves.twice);
    std::vector<std::string> lost = HandlesLost(drawing, saves.once);
    // A record the read says it left out keeps no handle.
    for (const std::string& handle : NotedHandles(saves.notes, LeftOut))
        std::erase_if(lost, [&](const std::string& record) {
            return record.find(" " + handle + " (") != std::string::npos;
        });
    EXPECT_TRUE(lost.empty()) << lost.size() << " handles lost, the first: " << lost.front()
                              << (lost.size() > 1 ? "; " + lost[1] : "")
                              << (lost.size() > 2 ? "; " + lost[2] : "");
}

std::string ParamName(const testing::TestParamInfo<std::string>& info) {
    return dxf_test::TestName(info.param.substr(0, info.param.size() - 4));
}

INSTANTIATE_TEST_SUITE_P(Drawings, SaveProperty, testing::ValuesIn(CommittedDrawings()), ParamName);

// The handles the read notes name of the notes `wanted` accepts, comma-separated.
std::string HandleList(const std::string& notes, bool (*wanted)(const std::string& note)) {
    std::string list;
    for (const std::string& handle : NotedHandles(notes, wanted))
        list += (list.empty() ? "" : ",") + handle;
    return list;
}

// Lists a drawing (or the drawing ezdxf reads in its place) with the save of it written to `folder`,
// for ezdxf_records.py.
class EzdxfList {
public:
    explicit EzdxfList(const dxf_test::TempDir& folder) : folder_(folder), list_(folder.file("list.txt")) {}

    void add(const fs::path& reference, const Saves& saves) {
        const std::string save = folder_.file(("save" + std::to_string(++saved_) + ".dxf").c_str());
        std::ofstream(save, std::ios::binary) << saves.once;
        list_ << reference.string() << '\t' << save << '\t' << HandleList(saves.notes, Mended) << '\t'
              << HandleList(saves.notes, LeftOut) << '\n';
    }

    // What ezdxf_records.py finds; `status` its exit status.
    std::string report(int& status) {
        list_.close();
        const std::string report = folder_.file("report.txt");
        const std::string command = "/usr/bin/python3 '" +
                                    (kSource / "tests/host/db/dxf/ezdxf_records.py").string() + "' '" +
                                    folder_.file("list.txt") + "' >'" + report + "' 2>&1";
        status = std::system(command.c_str());
        return FileText(report);
    }

private:
    const dxf_test::TempDir& folder_;
    std::ofstream list_;
    int saved_ = 0;
};

// ezdxf reads each drawing (or, for one of records it does not read without their subclass markers,
// the same records with them: NAME.with_markers.dxf) and its save, and finds the drawing's records in
// the save, those the read mended (and says so) of their type at least (ezdxf_records.py).
TEST(SaveProperty, EzdxfFindsTheRecordsOfEachDrawingInItsSave) {
    if (!EzdxfAvailable())
        GTEST_SKIP() << "Debian's python3-ezdxf is not installed";
    const dxf_test::TempDir folder;
    EzdxfList list(folder);
    for (const std::string& name : CommittedDrawings()) {
        if (name.ends_with(".with_markers.dxf"))
            continue;
        const Saves saves = SaveTwice(FileText(kSource / name));
        if (!saves.read || !saves.error.empty())
            continue; // the test above says why
        fs::path reference = kSource / name;
        if (const fs::path marked = fs::path(reference).replace_extension(".with_markers.dxf");
            fs::exists(marked))
            reference = marked;
        list.add(reference, saves);
    }
    int status = 0;
    const std::string report = list.report(status);
    EXPECT_EQ(status, 0) << report;
}

// The saves of the drawings of table heads, of objects without subclass markers and of reals no double
// holds (tests/fixtures/save_property), each with one thing cut out after a place in it: ezdxf finds
// each missing from the save (ezdxf_records.py), as it finds none missing from the saves themselves
// (above).
TEST(SaveProperty, EzdxfFindsWhatASaveDropsOfTableHeadsClassesAndObjectsWithoutMarkers) {
    if (!EzdxfAvailable())
        GTEST_SKIP() << "Debian's python3-ezdxf is not installed";
    struct Cut {
        const char* drawing; // in tests/fixtures/save_property
        std::string after;   // the place in the save
        std::string cut, put;
        std::string found; // in the report
    };
    const Cut cuts[] = {
        {"table_heads", "TABLE\n  2\nLAYER\n", "102\n{ACAD_REACTORS\n330\n900\n102\n}\n", "",
         "TABLE #1: reactors"},
        {"table_heads", "TABLE\n  2\nLAYER\n", "102\n{ACAD_XDICTIONARY\n360\n900\n102\n}\n", "",
         "TABLE #1: extension dictionary"},
        {"table_heads", "TABLE\n  2\nLAYER\n", "1001\nACAD\n1000\n图层表\n1070\n1\n", "", "TABLE #1: xdata"},
        {"table_heads", "TABLE\n  2\nDIMSTYLE\n", "340\n78\n", "", "TABLE #4: arrow blocks"},
        {"table_heads", "CLASS\n  1\nFIELD\n", "  3\nObjectDBX Classes\n", "  3\nOther\n",
         "CLASS FIELD (AcDbField): app_name"},
        {"table_heads", "CLASS\n  1\nTCH_WALL\n", "280\n1\n", "280\n0\n",
         "CLASS TCH_WALL (TDbWall): was_a_proxy"},
        {"records_without_markers", "ACDBPLACEHOLDER\n  5\n950\n", "102\n{ACAD_REACTORS\n330\n12\n102\n}\n",
         "", "ACDBPLACEHOLDER #950: reactors"},
        {"records_without_markers", "QUORLIN_NOTE\n  5\n951\n", "102\n{QUORLIN\n", "102\n{OTHER\n",
         "QUORLIN_NOTE #951: appdata"},
        {"records_without_markers", "QUORLIN_NOTE\n  5\n951\n", "360\n954\n", "",
         "QUORLIN_NOTE #951: groups without markers"},
        {"numbers_beyond_doubles", "XRECORD\n  5\n960\n", " 40\n1e999\n", " 40\n0\n", "XRECORD #960: groups"},
    };
    const dxf_test::TempDir folder;
    EzdxfList list(folder);
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.found);
        const fs::path drawing =
            kSource / "tests/fixtures/save_property" / (std::string(cut.drawing) + ".dxf");
        Saves saves = SaveTwice(FileText(drawing));
        ASSERT_TRUE(saves.read && saves.error.empty()) << saves.error;
        const std::size_t at = saves.once.find(cut.cut, saves.once.find(cut.after));
        ASSERT_NE(saves.once.find(cut.after), std::string::npos);
        ASSERT_NE(at, std::string::npos);
        saves.once.replace(at, cut.cut.size(), cut.put);
        list.add(drawing, saves);
    }
    int status = 0;
    const std::string report = list.report(status);
    EXPECT_NE(status, 0) << report;
    for (const Cut& cut : cuts)
        EXPECT_NE(report.find(cut.found), std::string::npos) << cut.found << " in\n" << report;
}

// Drawings ezdxf writes in R12, R2000, R2007, R2013 and R2018 (tests/fixtures/make_ezdxf_drawings.py,
// run here): every entity kind in model space, a block and paper space, extended data of every
// code, objects, links, table records with extended data, named plot styles, solids, long and
// Chinese names, table heads with extension dictionaries (layer states and filters), reactors,
// application data, extended data and arrow blocks, CLASS records of types present and absent.
// Each reads; a save of its save is the same file and keeps every handle; ezdxf finds every record,
// group and link of the drawing in the save (ezdxf_records.py), and finds a group missing from a
// save that lacks it.
TEST(SaveProperty, EzdxfWrittenDrawingsKeepEveryRecordGroupAndLink) {
    if (!EzdxfAvailable())
        GTEST_SKIP() << "Debian's python3-ezdxf is not installed";
    const dxf_test::TempDir folder;
    const fs::path set = folder.file("set");
    const std::string command = "/usr/bin/python3 '" +
                                (kSource / "tests/fixtures/make_ezdxf_drawings.py").string() + "' '" +
                                set.string() + "' >'" + folder.file("made.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << FileText(folder.file("made.txt"));
    EzdxfList list(folder);
    Saves last;
    for (const char* version : {"R12", "R2000", "R2007", "R2013", "R2018"}) {
        SCOPED_TRACE(version);
        const fs::path drawing = set / ("ezdxf_" + std::string(version) + ".dxf");
        const std::string text = FileText(drawing);
        last = SaveTwice(text);
        ASSERT_TRUE(last.read && last.error.empty()) << last.error;
        EXPECT_TRUE(last.once == last.twice) << FirstDifference(last.once, last.twice);
        const std::vector<std::string> lost = HandlesLost(text, last.once);
        EXPECT_TRUE(lost.empty()) << lost.size() << " handles lost, the first: " << lost.front();
        list.add(drawing, last);
    }
    int status = 0;
    const std::string report = list.report(status);
    EXPECT_EQ(status, 0) << report;
    // A save that drops one group, a layer's plot style, is found out.
    const std::size_t layer = last.once.find("  2\n细线\n");
    const std::size_t style = last.once.find("390\n", layer);
    ASSERT_NE(style, std::string::npos);
    last.once.erase(style, last.once.find('\n', style + 4) + 1 - style);
    const dxf_test::TempDir other;
    EzdxfList dropped(other);
    dropped.add(set / "ezdxf_R2018.dxf", last);
    const std::string found = dropped.report(status);
    EXPECT_NE(status, 0) << found;
    EXPECT_NE(found.find("plotstyle_handle"), std::string::npos) << found;
}

} // namespace
