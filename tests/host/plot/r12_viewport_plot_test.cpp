// An R12 paper-space viewport freezes layers in its "MVIEW" data (tests/fixtures/save_property/
// r12_viewports.dxf, made by make_save_property_fixtures.py: a viewport onto a red square on layer RED
// and a blue one on BLUE that freezes RED): the plot of the layout shows the blue square and nothing
// red; the same viewport freezing nothing shows both.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/plot/plot_layout.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class R12ViewportPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        mDrawing = plot_test::ReadBytes(std::string(QUORLIN_FIXTURES) + "/save_property/r12_viewports.dxf");
        ASSERT_NE(mDrawing.find("1003\nRED\n"), std::string::npos);
    }

    // The paper layout of the drawing `text`, its window (0, 0)-(300, 200) fitted on Z_PNG.pc3.
    plot_test::Pixels PlotPaper(const std::string& text, const char* name) {
        AcDbDatabase db(false, true);
        EXPECT_EQ(host::dxf::ReadDxfFromMemory(db, text), Acad::eOk) << host::dxf::LastDxfError();
        const auto* paper = AcDbBlockTableRecord::cast(host::ObjectOf(db.paperSpaceId()));
        EXPECT_NE(paper, nullptr);
        const AcDbObjectId layoutId = paper != nullptr ? paper->getLayoutId() : AcDbObjectId();
        const std::string png = mOut.file(std::string(name) + ".png");
        const host::plot::PlotLayoutResult result =
            plot_test::PlotLayoutWindow(db, layoutId, L"Z_PNG.pc3", 0, 0, 300, 200, png);
        EXPECT_TRUE(result.ok) << result.message;
        return plot_test::ReadPng(png);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    std::string mDrawing;
};

// The pixels of the page strongly of one colour: red (0xFF0000) or blue (0x0000FF).
int PixelsOf(const plot_test::Pixels& page, std::uint32_t colour) {
    int count = 0;
    for (std::uint32_t pixel : page.rgb) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        count += colour == 0xFF0000 ? (r > 200 && g < 80 && b < 80) : (b > 200 && r < 80 && g < 80);
    }
    return count;
}

TEST_F(R12ViewportPlotTest, ALayerFrozenInTheViewportsMviewDataIsNotPlottedThere) {
    const plot_test::Pixels frozen = PlotPaper(mDrawing, "frozen");
    ASSERT_GT(frozen.width, 0);
    // Each square 20 units in the model, 40 on paper at the viewport's scale: some 6,000 pixels.
    EXPECT_GT(PixelsOf(frozen, 0x0000FF), 4000);
    EXPECT_EQ(PixelsOf(frozen, 0xFF0000), 0);

    std::string thawed = mDrawing;
    thawed.erase(thawed.find("1003\nRED\n"), std::string("1003\nRED\n").size());
    const plot_test::Pixels shown = PlotPaper(thawed, "thawed");
    EXPECT_GT(PixelsOf(shown, 0x0000FF), 4000);
    EXPECT_GT(PixelsOf(shown, 0xFF0000), 4000);
}

} // namespace
