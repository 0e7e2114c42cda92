// What other programs give their table records, BLOCK records, layouts and objects beyond what the
// host models: five opens and saves give the same file, and each record keeps its groups (a layer's
// plot style and material, extended data on every kind of table record and on BLOCK records, a hard
// owner's entries, a layout's last active viewport, the reactors of image and underlay definitions,
// an image definition's pixel size, a block record's references, an R12 dimension style's arrow
// blocks, R12's blocks of model and paper space, a line type's texts and shapes, tables' heads, the
// file's CLASS records, objects without subclass markers).

#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Frames a body as one DXF section: group 2 carries the section's name and a group 0 record closes
// it. Nothing is added between body and ENDSEC, so a body that isn't empty must end with a
// newline, or its last value would run into the "  0" that follows. An empty body gives a section
// without records, which several cases use.
std::string Section(const std::string& name, const std::string& body) {
    return "  0\nSECTION\n  2\n" + name + "\n" + body + "  0\nENDSEC\n";
}

// Builds a symbol table: a head with its handle in group 5, owner 0 and the AcDbSymbolTable
// marker, then the records as given. The records must name the same handle in their own group 330,
// as the layer records do with 2. Heads that carry more than this, such as reactors or a dimension
// style table's second marker, are spelled out in kTableHeads instead.
std::string Table(const std::string& name, const std::string& handle, const std::string& records) {
    // The count in group 70 is fixed at 1, which fits the callers below: each passes one record
    // per table.
    return "  0\nTABLE\n  2\n" + name + "\n  5\n" + handle + "\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n" +
           records + "  0\nENDTAB\n";
}

// A drawing (R2007: texts in UTF-8) of these tables, blocks, entities and objects; the root
// dictionary is C.
std::string Drawing(const std::string& tables, const std::string& blocks, const std::string& entities,
                    const std::string& objects) {
    // The seed 200 is hexadecimal and lies above the handles used in the cases built here, the
    // highest being 42, so a handle taken from the seed cannot meet one of theirs. The root
    // dictionary is left open at its end: the objects text may begin with its entries (a name in
    // group 3, a handle in group 350), and the first "  0" in that text closes it. An empty text
    // leaves the dictionary without entries.
    return Section("HEADER", "  9\n$ACADVER\n  1\nAC1021\n  9\n$HANDSEED\n  5\n200\n") +
           Section("TABLES", tables) + Section("BLOCKS", blocks) + Section("ENTITIES", entities) +
           Section("OBJECTS", "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n" + objects) +
           "  0\nEOF\n";
}

