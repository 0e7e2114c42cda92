// The view of sheets made to cost the walk of a page much work (tests/fixtures/
// make_work_bound_sheets.py), under a bound small enough for a test: the view's drawing ends at
// its bound, its notes say what it left out, and the work it did is counted and is its bound's.
// The view of a dimension over copies of copies of a block: of an empty block, it is drawn whole at
// once; with a line in that block, Esc ends its drawing inside the dimension at the first look.
#include "host/app/drawing_view.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/line.h"
#include "host/db/work_budget.h"
#include "host/ed/documents.h"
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
#include <functional>
#include <memory>
#include <string>

namespace {

class ViewWorkTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-view-work");
        ASSERT_FALSE(m_dir.empty());
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        host::gui::EnsureApplication();
        m_host = std::make_unique<host::EditorHost>();
        const std::filesystem::path copy = m_dir / GetParam();
        std::filesystem::copy_file(std::filesystem::path(QUORLIN_FIXTURES) / "work_bounds" / GetParam(),
                                   copy);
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

TEST_P(ViewWorkTest, TheViewsDrawingEndsAtItsBoundAndSaysSo) {
    constexpr std::uint64_t kBound = 3'000'000;
    const quorlin::test::SmallWorkBound bound(kBound);
    host::plot::DrawNotes notes;
    const std::uint64_t before = host::WorkSpent();
    host::app::RenderCurrentView(*m_host, 430, 320, {}, &notes);
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_NE(std::find(notes.leftOut.begin(), notes.leftOut.end(), host::plot::WorkBoundNote(kBound)),
              notes.leftOut.end());
    EXPECT_FALSE(notes.stopped);
    // No more than one step past its end asked for (a polyline's 2,000 vertices).
    EXPECT_LE(spent, kBound + 2'000 * host::kPointWork);
}

// The view's drawing of dimension_over_nothing.dxf, its copies drawing nothing, and with a line put
// into their empty block: `stop` answers the view's stop looks.
host::plot::DrawNotes DrawDimensionView(host::EditorHost& editor, bool lineInEveryCopy,
                                        const std::function<bool()>& stop, int& looks) {
    AcDbDatabase* db = editor.documents().curDocument()->database();
    if (lineInEveryCopy) {
        AcAxDocLock lock(db);
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* empty = nullptr;
        EXPECT_EQ(table->getAt(L"EMPTY", empty, AcDb::kForWrite), Acad::eOk);
        table->close();
        AcDbObjectId id;
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        EXPECT_EQ(empty->appendAcDbEntity(id, line), Acad::eOk);
        line->close();
        empty->close();
    }
    host::plot::DrawNotes notes;
    host::app::RenderCurrentView(
        editor, 430, 320,
        [&] {
            ++looks;
            return stop();
        },
        &notes);
    return notes;
}

class DimensionViewTest : public ViewWorkTest {};

TEST_P(DimensionViewTest, CopiesThatDrawNothingAreDrawnAtOnceAndEscEndsTheirDrawing) {
    int looks = 0;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes whole = DrawDimensionView(
        *m_host, false, [] { return false; }, looks);
    EXPECT_LT(host::WorkSpent() - before, host::kWorkBetweenLooks);
    EXPECT_TRUE(whole.empty()) << whole.all().front();
    EXPECT_FALSE(whole.stopped);

    looks = 0;
    const std::uint64_t again = host::WorkSpent();
    const host::plot::DrawNotes stopped = DrawDimensionView(
        *m_host, true, [] { return true; }, looks);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_GE(looks, 1);
    EXPECT_LT(host::WorkSpent() - again, 2 * host::kWorkBetweenLooks);
}

INSTANTIATE_TEST_SUITE_P(Sheets, DimensionViewTest, ::testing::Values("dimension_over_nothing.dxf"),
                         [](const ::testing::TestParamInfo<const char*>&) {
                             return std::string("dimension");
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
