// Leaders another program wrote (tests/fixtures/make_leader_fixture.py): read as leaders with
// their vertices, flags, style and overrides, written back as read while unchanged, and written
// from what they hold once moved.
#include "round_trip_support.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kFixture = std::string(QUORLIN_FIXTURES) + "/leaders.dxf";

// Splits model space by what its entities were read as. Leaders come back in the order model space
// lists them, which the tests rely on when they match index 4 here with index 4 of LeaderBodies.
// The count in proxies restarts at zero on each call, and entities of other types are passed over.
// The pointers belong to the database, so they must not outlive db, and the model space record is
// used without a null check.
std::vector<AcDbLeader*> Leaders(AcDbDatabase& db, int& proxies) {
    std::vector<AcDbLeader*> leaders;
    proxies = 0;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(db.modelSpaceId()));
    for (AcDbObjectId id : model->entityIds()) {
        AcDbObject* object = host::ObjectOf(id);
        if (auto* leader = AcDbLeader::cast(object))
            leaders.push_back(leader);
        proxies += AcDbProxyEntity::cast(object) != nullptr ? 1 : 0;
    }
    return leaders;
}

// The groups of each LEADER record from its subclass marker to its extended data, in a text whose
// codes are unpadded.
std::vector<std::string> LeaderBodies(const std::string& text) {
    std::vector<std::string> bodies;
    for (std::size_t at = text.find("\nLEADER\n"); at != std::string::npos;
         at = text.find("\nLEADER\n", at + 1)) {
        const std::size_t from = text.find("AcDbLeader\n", at);
        std::size_t to = text.find("\n0\n", from);
        // With no extended data after the marker, find gives npos, the largest size_t, so the
        // comparison fails and the end found above stands. A 1001 group beyond that end is ignored
        // in the same way.
        if (const std::size_t xdata = text.find("\n1001\n", from); xdata < to)
            to = xdata;
        bodies.push_back(text.substr(from, to - from));
    }
    return bodies;
}

// Binary mode keeps line ends as stored. A file that can't be opened gives an empty string rather
// than an error, which the caller notices when it asserts five leader bodies.
std::string ReadText(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Removes the blanks ezdxf pads group codes with, so that both writers' groups compare.
std::string Unpadded(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (!(lineStart && c == ' '))
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

TEST(LeaderFile, ReadAsLeadersWithWhatTheFileGives) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, kFixture), Acad::eOk) << host::dxf::LastDxfError();
    int proxies = 0;
    const std::vector<AcDbLeader*> leaders = Leaders(db, proxies);
    // Fatal on a wrong count, because the checks below index leaders 0 to 4.
    ASSERT_EQ(leaders.size(), 5u);
    EXPECT_EQ(proxies, 0);
    const auto* style = AcDbSymbolTableRecord::cast(host::ObjectOf(leaders[0]->dimensionStyle()));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->nameText(), L"LEADERS");
    EXPECT_EQ(leaders[0]->numVertices(), 3);
    EXPECT_TRUE(leaders[0]->vertexAt(1).isEqualTo({60, 60, 0}));
    EXPECT_TRUE(leaders[0]->hasArrowHead());
    EXPECT_DOUBLE_EQ(leaders[0]->dimasz(), 18);
    EXPECT_FALSE(leaders[1]->hasArrowHead());
    EXPECT_TRUE(leaders[2]->isSplined());
    EXPECT_FALSE(leaders[3]->dimldrblk().isNull());
    EXPECT_EQ(leaders[4]->annoType(), AcDbLeader::kMText);
    EXPECT_TRUE(leaders[4]->hasHookLine());
    EXPECT_DOUBLE_EQ(leaders[4]->annoWidth(), 40);
}

// Saves twice from one database. The first save must repeat the fixture's leader groups. Then the
// last leader is translated, and the second save must differ for it and read back with the new
// vertices.
TEST(LeaderFile, UnchangedLeadersAreWrittenAsReadAMovedOneFromWhatItHolds) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, kFixture), Acad::eOk) << host::dxf::LastDxfError();
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
    std::vector<std::string> original = LeaderBodies(Unpadded(ReadText(kFixture)));
    ASSERT_EQ(original.size(), 5u);
    EXPECT_EQ(LeaderBodies(Unpadded(saved)), original);

    int proxies = 0;
    AcDbLeader* moved = nullptr;
    // The leader is opened for write by its id and closed again before the save.
    ASSERT_EQ(acdbOpenObject(moved, Leaders(db, proxies)[4]->objectId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(moved->transformBy(AcGeMatrix3d::translation({10, 5, 0})), Acad::eOk);
    moved->close();
    // The string from the first save is reused, so the writer has to replace its content: appended
    // text would give ten leader bodies instead of five.
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
    const std::vector<std::string> again = LeaderBodies(Unpadded(saved));
    ASSERT_EQ(again.size(), 5u);
    EXPECT_NE(again[4], original[4]);
    AcDbDatabase reread(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reread, saved), Acad::eOk) << host::dxf::LastDxfError();
    const AcDbLeader* back = Leaders(reread, proxies)[4];
    ASSERT_EQ(back->numVertices(), 2);
    // The move added (10, 5, 0), so the fixture's vertices (200, 20) and (230, 50) become (210,
    // 25) and (240, 55). The annotation's width, height and direction checked below are not
    // positions and stay as they were.
    EXPECT_TRUE(back->vertexAt(0).isEqualTo({210, 25, 0}));
    EXPECT_TRUE(back->vertexAt(1).isEqualTo({240, 55, 0}));
    EXPECT_EQ(back->annoType(), AcDbLeader::kMText);
    EXPECT_TRUE(back->hasHookLine());
    EXPECT_FALSE(back->isHookLineAgainstHorizontal());
    EXPECT_DOUBLE_EQ(back->annoWidth(), 40);
    EXPECT_DOUBLE_EQ(back->annoHeight(), 5);
    EXPECT_TRUE(back->horizontalDirection().isEqualTo(AcGeVector3d::kXAxis));
    // Ids are compared within the reread database, where the moved leader must still share its
    // style record with the first leader.
    EXPECT_EQ(back->dimensionStyle(), Leaders(reread, proxies)[0]->dimensionStyle());
    dxf_test::ExpectAuditClean(saved, "moved leader");
}

} // namespace
