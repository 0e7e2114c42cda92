// Sheets whose hatches cost much to draw (tests/fixtures/make_costly_hatches.py), plotted on A3: a
// pattern whose only dash is a gap and sixty rings round the sheet whose lines all lie outside it
// cost next to nothing; a solid hatch of many round islands draws what it did, a pattern of a
// million dashes every one of them, and Esc ends their draw inside the hatch, at the budget's first
// look. No hatch
// keeps its lines once drawn, so the sheet of rings stays small in memory.
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/entities/hatch.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Sheet {
    const char* file;
    // The most work the whole page takes, and what the hatches put on it.
    std::uint64_t most;
    std::size_t hatchItems;
};

void PrintTo(const Sheet& sheet, std::ostream* out) {
    *out << sheet.file;
}

class CostlyHatchesTest : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        const std::filesystem::path path =
            std::filesystem::path(QUORLIN_SOURCE_DIR) / "tests/fixtures/costly_hatches" / GetParam().file;
        ASSERT_EQ(host::dxf::ReadDxf(mDb, path.string()), Acad::eOk) << host::dxf::LastDxfError();
    }

    // The A3 sheet's page; the work it took.
    host::plot::DrawNotes Draw(host::plot::FrontendOptions options, host::plot::Page& page,
                               std::uint64_t& spent) {
        const std::uint64_t before = host::WorkSpent();
        host::plot::DrawNotes notes = plot_test::DrawWindowOnA3(mDb, mDb.modelSpaceId(), false, 0, 0, 420,
                                                                297, std::move(options), page);
        spent = host::WorkSpent() - before;
        return notes;
    }

    // The pattern lines the drawing's hatches keep.
    int KeptLines() {
        int kept = 0;
        for (const AcDbObjectId& id : host::EntitiesInDrawOrder(mDb.modelSpaceId())) {
            AcDbHatch* hatch = nullptr;
            if (acdbOpenObject(hatch, id, AcDb::kForRead) == Acad::eOk) {
                kept += hatch->numHatchLines();
                hatch->close();
            }
        }
        return kept;
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{false, true};
};

// The page holds the frame, the circle and what the hatches draw, nothing is left out, the work
// stays within what the sheet takes, and the hatches keep none of their lines.
TEST_P(CostlyHatchesTest, ThePlotDrawsTheSheetWithinItsWorkAndKeepsNoLines) {
    host::plot::Page page;
    std::uint64_t spent = 0;
    const host::plot::DrawNotes notes = Draw({}, page, spent);
    EXPECT_TRUE(notes.empty()) << (notes.all().empty() ? "" : notes.all().front());
    EXPECT_FALSE(notes.stopped);
    EXPECT_EQ(page.items.size(), 2 + GetParam().hatchItems);
    EXPECT_LE(spent, GetParam().most);
    EXPECT_EQ(KeptLines(), 0);
}

// Esc at the page's first look: a hatch whose draw takes more than the looks' spacing is ended
// inside its draw (the frame and the circle drawn before it are on the page, not all the hatch
// draws), and the page's work is that up to the look and the step that reached it; a sheet whose
// whole page takes less ends whole before any look.
TEST_P(CostlyHatchesTest, EscEndsTheHatchsDrawAtTheFirstLook) {
    host::plot::FrontendOptions stopping;
    int looks = 0;
    stopping.stopRequested = [&looks] { return ++looks > 0; };
    host::plot::Page page;
    std::uint64_t spent = 0;
    const host::plot::DrawNotes notes = Draw(stopping, page, spent);
    EXPECT_LE(looks, 1);
    if (GetParam().most <= host::kWorkBetweenLooks) {
        EXPECT_FALSE(notes.stopped);
        EXPECT_EQ(page.items.size(), 2 + GetParam().hatchItems);
        return;
    }
    EXPECT_TRUE(notes.stopped);
    EXPECT_EQ(looks, 1);
    EXPECT_GE(page.items.size(), 2u);
    if (GetParam().hatchItems > 0) {
        EXPECT_LT(page.items.size(), 2 + GetParam().hatchItems);
    }
    // The largest step: the islands' vertices made edges at once.
    EXPECT_LE(spent, host::kWorkBetweenLooks + 110'000 * host::kEdgePlaceWork);
}

INSTANTIATE_TEST_SUITE_P(Sheets, CostlyHatchesTest,
                         ::testing::Values(Sheet{"gap_pattern.dxf", 4'000, 0},
                                           Sheet{"wide_gap_pattern.dxf", 4'000, 0},
                                           Sheet{"rings_round.dxf", 60 * 1'200, 0},
                                           Sheet{"long_dashes.dxf", 30'000'000, 1'000'000},
                                           Sheet{"many_islands.dxf", 6'000'000, 1}),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
