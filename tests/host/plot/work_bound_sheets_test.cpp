// Sheets made to cost the walk of a page much work (tests/fixtures/make_work_bound_sheets.py):
// copies of an open polyline zigzagging round a ring, of a hatched ring, of arrays of squares, of a
// closed spline and of a text whose blank middle holds the sheet, each covering the sheet and
// drawing nothing on it; copies visited that draw nothing; a tree of blocks each holding two
// references to the next and one back to the first; copies of a dimension across the sheet. The
// plot of each, under a budget small enough for a test, ends at it and says so, its page written
// with what was drawn; the work it did is counted, and is the budget's. A drawing that ends before
// its budget draws what the whole walk draws.
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace {

struct Sheet {
    const char* file;
    // The window plotted onto an A3 page.
    double x0, y0, x1, y1;
};

void PrintTo(const Sheet& sheet, std::ostream* out) {
    *out << sheet.file;
}

class WorkBoundSheetsTest : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    host::plot::DrawNotes Draw(AcDbDatabase& db, host::plot::FrontendOptions options,
                               host::plot::Page& page) {
        const Sheet& sheet = GetParam();
        return plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, sheet.x0, sheet.y0, sheet.x1, sheet.y1,
                                         std::move(options), page);
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
};

TEST_P(WorkBoundSheetsTest, APlotEndsAtItsWorkBoundAndSaysSo) {
    const std::filesystem::path path =
        std::filesystem::path(QUORLIN_SOURCE_DIR) / "tests/fixtures/work_bounds" / GetParam().file;
    AcDbDatabase db(false, true);
    ASSERT_EQ(host::dxf::ReadDxf(db, path.string()), Acad::eOk) << host::dxf::LastDxfError();
    constexpr std::uint64_t kBound = 3'000'000;
    host::plot::FrontendOptions options;
    options.maxPageWork = kBound;
    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes = Draw(db, options, page);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_NE(std::find(notes.leftOut.begin(), notes.leftOut.end(), host::plot::WorkBoundNote(kBound)),
              notes.leftOut.end());
    EXPECT_FALSE(notes.stopped);
    // The budget, and no more than what one step past its end asked for (a polyline's 2,000
    // vertices).
    EXPECT_GE(spent, kBound);
    EXPECT_LE(spent, kBound + 2'000 * host::kPointWork);
    // The page holds what was drawn before the end: the frame and the circle at least.
    EXPECT_GE(page.items.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, WorkBoundSheetsTest,
    ::testing::Values(Sheet{"zigzag_ring.dxf", 0, 0, 420, 297}, Sheet{"hatched_ring.dxf", 0, 0, 420, 297},
                      Sheet{"nested_squares.dxf", 0, 0, 420, 297}, Sheet{"spline_ring.dxf", 0, 0, 420, 297},
                      Sheet{"blank_text.dxf", 0, 0, 420, 297}, Sheet{"hidden_half.dxf", 0, 0, 420, 297},
                      Sheet{"many_arrays.dxf", 0, 0, 420, 297}, Sheet{"cyclic_tree.dxf", 495, 95, 565, 145},
                      Sheet{"dimension_array.dxf", 0, 0, 420, 297}),
    [](const ::testing::TestParamInfo<Sheet>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

} // namespace
