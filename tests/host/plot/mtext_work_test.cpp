// The work inside a multiline text's draw: its codes are read and its lines wrapped once in a walk
// for all the copies of an array and every reference to its block, that work counted in the page's
// budget, each copy then costing the spans it hands over.
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/mtext.h"
#include "host/db/work_budget.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "tests/host/db/dxf/round_trip_support.h"
#include "window_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace {

constexpr int kBreaks = 20'000;

struct Drawn {
    std::uint64_t work = 0;
    std::size_t texts = 0;
};

// The A3 window's page of a drawing whose block holds an MTEXT of "X" and many paragraph breaks,
// placed by `place` (a reference or an array of references to the block).
Drawn DrawBreaks(AcDbBlockReference* (*place)(AcDbObjectId block)) {
    AcDbDatabase db(true, true);
    auto* mtext = new AcDbMText();
    std::wstring contents = L"X";
    for (int k = 0; k < kBreaks; ++k)
        contents += L"\\P";
    EXPECT_EQ(mtext->setContents(contents.c_str()), Acad::eOk);
    const AcDbObjectId block = dxf_test::AddBlock(db, L"BREAKS");
    dxf_test::Append(block, mtext);
    plot_test::AppendToModel(db, place(block));
    host::plot::Page page;
    const std::uint64_t before = host::WorkSpent();
    const host::plot::DrawNotes notes =
        plot_test::DrawWindowOnA3(db, db.modelSpaceId(), false, 0, 0, 420, 297, {}, page);
    Drawn drawn;
    drawn.work = host::WorkSpent() - before;
    EXPECT_TRUE(notes.leftOut.empty());
    drawn.texts =
        static_cast<std::size_t>(std::count_if(page.items.begin(), page.items.end(), [](const auto& item) {
            return std::holds_alternative<host::plot::PageText>(item);
        }));
    return drawn;
}

TEST(MTextWork, TheCopiesOfATextAreLaidOutOnceInAWalkItsCodesCounted) {
    plot_test::ScratchDir home;
    plot_test::UseScratchHome(home.path(), false);
    const host::EditorHost host;
    const Drawn one =
        DrawBreaks([](AcDbObjectId block) { return new AcDbBlockReference(AcGePoint3d(20, 280, 0), block); });
    const Drawn hundred = DrawBreaks([](AcDbObjectId block) -> AcDbBlockReference* {
        return new AcDbMInsertBlock(AcGePoint3d(20, 280, 0), block, 10, 10, 40, -27);
    });
    EXPECT_EQ(one.texts, 1u);
    EXPECT_EQ(hundred.texts, 100u);
    // The codes are counted once, as letters laid out: the 99 more copies cost far less than one
    // more reading of them.
    EXPECT_GE(one.work, kBreaks * host::kLetterWork);
    EXPECT_LT(hundred.work - one.work, kBreaks * host::kLetterWork / 4);
}

} // namespace
