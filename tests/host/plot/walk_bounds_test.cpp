// Rules that hold for the drawing of every page, checked over every drawing the tests hold (the
// fixtures and the DXF fuzz target's seed corpus): a walk given a work budget either says that it
// left something out or draws what the unbounded walk draws; a stop asked for at the first look
// ends the drawing there or finds it already drawn whole. Model space is drawn over its extents,
// and each paper layout with the model space its viewports show.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every DXF file under the fixtures and the fuzz corpus, by its path below the tests folder.
std::vector<std::string> Drawings() {
    const fs::path tests = fs::path(QUORLIN_SOURCE_DIR) / "tests";
    std::vector<std::string> found;
    for (const char* folder : {"fixtures", "fuzz/corpus/dxf"})
        for (const auto& entry : fs::recursive_directory_iterator(tests / folder)) {
            const std::string name = entry.path().filename().string();
            const bool dxf = name.size() > 4 && (name.ends_with(".dxf") || name.ends_with(".DXF"));
            if (entry.is_regular_file() && (dxf || std::string(folder) != "fixtures"))
                found.push_back(fs::relative(entry.path(), tests).string());
        }
    std::sort(found.begin(), found.end());
    return found;
}

// The spaces a plot of the drawing can draw: model space, and each paper layout's block.
std::vector<std::pair<AcDbObjectId, bool>> Spaces(AcDbDatabase& db) {
    std::vector<std::pair<AcDbObjectId, bool>> spaces{{db.modelSpaceId(), false}};
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk)
        return spaces;
    std::unique_ptr<AcDbBlockTableIterator> it;
    {
        AcDbBlockTableIterator* raw = nullptr;
        if (table->newIterator(raw) == Acad::eOk)
            it.reset(raw);
    }
    for (; it != nullptr && !it->done(); it->step()) {
        AcDbBlockTableRecord* block = nullptr;
        if (it->getRecord(block, AcDb::kForRead) != Acad::eOk)
            continue;
        if (block->isLayout() && block->objectId() != db.modelSpaceId())
            spaces.emplace_back(block->objectId(), true);
        block->close();
    }
    table->close();
    return spaces;
}

class WalkBoundsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    // The page of a space over the drawing's extents (or the origin's square when it has none), clipped
    // to it as a plot is, so that only what can reach it is walked.
    host::plot::DrawNotes Draw(AcDbDatabase& db, const std::pair<AcDbObjectId, bool>& space,
                               host::plot::FrontendOptions options, host::plot::Page& page) {
        double x0 = 0, y0 = 0, x1 = 100, y1 = 100;
        const AcGePoint3d low = space.second ? db.pextmin() : db.extmin();
        const AcGePoint3d high = space.second ? db.pextmax() : db.extmax();
        if (low.x < high.x && low.y < high.y && std::isfinite(high.x - low.x) &&
            std::isfinite(high.y - low.y)) {
            x0 = low.x;
            y0 = low.y;
            x1 = high.x;
            y1 = high.y;
        }
        return plot_test::DrawWindowOnA3(db, space.first, space.second, x0, y0, x1, y1, std::move(options),
                                         page);
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
};

TEST_P(WalkBoundsTest, ABoundedOrStoppedWalkSaysSoOrDrawsWhatTheWholeWalkDraws) {
    const fs::path path = fs::path(QUORLIN_SOURCE_DIR) / "tests" / GetParam();
    AcDbDatabase db(false, true);
    if (host::dxf::ReadDxf(db, path.string()) != Acad::eOk)
        GTEST_SKIP() << "the drawing is refused: " << host::dxf::LastDxfError();
    db.updateExt(true);
    constexpr std::uint64_t kBound = 75'000;
    const std::string boundNote = host::plot::WorkBoundNote(kBound);
    for (const auto& space : Spaces(db)) {
        // The whole walk first: what the walks measure of the drawing and keep (the boxes of its
        // blocks and entities, counted in the first walk's budget) is measured before the walks
        // compared below.
        host::plot::Page wholePage;
        const host::plot::DrawNotes wholeNotes = Draw(db, space, host::plot::FrontendOptions(), wholePage);

        host::plot::FrontendOptions bounded;
        bounded.maxPageWork = kBound;
        host::plot::Page boundedPage;
        const host::plot::DrawNotes boundedNotes = Draw(db, space, bounded, boundedPage);
        const bool cut = std::find(boundedNotes.leftOut.begin(), boundedNotes.leftOut.end(), boundNote) !=
                         boundedNotes.leftOut.end();

        // Stopped at the first look: the walk ends within the looks' spacing, or it was shorter.
        host::plot::FrontendOptions stopping;
        stopping.maxPageWork = kBound;
        int looks = 0;
        stopping.stopRequested = [&looks] { return ++looks > 0; };
        host::plot::Page stoppedPage;
        const host::plot::DrawNotes stoppedNotes = Draw(db, space, stopping, stoppedPage);
        EXPECT_LE(looks, 1) << GetParam();
        EXPECT_LE(stoppedPage.items.size(), boundedPage.items.size()) << GetParam();
        if (!stoppedNotes.stopped) {
            EXPECT_EQ(stoppedPage.items.size(), boundedPage.items.size()) << GetParam();
        }
        if (cut)
            continue;
        // Not cut: the whole walk draws the same page (it visits no more than the bound either).
        EXPECT_EQ(wholePage.items.size(), boundedPage.items.size()) << GetParam();
        EXPECT_EQ(wholeNotes.leftOut, boundedNotes.leftOut) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, WalkBoundsTest, ::testing::ValuesIn(Drawings()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
