// A drawing holding a record at the top of the handle range (FFFFFFFFFFFFFFFF), which no handle can
// follow: new entities take handles no record of the drawing uses (never 0), a save gives every record
// a handle of its own and a $HANDSEED no record has, a save of the save is the same file, and ezdxf
// reads the save and adds an entity under a handle of its own.

#include "ezdxf_audit.h"
#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/entities/line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kTop = "FFFFFFFFFFFFFFFF";

std::string Drawing(const std::string& header, const std::string& entities) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n" + header +
           "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

std::string Line(const std::string& handle) {
    return "  0\nLINE\n  5\n" + handle + "\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
}

// Each record's handle (5, or 105 for a dimension style) with how many records give it, and the
// $HANDSEED, of a saved drawing.
struct Handles {
    std::map<std::string, int> count;
    std::string seed;
};

Handles HandlesOf(const std::string& text) {
    Handles handles;
    std::string type;
    bool seed = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t codeEnd = text.find('\n', at);
        const std::size_t valueEnd = text.find('\n', codeEnd + 1);
        const int code = std::stoi(text.substr(at, codeEnd - at));
        const std::string value = text.substr(codeEnd + 1, valueEnd - codeEnd - 1);
        at = valueEnd + 1;
        if (code == 0)
            type = value;
        if (code == 0 || code == 9)
            seed = value == "$HANDSEED";
        else if (code == 5 && seed)
            handles.seed = value;
        else if ((code == 5 && type != "DIMSTYLE") || (code == 105 && type == "DIMSTYLE"))
            ++handles.count[value];
    }
    return handles;
}

std::string Saved(AcDbDatabase& db) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    return text;
}

TEST(DxfTopHandles, ADrawingAtTheTopOfTheRangeGainsEntitiesUnderHandlesOfTheirOwn) {
    struct Case {
        const char* name;
        std::string drawing;
    };
    const std::string polyline = "  0\nPOLYLINE\n  5\n40\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n"
                                 "  0\nVERTEX\n  5\n41\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
                                 "  0\nVERTEX\n  5\n42\n  8\n0\n 10\n1\n 20\n1\n 30\n0\n"
                                 "  0\nSEQEND\n  5\n" +
                                 kTop + "\n  8\n0\n";
    const Case cases[] = {
        {"a line at the top", Drawing("", Line("30") + Line(kTop) + Line("31"))},
        {"a line at the top and the seed there", Drawing("  9\n$HANDSEED\n  5\n" + kTop + "\n", Line("30"))},
        {"the seed at the top", Drawing("  9\n$HANDSEED\n  5\n" + kTop + "\n", Line(kTop))},
        {"a SEQEND at the top", Drawing("", Line("30") + polyline)},
        {"lines at the top and just below", Drawing("", Line("FFFFFFFFFFFFFFFE") + Line(kTop) + Line("1"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, c.drawing), Acad::eOk) << host::dxf::LastDxfError();
        const Handles given = HandlesOf(c.drawing);
        std::set<Adesk::UInt64> added;
        for (int i = 0; i < 3; ++i) {
            const AcDbObjectId id =
                dxf_test::Append(db.modelSpaceId(), new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 5, 0)));
            const Adesk::UInt64 handle = id.handle().value();
            EXPECT_NE(handle, 0u);
            EXPECT_FALSE(given.count.contains(host::dxf::FormatHex(handle))) << host::dxf::FormatHex(handle);
            EXPECT_TRUE(added.insert(handle).second);
        }
        const std::string saved = Saved(db);
        const Handles written = HandlesOf(saved);
        for (const auto& [handle, count] : written.count) {
            EXPECT_EQ(count, 1) << handle;
            EXPECT_NE(handle, "0");
        }
        EXPECT_NE(written.seed, "0");
        EXPECT_FALSE(written.count.contains(written.seed)) << written.seed;
        for (Adesk::UInt64 handle : added)
            EXPECT_TRUE(written.count.contains(host::dxf::FormatHex(handle)));
        AcDbDatabase again(false, true);
        ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, saved), Acad::eOk) << host::dxf::LastDxfError();
        EXPECT_TRUE(Saved(again) == saved);
        dxf_test::ExpectAuditClean(saved, "top_handles");
        if (!EzdxfAvailable())
            continue;
        // ezdxf adds a line to the save: its handle is none of the save's.
        const dxf_test::TempDir folder;
        const std::string path = folder.file("save.dxf"), report = folder.file("report.txt");
        std::ofstream(path, std::ios::binary) << saved;
        const std::string command = "/usr/bin/python3 -c \"import ezdxf, sys; "
                                    "print(ezdxf.readfile(sys.argv[1]).modelspace().add_line((0, 0), (1, 1))"
                                    ".dxf.handle)\" '" +
                                    path + "' >'" + report + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(report);
        std::string handle;
        std::getline(in, handle);
        EXPECT_FALSE(handle.empty());
        EXPECT_NE(handle, "0");
        EXPECT_FALSE(written.count.contains(handle)) << handle;
    }
}

} // namespace
