#include "describe_database.h"
#include "ezdxf_audit.h"

#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = QUORLIN_FIXTURES;

// Drawings written by another program (tests/fixtures/make_fixtures.py): each reads, and a saved
// copy reads back as the same database.
class DxfFixture : public testing::TestWithParam<const char*> {};

TEST_P(DxfFixture, ReadsAndSurvivesASave) {
    const fs::path source = kFixtures / GetParam();
    ASSERT_TRUE(fs::exists(source)) << "the committed fixture " << source << " is missing";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, source.string()), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(host::dxf::LastDxfWarnings(), "");

    std::string folder = (fs::temp_directory_path() / "dxf_fixture_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path saved = fs::path(folder) / GetParam();
    ASSERT_EQ(host::dxf::WriteDxf(db, saved.string()), Acad::eOk) << host::dxf::LastDxfError();
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(reloaded, saved.string()), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_EQ(DescribeDatabase(reloaded), DescribeDatabase(db));
    if (EzdxfAvailable()) {
        bool clean = false;
        const std::string report = EzdxfAudit(saved.string(), clean);
        EXPECT_TRUE(clean) << report;
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DxfFixture,
                         testing::Values("frames.dxf", "layouts.dxf", "objects.dxf", "gbk_r2000.dxf",
                                         "drawing_objects.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(DxfFixtureDamaged, EachGivesAnErrorWithALine) {
    const fs::path folder = kFixtures / "damaged";
    ASSERT_TRUE(fs::is_directory(folder)) << "the committed fixtures " << folder << " are missing";
    ASSERT_FALSE(fs::is_empty(folder)) << folder << " holds no damaged drawing";
    for (const auto& entry : fs::directory_iterator(folder)) {
        AcDbDatabase db(false, true);
        EXPECT_EQ(host::dxf::ReadDxf(db, entry.path().string()), Acad::eBadDxfFile) << entry.path();
        EXPECT_NE(host::dxf::LastDxfError().find("”第 "), std::string::npos) << host::dxf::LastDxfError();
    }
}

} // namespace
