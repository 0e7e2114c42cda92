#include "describe_database.h"
#include "ezdxf_audit.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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

// The loading benchmark's kinds at a small size (tests/fixtures/make_load_kind_fixtures.py): each is
// saved byte for byte as the copy kept beside it (the host of commit 0e72f1d saved them; the hatches
// were saved again once saves kept the layer of polyline vertices, all of them once saves kept a
// dictionary with a default as one, as saves came to keep what other programs give objects,
// table records and BLOCK records beyond what the host models, and once saves kept the file's CLASS
// records), keeping every entity, and a saved
// copy reads back as the same database.
class LoadKindFixture : public testing::TestWithParam<const char*> {};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_P(LoadKindFixture, SavesAsBeforeAndKeepsEveryEntity) {
    const fs::path folder = kFixtures / "load_kinds";
    const fs::path source = folder / (std::string(GetParam()) + ".dxf");
    const fs::path before = folder / (std::string(GetParam()) + ".saved.dxf");
    ASSERT_TRUE(fs::exists(source) && fs::exists(before))
        << "the committed fixtures in " << folder << " are missing";
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, source.string()), Acad::eOk) << host::dxf::LastDxfError();
    std::string saved;
    ASSERT_EQ(host::dxf::WriteDxfToString(db, saved), Acad::eOk) << host::dxf::LastDxfError();
    EXPECT_TRUE(saved == ReadBytes(before)) << "the save of " << source << " differs from " << before;
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(host::dxf::ReadDxfFromMemory(reloaded, saved), Acad::eOk) << host::dxf::LastDxfError();
    const std::string description = DescribeDatabase(db);
    EXPECT_EQ(DescribeDatabase(reloaded), description);
    AcDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(model->entityIds().size(), 300u);
    model->close();
}

INSTANTIATE_TEST_SUITE_P(LoadKinds, LoadKindFixture,
                         testing::Values("texts", "blocks", "hatches", "outside"));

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
