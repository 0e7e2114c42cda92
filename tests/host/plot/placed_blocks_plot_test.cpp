// The plot of a dimension whose block holds, beside its lines, 32,767 x 32,767 copies in one place
// of a block of as many copies of an empty block (tests/fixtures/make_work_bound_sheets.py,
// dimension_over_nothing.dxf): the dimension's block is walked as a reference's, the copies that
// draw nothing are passed over after one look, and the page holds the dimension's lines. With a
// short line in that block (dimension_over_lines.dxf) every copy draws: Esc ends the drawing inside
// the dimension at the first look, and the work bound ends it there and says so.
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace {

class DimensionOverCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    void Read(const char* drawing) {
        const std::filesystem::path path =
            std::filesystem::path(QUORLIN_SOURCE_DIR) / "tests/fixtures/work_bounds" / drawing;
        ASSERT_EQ(host::dxf::ReadDxf(mDb, path.string()), Acad::eOk) << host::dxf::LastDxfError();
    }

    host::plot::DrawNotes Draw(host::plot::FrontendOptions options, host::plot::Page& page) {
        return plot_test::DrawWindowOnA3(mDb, mDb.modelSpaceId(), false, 0, 0, 420, 297, std::move(options),
                                         page);
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{false, true};
};

// The page holds the frame, the circle and the dimension's line from (20, 200) to (400, 200) (in
// two pieces round its text), the whole drawing; the work is that of a few visits.
TEST_F(DimensionOverCopiesTest, APlotDrawsTheDimensionAndPassesOverTheCopiesThatDrawNothing) {
    Read("dimension_over_nothing.dxf");
    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes = Draw({}, page);
    EXPECT_LT(host::WorkSpent() - before, host::kWorkBetweenLooks);
    EXPECT_TRUE(notes.empty()) << notes.all().front();
    EXPECT_FALSE(notes.stopped);
    double from = 420, to = 0;
    for (const host::plot::PagePrimitive& item : page.items)
        if (const auto* line = std::get_if<host::plot::PagePolyline>(&item))
            for (const host::plot::PagePoint& p : line->points)
                if (std::abs(p.y - 200) < 0.5) {
                    from = std::min(from, p.x);
                    to = std::max(to, p.x);
                }
    EXPECT_NEAR(from, 20, 0.5);
    EXPECT_NEAR(to, 400, 0.5);
}

// Esc at the first look (the page's stop request answering yes), and a bound of 3,000,000 units.
TEST_F(DimensionOverCopiesTest, EscAndTheBoundEndTheDrawInsideTheDimension) {
    Read("dimension_over_lines.dxf");
    {
        host::plot::FrontendOptions options;
        int looks = 0;
        options.stopRequested = [&looks] { return ++looks > 0; };
        host::plot::Page page;
        const std::uint64_t before = host::WorkSpent();
        const host::plot::DrawNotes notes = Draw(options, page);
        EXPECT_TRUE(notes.stopped);
        EXPECT_EQ(looks, 1);
        EXPECT_LT(host::WorkSpent() - before, 2 * host::kWorkBetweenLooks);
    }
    constexpr std::uint64_t kBound = 3'000'000;
    host::plot::FrontendOptions options;
    options.maxPageWork = kBound;
    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes = Draw(options, page);
    EXPECT_FALSE(notes.stopped);
    EXPECT_NE(std::find(notes.leftOut.begin(), notes.leftOut.end(), host::plot::WorkBoundNote(kBound)),
              notes.leftOut.end());
    EXPECT_GE(host::WorkSpent() - before, kBound);
    EXPECT_LE(host::WorkSpent() - before, kBound + 2'000 * host::kPointWork);
    EXPECT_GT(page.items.size(), 1'000u);
}

} // namespace
