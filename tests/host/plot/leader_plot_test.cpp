// Leaders of another program's drawing (tests/fixtures/make_leader_fixture.py) on the plotted page:
// each one's line, and its arrowhead as its dimension style and extended data give it, checked on
// the pixels of the PNG file.
#include "host/db/database.h"
#include "host/ed/editor_host.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class LeaderPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        const std::string path = std::string(QUORLIN_FIXTURES) + "/leaders.dxf";
        ASSERT_EQ(mDb.readDwgFile(CString::FromUtf8(path).GetString()), Acad::eOk);
    }

    // Model space's window (0, 0)-(300, 200) fitted and centred on the 594 x 420 pixel PNG page.
    plot_test::Pixels plotted() {
        const std::string png = mOut.file("leaders.png");
        const host::plot::PlotLayoutResult result =
            plot_test::PlotModelWindow(mDb, L"Z_PNG.pc3", 0, 0, 300, 200, png);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_TRUE(result.notes.empty()) << result.notes.front();
        return plot_test::ReadPng(png);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{false, true};
};

using plot_test::WindowPixelX;
using plot_test::WindowPixelY;

TEST_F(LeaderPlotTest, EachLeaderDrawsItsLineAndTheArrowheadItsStyleGives) {
    const plot_test::Pixels page = plotted();
    ASSERT_EQ(page.width, 594);
    ASSERT_EQ(page.height, 420);
    // Points `along` the first segment from the tip and `aside` across it.
    struct Leader {
        const char* what;
        double tipX, tipY, towardX, towardY;
    };
    const auto at = [](const Leader& l, double along, double aside) {
        const double dx = l.towardX - l.tipX, dy = l.towardY - l.tipY;
        const double length = std::hypot(dx, dy);
        const double ux = dx / length, uy = dy / length;
        return std::pair{l.tipX + ux * along - uy * aside, l.tipY + uy * along + ux * aside};
    };
    struct Case {
        Leader leader;
        double lineX, lineY; // a point its line passes
        bool arrow;
        bool straight;
    };
    const Case cases[] = {
        {{"straight, closed filled arrow", 20, 20, 60, 60}, 80, 60, true, true},
        {{"arrowhead off", 150, 20, 190, 60}, 170, 40, false, true},
        {{"splined, the arrow along its start", 20, 110, 50, 150}, 90, 130, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(page.inkNear(WindowPixelX(c.lineX), WindowPixelY(c.lineY), 1))
            << c.leader.what << ": the line";
        // The arrow is 18 long: 14 from the tip it is 2.3 wide on each side of the line.
        for (const double aside : {1.5, -1.5}) {
            const auto [inX, inY] = at(c.leader, 14, aside);
            EXPECT_EQ(page.dark(WindowPixelX(inX), WindowPixelY(inY)), c.arrow)
                << c.leader.what << ": the arrow";
            const auto [pastX, pastY] = at(c.leader, 30, aside);
            if (c.straight) {
                EXPECT_FALSE(page.dark(WindowPixelX(pastX), WindowPixelY(pastY)))
                    << c.leader.what << ": past the arrow";
            }
        }
    }
    // The block "BOX" as arrowhead, 18 units square behind the tip at (170, 120).
    EXPECT_TRUE(page.dark(WindowPixelX(179), WindowPixelY(126))) << "the block arrowhead";
    EXPECT_TRUE(page.dark(WindowPixelX(186), WindowPixelY(113))) << "the block arrowhead";
    EXPECT_FALSE(page.dark(WindowPixelX(195), WindowPixelY(126))) << "past the block arrowhead";
    EXPECT_TRUE(page.inkNear(WindowPixelX(215), WindowPixelY(120), 1))
        << "the line of the block-arrow leader";
    // The hook of the leader made with text: under the text, 40 wide plus the gap of 1.
    EXPECT_TRUE(page.inkNear(WindowPixelX(260), WindowPixelY(50), 1)) << "the hook under the text";
    EXPECT_FALSE(page.inkNear(WindowPixelX(280), WindowPixelY(50), 1)) << "beyond the hook";
}

} // namespace
