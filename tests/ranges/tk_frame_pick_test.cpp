// A new library record filled from the sample frame the user picks.

#include "shell/bplot_config.h"
#include "shell/viewport_zoom.h"
#include "tests/ranges/frame_sheet_test_host.h"

#include <cmath>

namespace {

using TkFramePickTest = FrameSheetTest;

TEST_F(TkFramePickTest, TheSampleGivesNameScaleCentreOutlineAndPaper) {
    Open_Fixture("frame_sheets.dxf");
    const double saved_scale = g_BPlot_Config.Plot_Defaults.Plot_Scale;
    // The paper is worked out from this scale, so the test fixes it instead of relying on the
    // configured value, and puts the old one back at the end.
    g_BPlot_Config.Plot_Defaults.Plot_Scale = 100.0;
    const struct {
        double view_x0, view_y0, view_x1, view_y1; // the view around the frame
        const char* pick;                          // a point on the frame's border, or a window
        const char* name;
        double rotation, scale, centre_x, centre_y, width, height;
        int long_side, short_side;
        bool standard;
        int dynamic;
    } cases[] = {
        {-5000, -5000, 47000, 35000, "0,15000", "TK_A3", 0, 1, 21000, 14850, 42000, 29700, 420, 297, true, 0},
        {65000, -5000, 105000, 47000, "100000,20000", "TK_A3", M_PI / 2, 1, 85150, 21000, 29700, 42000, 420,
         297, true, 0},
        {-5000, 95000, 90000, 165000, "W -1000,99000 85000,160000", "TK_A3", 0, 2, 42000, 129700, 84000,
         59400, 420, 297, true, 0},
        {153000, -5000, 205000, 35000, "200000,15000", "TK_A3", 0, 1, 179000, 14850, 42000, 29700, 420, 297,
         true, 0},
        {-5000, -105000, 68000, -65000, "0,-85000", "DYN_TK", 0, 1, 31500, -85150, 63000, 29700, 630, 297,
         true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        Zoom_To_Window(AcGePoint3d(c.view_x0, c.view_y0, 0), AcGePoint3d(c.view_x1, c.view_y1, 0));
        Answer((std::string(c.pick) + "\n").c_str());
        // A new record for each pick, so a value the pick failed to set cannot come from the case
        // before.
        TK_Customization record;
        ASSERT_TRUE(record.Pick_Frame_Block());
        EXPECT_EQ(record.Block_Name.ToUtf8(), c.name);
        EXPECT_NEAR(record.Sample_Rotation, c.rotation, 1e-9);
        EXPECT_DOUBLE_EQ(record.Sample_Scale, c.scale);
        // The centre is in drawing coordinates: the frame 42000 by 29700 with its corner at the
        // origin has it at 21000,14850.
        EXPECT_NEAR(record.Sample_Centre.x, c.centre_x, 1e-6);
        EXPECT_NEAR(record.Sample_Centre.y, c.centre_y, 1e-6);
        // The outline is kept relative to the centre, so its maximum is half the width and its
        // minimum minus half the height. For the turned frame these are the sizes as it stands in
        // the drawing, 29700 wide and 42000 high.
        EXPECT_NEAR(record.Outline.maxPoint().x, c.width / 2, 1e-6);
        EXPECT_NEAR(record.Outline.minPoint().y, -c.height / 2, 1e-6);
        // Paper sides are the frame's size divided by plot scale and sample scale, with the longer
        // one first whatever the rotation. The frame inserted at scale 2 gives 84000 / 100 / 2 =
        // 420, and the lengthened one 63000 / 100 = 630.
        EXPECT_EQ(record.Paper.Long_Side, c.long_side);
        EXPECT_EQ(record.Paper.Short_Side, c.short_side);
        EXPECT_EQ(record.Paper.Standard, c.standard);
        EXPECT_EQ(record.Dynamic, c.dynamic);
        // The pick fills in the frame only; the ranges of the fields stay unset.
        EXPECT_FALSE(Extents_Is_Set(record.Field_Ranges[0]));
    }
    g_BPlot_Config.Plot_Defaults.Plot_Scale = saved_scale;
}

TEST_F(TkFramePickTest, NothingPickedIsSaid) {
    Open_Fixture("frame_sheets.dxf");
    // An empty answer ends the selection without a pick, which has to give both a false result and
    // a message.
    Answer("\n");
    TK_Customization record;
    EXPECT_FALSE(record.Pick_Frame_Block());
    EXPECT_TRUE(Box_Shown("未选择到图框对应的图块 !"));
}

} // namespace
