// The view of sheets whose hatches cost much to draw (tests/fixtures/make_costly_hatches.py): a
// pattern whose only dash is a gap and rings round the sheet whose lines all lie outside the view
// are drawn at once; a solid hatch of many round islands is drawn whole, a pattern of a million
// dashes up to the view's bound of memory, told; Esc ends the view's drawing inside the hatch, at
// the first look.
#include "host/app/drawing_view.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/ed/views.h"
#include "host/gui/application.h"
#include "host/plot/frontend/frontend.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Sheet {
    const char* file;
    // The most work the whole view takes.
    std::uint64_t most;
    // What the view tells it left out (none: it draws the sheet whole).
    const char* told = nullptr;
};

void PrintTo(const Sheet& sheet, std::ostream* out) {
    *out << sheet.file;
}

class CostlyHatchesViewTest : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-costly-hatches");
        ASSERT_FALSE(m_dir.empty());
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        m_host = std::make_unique<host::EditorHost>();
        const std::filesystem::path copy = m_dir / GetParam().file;
        std::filesystem::copy_file(
            std::filesystem::path(QUORLIN_FIXTURES) / "costly_hatches" / GetParam().file, copy);
        Acad::ErrorStatus status = Acad::eOk;
        ASSERT_NE(m_host->documents().Open(CString::FromUtf8(copy.string()), status), nullptr);
        host::ViewState& view = m_host->views().Current();
        view.center = AcGePoint2d(210, 148.5);
        view.height = 320;
        view.width = 430;
    }
    void TearDown() override {
        m_host.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
};

TEST_P(CostlyHatchesViewTest, TheViewDrawsTheSheetAndEscEndsTheHatchsDraw) {
    host::plot::DrawNotes notes;
    std::uint64_t before = host::WorkSpent();
    host::app::RenderCurrentView(*m_host, 430, 320, {}, &notes);
    const std::uint64_t whole = host::WorkSpent() - before;
    if (GetParam().told == nullptr)
        EXPECT_TRUE(notes.empty()) << (notes.all().empty() ? "" : notes.all().front());
    else
        EXPECT_EQ(notes.leftOut, std::vector<std::string>{GetParam().told});
    EXPECT_FALSE(notes.stopped);
    EXPECT_LE(whole, GetParam().most);

    // Esc at the first look: the view ends there, within the looks' spacing and the step that
    // reached it, far short of the whole view where that takes more.
    int looks = 0;
    before = host::WorkSpent();
    host::app::RenderCurrentView(
        *m_host, 430, 320, [&looks] { return ++looks > 0; }, &notes);
    const std::uint64_t stopped = host::WorkSpent() - before;
    EXPECT_TRUE(notes.stopped);
    EXPECT_EQ(looks, 1);
    // The largest step: the islands' vertices made edges at once.
    EXPECT_LE(stopped, std::min(whole, host::kWorkBetweenLooks + 110'000 * host::kEdgePlaceWork));
}

INSTANTIATE_TEST_SUITE_P(Sheets, CostlyHatchesViewTest,
                         ::testing::Values(Sheet{"gap_pattern.dxf", 4'000},
                                           Sheet{"wide_gap_pattern.dxf", 4'000},
                                           Sheet{"rings_round.dxf", 60 * 1'200},
                                           Sheet{"long_dashes.dxf", 30'000'000,
                                                 "页面上的图形所占内存已达上限（256 MB），其余内容未画出"},
                                           Sheet{"many_islands.dxf", 6'000'000}),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                             const std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
