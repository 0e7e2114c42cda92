// ACIS bodies (solids and regions) through a save, which writes R2018: those of an R2013 drawing keep
// their records of the data store (ACDSDATA) under their entities' handles, copies included; those an
// R2000 drawing gives as SAT text become such records in SAB form when the text converts, and stay in
// their entities' groups when it does not, which the read and the save say. ezdxf finds each body of
// the drawing in the save (tests/fixtures/acis, made by make_acis_fixtures.py).

#include "ezdxf_audit.h"
#include "round_trip_support.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf/numbers.h"
#include "host/db/dxf/sat_to_sab.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dxf_test::FileText;

const fs::path kFixtures = fs::path(QUORLIN_FIXTURES) / "acis";

std::string Saved(AcDbDatabase& db, std::string* notes = nullptr) {
    std::string text;
    EXPECT_EQ(host::dxf::WriteDxfToString(db, text), Acad::eOk) << host::dxf::LastDxfError();
    if (notes != nullptr)
        *notes = host::dxf::LastDxfWarnings();
    return text;
}

// The records of the save's data store that hold a body (ASM_Data), by the handle they name.
std::map<std::string, std::string> BodyRecords(const std::string& saved) {
    std::map<std::string, std::string> bodies;
    const std::size_t begin = saved.find("  0\nSECTION\n  2\nACDSDATA\n");
    if (begin == std::string::npos)
        return bodies;
    const std::size_t end = saved.find("  0\nENDSEC\n", begin);
    for (std::size_t at = saved.find("  0\nACDSRECORD\n", begin); at < end;) {
        const std::size_t next = std::min(saved.find("  0\nACDSRECORD\n", at + 1), end);
        const std::string record = saved.substr(at, next - at);
        const std::size_t named = record.find("\n320\n");
        if (named != std::string::npos && record.find("  2\nASM_Data\n") != std::string::npos)
            bodies[record.substr(named + 5, record.find('\n', named + 5) - named - 5)] = record;
        at = next;
    }
    return bodies;
}

// The SAB data of a body's record: its 310 groups' digits.
std::string Digits(const std::string& record) {
    std::string digits;
    for (std::size_t at = record.find("310\n"); at != std::string::npos; at = record.find("310\n", at + 1))
        digits += record.substr(at + 4, record.find('\n', at + 4) - at - 4);
    return digits;
}

// The record of a type and handle in a drawing's text, up to the next record.
std::string RecordOf(const std::string& text, const std::string& type, const std::string& handle) {
    const std::size_t at = text.find("  0\n" + type + "\n  5\n" + handle + "\n");
    return at == std::string::npos ? std::string() : text.substr(at, text.find("  0\n", at + 1) - at);
}

// ezdxf reads the drawing and the save and finds each body of the handles in the save
// (ezdxf_acis_bodies.py).
void ExpectEzdxfFindsTheBodies(const fs::path& drawing, const std::string& saved,
                               const std::vector<std::string>& handles) {
    if (!EzdxfAvailable())
        return;
    const dxf_test::TempDir folder;
    const std::string save = folder.file("save.dxf"), report = folder.file("report.txt");
    std::ofstream(save, std::ios::binary) << saved;
    std::string command = "/usr/bin/python3 '" +
                          (fs::path(QUORLIN_SOURCE_DIR) / "tests/host/db/dxf/ezdxf_acis_bodies.py").string() +
                          "' '" + drawing.string() + "' '" + save + "'";
    for (const std::string& handle : handles)
        command += " " + handle;
    EXPECT_EQ(std::system((command + " >'" + report + "' 2>&1").c_str()), 0) << FileText(report);
}

TEST(DxfAcisBodies, BodiesOfAnR2013DrawingKeepTheirRecords) {
    const fs::path drawing = kFixtures / "solids_r2018.dxf";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, FileText(drawing)), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");
    std::string notes;
    const std::string saved = Saved(db, &notes);
    EXPECT_EQ(notes, "");
    const auto bodies = BodyRecords(saved);
    ASSERT_EQ(bodies.size(), 2u) << saved.substr(saved.find("ACDSDATA"));
    EXPECT_EQ(Digits(bodies.at("2F")), Digits(BodyRecords(FileText(drawing)).at("2F")));
    EXPECT_EQ(Digits(bodies.at("33")), Digits(BodyRecords(FileText(drawing)).at("33")));
    AcDbDatabase again(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_TRUE(Saved(again) == saved);
    ExpectEzdxfFindsTheBodies(drawing, saved, {"2F", "33"});
}