// Loads a whole fixture file into memory. It runs while kCases is being initialized, before any
// test starts, so there is no assertion here: a file that can't be opened gives an empty string,
// and the trouble shows only when the case that uses it runs.
std::string Fixture(const char* name) {
    // Binary mode hands the bytes on as they are; text mode may translate line ends on some
    // platforms.
    std::ifstream in(std::filesystem::path(QUORLIN_FIXTURES) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Extended data with a text, a handle and a real number under the application QUORLIN. The text is
// outside ASCII, so its encoding is put to the test too. The handle 40 is that of the LINE in the
// extended data case, which also registers QUORLIN in its APPID table. The string goes after a
// record's other groups, since extended data comes last in a DXF record. It must be defined before
// kCases, whose initializer copies it.
const std::string kXData = "1001\nQUORLIN\n1000\n数据\n1005\n40\n1040\n0.5\n";

// The record of a saved drawing that starts "  0\n<head>" (its type and handle), up to the next record.
std::string RecordOf(const std::string& saved, const std::string& head) {
    // The head has to end with a newline after the handle, otherwise handle 30 would also match
    // 300. The newline after the type likewise keeps "BLOCK" from matching a BLOCK_RECORD.
    const std::size_t at = saved.find("  0\n" + head);
    // A record that is found begins with "  0", so an empty result can only mean that the head is
    // absent; the test relies on this to report a missing record.
    if (at == std::string::npos)
        return {};
    // The search resumes at + 1, or it would find the record's own "  0" again. For the last
    // record find gives npos, and substr cuts the oversized length at the end of the text. The
    // record of a table's head ends where its first entry or ENDTAB starts, so checks on the head
    // don't see the entries. This needs values written without padding: a zero preceded by two
    // spaces would end the record early.
    return saved.substr(at, saved.find("  0\n", at + 1) - at);
}

// Counts the places where part starts in text, overlapping ones included, because each search
// resumes one character after the last hit: "aa" in "aaa" is found at 0 and at 1, giving 2.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// One expectation about a saved record. Both strings are compared as raw text, so group codes need
// the padding the writer uses (" 70", "  2", "330"). Several groups in one string must follow each
// other directly in the save: "{BLKREFS", 331, 41 and "}" in one string leave no room for a second
// reference between them.
struct Kept {
    // The head must single out the record. A table's head adds the table's name before its handle,
    // and a CLASS record, which has no handle, is found by its group 1. A dimension style has its
    // handle in group 105, as its group 5 can name an arrow block, so its head reads "DIMSTYLE",
    // 105, 3B.
    std::string record; // its type and handle, as the save writes them (empty: any record)
    std::string groups; // held once by the record
};

// One drawing with what its save must and must not hold. Both lists are checked against the text
// of the first save, not against the drawing, so they state what the writer puts out. For
// instance, the class TCH_WALL comes in with an instance count of 5 in group 91, but its entry
// expects 1, the number of such entities in the drawing.
struct Case {
    // Becomes part of the test's name through TestName, so it must stay distinct from the other
    // cases' names after that conversion.
    const char* name;
    std::string drawing;
    // Each entry here names its record; the empty head is understood only for the dropped list.
    std::vector<Kept> kept;
    // Groups that must not come back: a reference to a handle the file has no record for (42 and
    // 9FF), a soft pointer (350) where the entry is owned hard (360), a class record without a
    // name in group 1, and the R12 spelling of the space blocks.
    std::vector<Kept> dropped; // held by no record of the save

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
    // Case would be shown as a dump of its bytes.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

// Has no state of its own; each case gets its own instance, and the test makes its databases
// itself.
class KeptRecords : public testing::TestWithParam<Case> {};

// Feeds each save back in as the next input: cycle 1 reads the drawing from the case, cycles 2 to
// 5 read what the cycle before wrote. The saves are compared with the first save and not with the
// drawing, because the first pass may drop or rewrite groups; from then on the text has to stand
// still.
TEST_P(KeptRecords, FiveSavesGiveTheSameFileAndKeepTheRecordsGroups) {
    // saved is both the input of a cycle and the place its output goes; first stays empty until
    // cycle 1 has written.
    std::string saved = GetParam().drawing, first;
    for (int cycle = 1; cycle <= 5; ++cycle) {
        // Adds the cycle's number to each failure reported within this pass of the loop, telling a
        // drawing that can't be read at all (cycle 1) from a save the host can't read back (cycle
        // 2 on).
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // A new database in each cycle, so that only the saved text carries anything over. With
        // one database for all cycles, a group the writer lost could still be there from an
        // earlier read.
        AcDbDatabase db(false, true);
        // A failed read or write ends the test at once, since the later cycles and the checks on
        // the records would have no proper save to work on.
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, saved), Acad::eOk) << host::dxf::LastDxfError();
        ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
        // Sets the reference before the comparison below, which therefore holds trivially in cycle
        // 1 and counts from cycle 2.
        if (cycle == 1)
            first = saved;
        // Compares byte for byte, so a changed order of records, a group added on each pass or a
        // handle assigned anew shows up here. EXPECT_TRUE keeps the message short, where EXPECT_EQ
        // would print both files, and the loop goes on after a mismatch.
        EXPECT_TRUE(saved == first);
    }
    // Looking at the first save is enough: if the comparisons above held, the other four are the
    // same text.
    for (const Kept& kept : GetParam().kept) {
        const std::string record = RecordOf(first, kept.record);
        // Tells a lost record from a record that lost its groups. It also stops the test before
        // the dropped list is looked at.
        ASSERT_FALSE(record.empty()) << kept.record << " is missing";
        // Exactly once: twice is as wrong as not at all, as would happen if a group were written
        // both from the host's own model and from the groups kept beside it.
        EXPECT_EQ(Occurrences(record, kept.groups), 1u) << kept.groups << " in\n" << record;
    }
    // An empty head searches the whole save, as for "$MODEL_SPACE", which no record may hold. With
    // a head, a missing record would give an empty text and pass, so such an entry needs a kept
    // entry for the same record, which fails first. The three entries with a head have one:
    // dictionary 20, block record 38 and the dimension style table A.
    for (const Kept& dropped : GetParam().dropped)
        EXPECT_EQ((dropped.record.empty() ? first : RecordOf(first, dropped.record)).find(dropped.groups),
                  std::string::npos)
            << dropped.groups;
}

// Named plot styles "Normal" (E) and "Thin" (F), a material (12): the layer is on both.
const std::string kPlotStyles =
    "  3\nACAD_PLOTSTYLENAME\n350\nD\n  3\nACAD_MATERIAL\n350\n11\n"
    "  0\nACDBDICTIONARYWDFLT\n  5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n"
    "  3\nNormal\n350\nE\n  3\nThin\n350\nF\n100\nAcDbDictionaryWithDefault\n340\nE\n"
    "  0\nACDBPLACEHOLDER\n  5\nE\n330\nD\n  0\nACDBPLACEHOLDER\n  5\nF\n330\nD\n"
    "  0\nDICTIONARY\n  5\n11\n330\nC\n100\nAcDbDictionary\n281\n1\n"
    "  3\n钢材\n350\n12\n"
    "  0\nMATERIAL\n  5\n12\n330\n11\n100\nAcDbMaterial\n  1\n钢材\n";

// The layer table's head with an extension dictionary holding its layer states and filter tree,
// reactors, application data and extended data; the dimension style table's with the list of its
// arrow blocks, the second of which the file lacks. Its root dictionary is C.
const std::string kTableHeads =
    Section("HEADER", "  9\n$ACADVER\n  1\nAC1021\n  9\n$HANDSEED\n  5\n200\n") +
    Section("TABLES",
            "  0\nTABLE\n  2\nLAYER\n  5\n2\n102\n{ACAD_XDICTIONARY\n360\n50\n102\n}\n"
            "102\n{ACAD_REACTORS\n330\n50\n102\n}\n102\n{QUORLIN\n  1\n附注\n102\n}\n330\n0\n"
            "100\nAcDbSymbolTable\n 70\n1\n1001\nQUORLIN\n1000\n图层表\n"
            "  0\nLAYER\n  5\n30\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
            "  2\n墙\n 70\n0\n 62\n7\n  6\nContinuous\n  0\nENDTAB\n"
            "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
            "  0\nBLOCK_RECORD\n  5\n38\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
            "  2\n_Dot\n340\n0\n  0\nENDTAB\n"
            "  0\nTABLE\n  2\nDIMSTYLE\n  5\nA\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
            "100\nAcDbDimStyleTable\n 71\n1\n340\n38\n340\n9FF\n  0\nENDTAB\n") +
    Section("BLOCKS",
            "  0\nBLOCK\n  5\n39\n330\n38\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n_Dot\n"
            " 70\n0\n 10\n0\n 20\n0\n 30\n0\n  3\n_Dot\n  1\n\n"
            "  0\nENDBLK\n  5\n3A\n330\n38\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n") +
    Section("OBJECTS",
            "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n"
            "  0\nDICTIONARY\n  5\n50\n330\n2\n100\nAcDbDictionary\n280\n1\n281\n1\n"
            "  3\nACAD_LAYERSTATES\n360\n51\n  3\nACLYDICTIONARY\n360\n53\n"
            "  0\nDICTIONARY\n  5\n51\n330\n50\n100\nAcDbDictionary\n280\n1\n281\n1\n  3\n状态\n360\n52\n"
            "  0\nXRECORD\n  5\n52\n330\n51\n100\nAcDbXrecord\n280\n1\n 91\n0\n301\n状态\n  8\n墙\n 90\n1\n"
            "  0\nDICTIONARY\n  5\n53\n330\n50\n100\nAcDbDictionary\n280\n1\n281\n1\n  3\n过滤\n360\n54\n"
            "  0\nLAYER_FILTER\n  5\n54\n330\n53\n100\nAcDbFilter\n100\nAcDbLayerFilter\n  8\n墙\n") +
    "  0\nEOF\n";

// Classes of objects (some of which the drawing holds none of), of another application's entity the
// drawing holds one of (an instance count of 5 given) and a record that names no class.
const std::string kClasses =
    Section("HEADER", "  9\n$ACADVER\n  1\nAC1021\n") +
    Section(
        "CLASSES",
        "  0\nCLASS\n  1\nFIELD\n  2\nAcDbField\n  3\nObjectDBX Classes\n 90\n1152\n 91\n0\n280\n0\n281\n0\n"
        "  0\nCLASS\n  2\nAcDbNothing\n"
        "  0\nCLASS\n  1\nTCH_WALL\n  2\nTDbWall\n  3\n天正建筑\n 90\n1151\n 91\n5\n280\n1\n281\n1\n"
        "  0\nCLASS\n  1\nSECTIONMANAGER\n  2\nAcDbSectionManager\n  3\nObjectDBX Classes\n 90\n1025\n"
        " 91\n0\n280\n0\n281\n0\n") +
    Section("ENTITIES",
            "  0\nTCH_WALL\n  5\n40\n100\nAcDbEntity\n  8\n0\n100\nTDbWall\n 10\n1\n 20\n2\n 30\n0\n") +
    "  0\nEOF\n";

// The initializer runs before main and copies the strings defined above, so kXData, kPlotStyles,
// kTableHeads and kClasses must stay ahead of it in this file: objects of one source file are
// initialized in the order of their definitions. In a new case, give each record its own handle,
// point the owners in group 330 at records that exist, and add a dropped entry where a group
// should vanish. The two R12 drawings (AC1009) are written out by hand, as Drawing always makes an
// AC1021 one.
const Case kCases[] = {
    {"layer plot style and material",
     Drawing(Table("LAYER", "2",
                   "  0\nLAYER\n  5\n30\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
                   "  2\n墙\n 70\n0\n 62\n7\n  6\nContinuous\n390\nF\n347\n12\n"),
             "", "", kPlotStyles),
     {{"LAYER\n  5\n30\n", "390\nF\n"}, {"LAYER\n  5\n30\n", "347\n12\n"}},
     {}},
    {"extended data of table records and BLOCK records",
     Drawing(
         Table("VPORT", "8",
               "  0\nVPORT\n  5\n31\n330\n8\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n"
               "  2\n*Active\n 70\n0\n" +
                   kXData) +
             Table("LTYPE", "5",
                   "  0\nLTYPE\n  5\n32\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
                   "  2\n虚线\n 70\n0\n  3\n\n 72\n65\n 73\n0\n 40\n0\n" +
                       kXData) +
             Table("LAYER", "2",
                   "  0\nLAYER\n  5\n33\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
                   "  2\n墙\n 70\n0\n 62\n7\n  6\nContinuous\n" +
                       kXData) +
             Table("STYLE", "3",
                   "  0\nSTYLE\n  5\n34\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n"
                   "  2\n宋体\n 70\n0\n 40\n0\n 41\n1\n 50\n0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n" +
                       kXData) +
             Table("VIEW", "6",
                   "  0\nVIEW\n  5\n35\n330\n6\n100\nAcDbSymbolTableRecord\n100\nAcDbViewTableRecord\n"
                   "  2\n视图\n 70\n0\n" +
                       kXData) +
             Table("UCS", "7",
                   "  0\nUCS\n  5\n36\n330\n7\n100\nAcDbSymbolTableRecord\n100\nAcDbUCSTableRecord\n"
                   "  2\n坐标\n 70\n0\n" +
                       kXData) +
             Table("APPID", "9",
                   "  0\nAPPID\n  5\n37\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n"
                   "  2\nQUORLIN\n 70\n0\n" +
                       kXData) +
             Table(
                 "DIMSTYLE", "A",
                 "  0\nDIMSTYLE\n105\n3B\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                 "  2\n标注\n 70\n0\n 40\n1\n" +
                     kXData) +
             Table(
                 "BLOCK_RECORD", "1",
                 "  0\nBLOCK_RECORD\n  5\n38\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
                 "  2\n块\n340\n0\n" +
                     kXData),
         "  0\nBLOCK\n  5\n39\n330\n38\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n块\n 70\n0\n"
         " 10\n0\n 20\n0\n 30\n0\n  3\n块\n  1\n\n" +
             kXData + "  0\nENDBLK\n  5\n3A\n330\n38\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n" + kXData,
         "  0\nLINE\n  5\n40\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n "
         "21\n1\n"
         " 31\n0\n",
         ""),
     {{"VPORT\n  5\n31\n", kXData},
      {"LTYPE\n  5\n32\n", kXData},
      {"LAYER\n  5\n33\n", kXData},
      {"STYLE\n  5\n34\n", kXData},
      {"VIEW\n  5\n35\n", kXData},
      {"UCS\n  5\n36\n", kXData},
      {"APPID\n  5\n37\n", kXData},
      {"DIMSTYLE\n105\n3B\n", kXData},
      {"BLOCK_RECORD\n  5\n38\n", kXData},
      {"BLOCK\n  5\n39\n", kXData},
      {"ENDBLK\n  5\n3A\n", kXData}},
     {}},
    {"dictionary owning its entries hard",
     Drawing("", "", "",
             "  3\nQUORLIN\n350\n20\n"
             "  0\nDICTIONARY\n  5\n20\n330\nC\n100\nAcDbDictionary\n280\n1\n281\n1\n  3\n数据\n360\n21\n"
             "  0\nXRECORD\n  5\n21\n330\n20\n100\nAcDbXrecord\n280\n1\n  1\n内容\n"),
     {{"DICTIONARY\n  5\n20\n", "280\n1\n"}, {"DICTIONARY\n  5\n20\n", "360\n21\n"}},
     {{"DICTIONARY\n  5\n20\n", "350\n21\n"}}},
    {"layout's last active viewport", Fixture("layouts.dxf"), {{"LAYOUT\n  5\n1E\n", "331\n34\n"}}, {}},
    {"reactors of image and underlay definitions and the pixel size",
     Drawing("", "", "",
             "  3\nACAD_IMAGE_DICT\n350\n22\n  3\nACAD_PDFDEFINITIONS\n350\n25\n"
             "  0\nDICTIONARY\n  5\n22\n330\nC\n100\nAcDbDictionary\n281\n1\n  3\n图\n350\n23\n"
             "  0\nIMAGEDEF\n  5\n23\n102\n{ACAD_REACTORS\n330\n22\n330\n24\n102\n}\n330\n22\n"
             "100\nAcDbRasterImageDef\n 90\n0\n  1\nseal.png\n 10\n64\n 20\n48\n 11\n0.01\n "
             "21\n0.01\n280\n1\n281\n2\n"
             "  0\nIMAGEDEF_REACTOR\n  5\n24\n330\n23\n100\nAcDbRasterImageDefReactor\n 90\n2\n330\n0\n"
             "  0\nDICTIONARY\n  5\n25\n330\nC\n100\nAcDbDictionary\n281\n1\n  3\n平面\n350\n26\n"
             "  0\nPDFDEFINITION\n  5\n26\n102\n{ACAD_REACTORS\n330\n25\n330\n24\n102\n}\n330\n25\n"
             "100\nAcDbUnderlayDefinition\n  1\nplan.pdf\n  2\n1\n"),
     {{"IMAGEDEF\n  5\n23\n", "102\n{ACAD_REACTORS\n330\n22\n330\n24\n102\n}\n"},
      {"IMAGEDEF\n  5\n23\n", " 11\n0.01\n 21\n0.01\n"},
      {"IMAGEDEF\n  5\n23\n", "281\n2\n"},
      {"PDFDEFINITION\n  5\n26\n", "102\n{ACAD_REACTORS\n330\n25\n330\n24\n102\n}\n"}},
     {}},
    {"block record's references, units, explodability and preview",
     Drawing(
         Table("BLOCK_RECORD", "1",
               "  0\nBLOCK_RECORD\n  5\n38\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
               "  2\n块\n340\n0\n102\n{BLKREFS\n331\n41\n331\n42\n102\n}\n "
               "70\n4\n280\n0\n281\n1\n310\n0102FF\n"),
         "  0\nBLOCK\n  5\n39\n330\n38\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n块\n 70\n0\n"
         " 10\n0\n 20\n0\n 30\n0\n  3\n块\n  1\n\n  0\nENDBLK\n  5\n3A\n330\n38\n100\nAcDbEntity\n  8\n0\n"
         "100\nAcDbBlockEnd\n",
         // 41 refers to the block; 42, which the references name too, is no record of the file.
         "  0\nINSERT\n  5\n41\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n块\n 10\n0\n 20\n0\n"
         " 30\n0\n",
         ""),
     {{"BLOCK_RECORD\n  5\n38\n", "102\n{BLKREFS\n331\n41\n102\n}\n"},
      {"BLOCK_RECORD\n  5\n38\n", " 70\n4\n280\n0\n281\n1\n"},
      {"BLOCK_RECORD\n  5\n38\n", "310\n0102FF\n"}},
     {{"BLOCK_RECORD\n  5\n38\n", "331\n42\n"}}},
    {"R12 dimension style's arrow blocks",
     Section("HEADER", "  9\n$ACADVER\n  1\nAC1009\n") +
         Section("TABLES",
                 "  0\nTABLE\n  2\nDIMSTYLE\n 70\n1\n  0\nDIMSTYLE\n105\n30\n  2\n建筑\n 70\n0\n"
                 "  3\n\n  4\n\n  5\nARCHTICK\n  6\nCLOSEDBLANK\n  7\nDOT\n 40\n1\n 41\n2.5\n173\n1\n"
                 "  0\nENDTAB\n") +
         "  0\nEOF\n",
     {{"DIMSTYLE\n105\n30\n", "  5\nARCHTICK\n"},
      {"DIMSTYLE\n105\n30\n", "  6\nCLOSEDBLANK\n"},
      {"DIMSTYLE\n105\n30\n", "  7\nDOT\n"}},
     {}},
    {"R12 blocks of model and paper space",
     Section("HEADER", "  9\n$ACADVER\n  1\nAC1009\n") +
         Section("BLOCKS", "  0\nBLOCK\n  5\n18\n  8\n0\n  2\n$MODEL_SPACE\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
                           "  3\n$MODEL_SPACE\n1001\nQUORLIN\n1000\nR12\n  0\nENDBLK\n  5\n19\n  8\n0\n"
                           "  0\nBLOCK\n  5\n1A\n 67\n1\n  8\n0\n  2\n$PAPER_SPACE\n 70\n0\n 10\n0\n 20\n0\n"
                           " 30\n0\n  3\n$PAPER_SPACE\n  0\nENDBLK\n  5\n1B\n 67\n1\n  8\n0\n") +
         Section("ENTITIES", "  0\nLINE\n  5\n20\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n") +
         "  0\nEOF\n",
     {{"BLOCK\n  5\n18\n", "  2\n*Model_Space\n"},
      {"BLOCK\n  5\n18\n", "1001\nQUORLIN\n1000\nR12\n"},
      {"BLOCK\n  5\n1A\n", "  2\n*Paper_Space\n"},
      {"ENDBLK\n  5\n1B\n", " 67\n1\n"}},
     {{"", "$MODEL_SPACE"}, {"", "$PAPER_SPACE"}}},
    {"line type's text and shape and the unnamed style of its shape file",
     Drawing(
         Table("STYLE", "3",
               "  0\nSTYLE\n  5\n34\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n"
               "  2\n\n 70\n1\n 40\n0\n 41\n1\n 50\n0\n 71\n0\n 42\n2.5\n  3\nltypeshp.shx\n  4\n\n") +
             Table("LTYPE", "5",
                   "  0\nLTYPE\n  5\n32\n330\n5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n"
                   "  2\n煤气\n 70\n0\n  3\ngas\n 72\n65\n 73\n3\n 40\n1.45\n 49\n0.5\n 74\n0\n"
                   " 49\n-0.2\n 74\n2\n 75\n0\n340\n34\n 46\n0.1\n 50\n0\n 44\n-0.1\n 45\n-0.05\n  9\n煤气\n"
                   " 49\n-0.25\n 74\n5\n 75\n132\n340\n34\n 46\n0.2\n 50\n30\n 44\n0\n 45\n0\n"),
         "", "", ""),
     {{"STYLE\n  5\n34\n", "  2\n\n 70\n1\n"},
      {"LTYPE\n  5\n32\n",
       " 49\n-0.2\n 74\n2\n 75\n0\n340\n34\n 46\n0.1\n 50\n0\n 44\n-0.1\n 45\n-0.05\n  9\n煤气\n"},
      {"LTYPE\n  5\n32\n", " 49\n-0.25\n 74\n5\n 75\n132\n340\n34\n 46\n0.2\n 50\n30\n 44\n0\n 45\n0\n"}},
     {}},
    {"table heads' extension dictionaries, links and extended data",
     kTableHeads,
     {{"TABLE\n  2\nLAYER\n  5\n2\n", "102\n{ACAD_XDICTIONARY\n360\n50\n102\n}\n"},
      {"TABLE\n  2\nLAYER\n  5\n2\n", "102\n{ACAD_REACTORS\n330\n50\n102\n}\n"},
      {"TABLE\n  2\nLAYER\n  5\n2\n", "102\n{QUORLIN\n  1\n附注\n102\n}\n"},
      {"TABLE\n  2\nLAYER\n  5\n2\n", "1001\nQUORLIN\n1000\n图层表\n"},
      {"DICTIONARY\n  5\n50\n", "330\n2\n"},
      {"XRECORD\n  5\n52\n", "301\n状态\n  8\n墙\n"},
      {"LAYER_FILTER\n  5\n54\n", "100\nAcDbLayerFilter\n  8\n墙\n"},
      {"TABLE\n  2\nDIMSTYLE\n  5\nA\n", "100\nAcDbDimStyleTable\n 71\n1\n340\n38\n"}},
     {{"TABLE\n  2\nDIMSTYLE\n  5\nA\n", "340\n9FF\n"}}},
    {"class records of the file",
     kClasses,
     {{"CLASS\n  1\nFIELD\n", "  2\nAcDbField\n  3\nObjectDBX Classes\n 90\n1152\n 91\n0\n280\n0\n281\n0\n"},
      {"CLASS\n  1\nTCH_WALL\n", "  2\nTDbWall\n  3\n天正建筑\n 90\n1151\n 91\n1\n280\n1\n281\n1\n"},
      {"CLASS\n  1\nSECTIONMANAGER\n", "  2\nAcDbSectionManager\n"},
      {"TCH_WALL\n  5\n40\n", "100\nTDbWall\n 10\n1\n"}},
     {{"", "AcDbNothing"}}},
    {"objects without subclass markers",
     Drawing("", "", "",
             "  3\nACAD_PLOTSTYLENAME\n350\nD\n  3\nQUORLIN\n350\n31\n"
             "  0\nACDBDICTIONARYWDFLT\n  5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n"
             "  3\nNormal\n350\n30\n100\nAcDbDictionaryWithDefault\n340\n30\n"
             "  0\nACDBPLACEHOLDER\n  5\n30\n102\n{ACAD_REACTORS\n330\nD\n102\n}\n330\nD\n"
             "  0\nQUORLIN_NOTE\n  5\n31\n102\n{ACAD_REACTORS\n330\nC\n102\n}\n102\n{QUORLIN\n  1\n附注\n"
             "102\n}\n102\n{ACAD_XDICTIONARY\n360\n32\n102\n}\n330\nC\n  1\n便笺\n 40\n2.5\n360\n34\n"
             "330\n30\n1001\nQUORLIN\n1000\n扩展\n"
             "  0\nDICTIONARY\n  5\n32\n330\n31\n100\nAcDbDictionary\n280\n1\n281\n1\n  3\n数据\n360\n33\n"
             "  0\nXRECORD\n  5\n33\n330\n32\n100\nAcDbXrecord\n280\n1\n  1\n字典中\n"
             "  0\nXRECORD\n  5\n34\n330\n31\n100\nAcDbXrecord\n280\n1\n  1\n所拥有\n"),
     {{"ACDBPLACEHOLDER\n  5\n30\n", "102\n{ACAD_REACTORS\n330\nD\n102\n}\n330\nD\n"},
      {"QUORLIN_NOTE\n  5\n31\n",
       "102\n{ACAD_REACTORS\n330\nC\n102\n}\n102\n{QUORLIN\n  1\n附注\n102\n}\n"
       "102\n{ACAD_XDICTIONARY\n360\n32\n102\n}\n330\nC\n  1\n便笺\n 40\n2.5\n360\n34\n330\n30\n"
       "1001\nQUORLIN\n1000\n扩展\n"},
      {"XRECORD\n  5\n33\n", "  1\n字典中\n"},
      {"XRECORD\n  5\n34\n", "  1\n所拥有\n"}},
     {}},
};

// Makes one test per element of kCases, so a new case needs no other change than its entry there.
INSTANTIATE_TEST_SUITE_P(Records, KeptRecords, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name and refuses duplicates, while the case names hold
                             // spaces and apostrophes; hence the conversion.
                             return dxf_test::TestName(info.param.name);
                         });

} // namespace
