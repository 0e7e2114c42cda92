// A page painted onto pixels counts what its output takes as the vector outputs count theirs: the
// pixels the output paints count in the page's memory from its start, and each item's painting
// against the page's painting bound. 4,000 lines across the window, a page of each kind.
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Four thousand is enough for both raster cases to stop below a quarter of it, while the vector
// page still has to hold every line.
constexpr std::size_t kLines = 4000;

TEST(RasterPage, APageEndsAtItsOutputsPixelsAndAtItsPainting) {
    // Declared before the host so that it is destroyed after it; the home is set before the host
    // is built.
    plot_test::ScratchDir home;
    plot_test::UseScratchHome(home.path(), false);
    host::EditorHost editor;
    AcDbDatabase db(true, true);
    const AcDbObjectId block = dxf_test::AddBlock(db, L"ACROSS");
    dxf_test::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
    // One column of 4,000 rows, 0.024 apart: the last stands at 0.01 + 3,999 x 0.024 = 95.986, so
    // every line lies inside the 100 x 100 window and none is missing for being outside it.
    plot_test::AppendToModel(db, new AcDbMInsertBlock(AcGePoint3d(0, 0.01, 0), block, 1, kLines, 0, 0.024));

    struct Case {
        const char* name;
        std::size_t outputMemory;
        double pixelsPerMm;
        std::uint64_t maxPaint;
        const char* told; // empty: the page is whole
    };
    // 4,194,304 bytes, the 4 MB of the second case's note. All three cases share it, so the vector
    // page passes only while a line counts for no more than about 1,048 bytes.
    constexpr std::size_t kBound = std::size_t{4} << 20;
    const Case cases[] = {
        {"a vector page", 0, 0, host::plot::kMaxPagePaint, ""},
        {"a PNG of 1,000 x 1,000 pixels",
         host::plot::RasterOutputBytes(host::plot::OutputKind::Png, {1000, 1000}), 0,
         host::plot::kMaxPagePaint, "页面上的图形所占内存已达上限（4 MB），其余内容未画出"},
        {"a page painted at 4 pixels a millimetre", 0, 4, 150'000,
         "页面上的图形要画的像素已达上限（150000 个），其余内容未画出"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::plot::PlacementRequest request;
        request.window = {0, 0, 100, 100};
        request.printable = {0, 0, 100, 100};
        host::plot::FrontendOptions options;
        options.mapping = host::plot::PageMapping::Place(request);
        options.windowClip = {{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false}};
        // Either raster figure makes the page a raster one; only the first case, with both zero,
        // is drawn for Cairo.
        options.output = c.pixelsPerMm > 0 || c.outputMemory > 0 ? host::plot::PageOutput::Raster
                                                                 : host::plot::PageOutput::Cairo;
        options.maxPageBytes = kBound;
        options.outputMemory = c.outputMemory;
        options.paint.pixelsPerMm = c.pixelsPerMm;
        options.maxPagePaint = c.maxPaint;
        host::plot::Page page;
        page.widthMm = page.heightMm = 100;
        const host::plot::DrawNotes notes =
            host::plot::DrawSpace(db, db.modelSpaceId(), false, options, page);
        if (*c.told == 0) {
            EXPECT_TRUE(notes.leftOut.empty());
            EXPECT_EQ(page.items.size(), kLines);
            continue;
        }
        // Comparing the whole list also proves that the other bound was not reported.
        EXPECT_EQ(notes.leftOut, std::vector<std::string>{c.told});
        EXPECT_GT(page.items.size(), 10u);
        // For the painting case, 100 mm at 4 pixels a millimetre is 400 pixels, so lines one pixel
        // wide would reach 150,000 after 375 of them.
        EXPECT_LT(page.items.size(), kLines / 4);
    }
}

} // namespace
