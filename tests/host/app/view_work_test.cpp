// The view of sheets made to cost the walk of a page much work (tests/fixtures/
// make_work_bound_sheets.py), under a bound small enough for a test: the view's drawing ends at
// its bound, its notes say what it left out, and the work it did is counted and is its bound's.
// The view of a dimension over copies of copies of a block: of an empty block, it is drawn whole at
// once; of a block holding a line, Esc ends its drawing inside the dimension at the first look.
#include "host/app/drawing_view.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/ed/views.h"
#include "host/gui/application.h"
#include "host/plot/frontend/frontend.h"
#include "tests/support/scratch_home.h"
#include "tests/support/small_work_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace {

// A host on Qt's offscreen platform with a copy of a sheet of the fixtures open, its view on the
// sheet, in a scratch folder of its own.
class SheetView {
public:
    SheetView() = default;
    SheetView(const SheetView&) = delete;
    SheetView& operator=(const SheetView&) = delete;
    ~SheetView() {
        m_host.reset();
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

    // False when the copy does not open.
    bool Open(const char* drawing) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-view-work");
        if (m_dir.empty())
            return false;
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        m_host = std::make_unique<host::EditorHost>();
        const std::filesystem::path copy = m_dir / drawing;
        std::filesystem::copy_file(std::filesystem::path(QUORLIN_FIXTURES) / "work_bounds" / drawing, copy);
        Acad::ErrorStatus status = Acad::eOk;
        if (m_host->documents().Open(CString::FromUtf8(copy.string()), status) == nullptr)
            return false;
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(210, 148.5);
        view.height = 320;
        view.width = 430;
        return true;
    }

    host::EditorHost& Host() { return *m_host; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
};

class ViewWorkTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(m_view.Open(GetParam())); }

    SheetView m_view;
};

TEST_P(ViewWorkTest, TheViewsDrawingEndsAtItsBoundAndSaysSo) {
    constexpr std::uint64_t kBound = 3'000'000;
    const quorlin::test::SmallWorkBound bound(kBound);
    host::plot::DrawNotes notes;
    const std::uint64_t before = host::WorkSpent();
    host::app::RenderCurrentView(m_view.Host(), 430, 320, {}, &notes);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_NE(std::find(notes.leftOut.begin(), notes.leftOut.end(), host::plot::WorkBoundNote(kBound)),
              notes.leftOut.end());
    EXPECT_FALSE(notes.stopped);
    // No more than one step past its end asked for (a polyline's 2,000 vertices).
    EXPECT_LE(spent, kBound + 2'000 * host::kPointWork);
}

// The view of a dimension over copies of copies of a block that holds nothing, or a short line:
// whether its stop looks answer yes, and whether the drawing is stopped.
struct DimensionView {
    const char* drawing;
    bool stop;
    bool stopped;
};

void PrintTo(const DimensionView& view, std::ostream* out) {
    *out << view.drawing;
}

class DimensionViewTest : public ::testing::TestWithParam<DimensionView> {
protected:
    void SetUp() override { ASSERT_TRUE(m_view.Open(GetParam().drawing)); }

    SheetView m_view;
};

TEST_P(DimensionViewTest, CopiesThatDrawNothingAreDrawnAtOnceAndEscEndsTheDrawingOfThoseThatDraw) {
    host::plot::DrawNotes notes;
    int looks = 0;
    const std::uint64_t before = host::WorkSpent();
    host::app::RenderCurrentView(
        m_view.Host(), 430, 320,
        [&] {
            ++looks;
            return GetParam().stop;
        },
        &notes);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_EQ(notes.stopped, GetParam().stopped);
    EXPECT_TRUE(notes.leftOut.empty()) << notes.leftOut.front();
    EXPECT_GE(looks, 1);
    EXPECT_LT(spent, (GetParam().stopped ? 2 : 1) * host::kWorkBetweenLooks);
}

INSTANTIATE_TEST_SUITE_P(Sheets, DimensionViewTest,
                         ::testing::Values(DimensionView{"dimension_over_nothing.dxf", false, false},
                                           DimensionView{"dimension_over_lines.dxf", true, true}),
                         [](const ::testing::TestParamInfo<DimensionView>& info) {
                             const std::string name = info.param.drawing;
                             return name.substr(0, name.find('.'));
                         });

INSTANTIATE_TEST_SUITE_P(Sheets, ViewWorkTest,
                         ::testing::Values("zigzag_ring.dxf", "hatched_ring.dxf", "nested_squares.dxf",
                                           "spline_ring.dxf", "blank_text.dxf", "hidden_half.dxf",
                                           "many_arrays.dxf", "dimension_array.dxf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