TEST(DxfAcisBodies, SatBodiesThatConvertGoToTheDataStoreAndTheOthersStayAndAreTold) {
    const fs::path drawing = kFixtures / "solids_r2000.dxf";
    const std::string text = FileText(drawing);
    const std::string readNote =
        "有 1 个 ACIS 形体的 SAT 文本含有不能转为 SAB 的内容（3DSOLID（句柄 36）的记录"
        "“cone-surface”）：保存时按原样写在图元中，R2013 及以后版本的程序读不到其形体\n";
    const std::string saveNote = "有 1 个 ACIS 形体只能以 SAT 文本写在图元中（3DSOLID（句柄 36）），R2013 "
                                 "及以后版本的程序读不到其形体\n";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), readNote);
    std::string notes;
    const std::string saved = Saved(db, &notes);
    EXPECT_EQ(notes, saveNote);
    const auto bodies = BodyRecords(saved);
    EXPECT_EQ(bodies.size(), 2u);
    EXPECT_TRUE(bodies.contains("2F") && bodies.contains("33"));
    // The converted bodies' text is gone from their entities; the other's stays as read.
    for (const char* handle : {"2F", "36"}) {
        const std::string record = RecordOf(saved, "3DSOLID", handle);
        const std::string sat = record.substr(record.find("AcDbModelerGeometry\n"));
        EXPECT_EQ(sat.find("\n  1\n") != std::string::npos, std::string(handle) == "36") << record;
    }
    const std::string kept = RecordOf(text, "3DSOLID", "36");
    EXPECT_NE(saved.find(kept.substr(kept.find("  1\n"))), std::string::npos);
    AcDbDatabase again(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), readNote);
    EXPECT_TRUE(Saved(again, &notes) == saved);
    EXPECT_EQ(notes, saveNote);
    ExpectEzdxfFindsTheBodies(drawing, saved, {"2F", "33"});
}

// A copy of a solid has its body under its own handle; an erased region has none.
TEST(DxfAcisBodies, ABodyGoesWithItsEntity) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(db, FileText(kFixtures / "solids_r2018.dxf")), Acad::eOk);
    AcDbObjectId solidId, regionId;
    ASSERT_EQ(db.getAcDbObjectId(solidId, false, AcDbHandle(0x2F)), Acad::eOk);
    ASSERT_EQ(db.getAcDbObjectId(regionId, false, AcDbHandle(0x33)), Acad::eOk);
    AcDbObjectPointer<AcDbProxyEntity> solid(solidId, AcDb::kForRead);
    ASSERT_EQ(solid.openStatus(), Acad::eOk);
    auto* copy = static_cast<AcDbEntity*>(solid->clone());
    solid.close();
    const AcDbObjectId copyId = dxf_test::Append(db.modelSpaceId(), copy);
    AcDbObjectPointer<AcDbEntity> region(regionId, AcDb::kForWrite);
    ASSERT_EQ(region.openStatus(), Acad::eOk);
    ASSERT_EQ(region->erase(), Acad::eOk);
    region.close();
    const std::string saved = Saved(db);
    const auto bodies = BodyRecords(saved);
    const std::string copyHandle = host::dxf::FormatHex(copyId.handle().value());
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_TRUE(bodies.contains("2F") && bodies.contains(copyHandle));
    EXPECT_EQ(Digits(bodies.at(copyHandle)), Digits(bodies.at("2F")));
    AcDbDatabase again(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(again, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_TRUE(Saved(again) == saved);
}

// SAT texts this conversion does not know stay as they are, with the reason; a text of known records
// becomes SAB data with an ASM header, ending as R2013 and later readers expect.
TEST(SatToSab, ConvertsTheRecordsItKnowsAndNothingElse) {
    const std::string head = "700 0 1 0 \n@4 test @12 ACIS 32.0 NT @24 Mon Jan  5 10:00:00 2026 \n"
                             "1 9.9999999999999995e-007 1e-010 \n";
    const std::string body = "body $-1 -1 $-1 $-1 $-1 $-1 #\n";
    const std::string end = "End-of-ACIS-data ";
    struct Case {
        const char* name;
        std::string sat;
        const char* why; // empty when it converts
    };
    const Case cases[] = {
        {"a body", head + body + end, ""},
        {"records numbered and ending on a word", head + "-0 body $-1 -1 $-1 $-1 $-1 $-1#\n" + end, ""},
        {"an older version",
         "400 0 1 0 \n4 test 8 ACIS 4.0 24 Mon Jan  5 10:00:00 2026 \n1 1e-06 1e-10 \n" + body + end,
         "版本“400”"},
        {"a record of another type", head + body + "cone-surface $-1 -1 $-1 0 0 0 #\n" + end,
         "记录“cone-surface”"},
        {"a field more", head + "body $-1 -1 $-1 $-1 $-1 $-1 $-1 #\n" + end, "记录“body”"},
        {"a pointer past the records", head + "body $-1 -1 $-1 $7 $-1 $-1 #\n" + end, "记录“body”"},
        {"modelling history", head + body + "Begin-of-ACIS-History-data ", "建模历史"},
        {"no end", head + body, "数据没有结束标记"},
        {"no body", head + "point $-1 -1 $-1 0 0 0 #\n" + end, "记录（其中没有 body）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sab, why;
        EXPECT_EQ(host::dxf::SatToSab(c.sat, sab, why), std::string(c.why).empty());
        EXPECT_EQ(why, c.why);
        if (!why.empty())
            continue;
        EXPECT_TRUE(sab.starts_with("ACIS BinaryFile"));
        EXPECT_NE(sab.find("\x0D\x09"
                           "asmheader\x0C\xFF\xFF\xFF\xFF\x04\xFF\xFF\xFF\xFF\x07\x0C"
                           "208.0.4.7009\x11"),
                  std::string::npos);
        EXPECT_TRUE(sab.ends_with("\x0E\x03"
                                  "End\x0E\x02"
                                  "of\x0E\x03"
                                  "ASM\x0D\x04"
                                  "data"));
    }
}

TEST(SatToSab, DeciphersTheTextOfGroups) {
    // "^ " is an 'A'; group 3 goes on with the line group 1 began.
    EXPECT_EQ(host::dxf::DecipherSat({{1, "koo"}, {3, " o"}, {1, "^ *+0 _"}}), "400 0\nAuto @");
}

} // namespace
