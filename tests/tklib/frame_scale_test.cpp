// Scale steps, decades, snapping and the scale label's text, by the values the insertion uses.

#include "shell/bplot_config.h"
#include "tklib/frame_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FrameScaleTest, StepsSnapTheScaleWithinItsDecade) {
    // Steps are counted from the decade, not from zero: with 12 percent, 1.3 lies 2.5 steps above
    // 1, rounds to 3 and gives 1.36. Fit rounds up, so 1.537 becomes 1.6 instead of 1.5. A custom
    // percent of 0 or 150 leaves the scale as it is.
    const struct {
        int step, custom;
        bool fit;
        double given, snapped, decade;
    } cases[] = {
        {4, 0, false, 1.537, 1.5, 1},  {4, 0, true, 1.537, 1.6, 1},       {4, 0, true, 0.95, 1.0, 1},
        {4, 0, false, 15.3, 15.0, 10}, {3, 0, false, 0.0437, 0.045, 0.1}, {4, 0, true, 2.02, 2.1, 1},
        {1, 0, true, 2.02, 2.02, 1},   {0, 0, true, 2.02, 2.02, 1},       {4, 0, false, 1.0, 1.0, 1},
        {8, 12, false, 1.3, 1.36, 1},  {8, 0, false, 1.37, 1.37, 1},      {8, 150, false, 1.37, 1.37, 1},
        {7, 0, true, 9.99, 10.0, 1},   {2, 0, false, 0.004, 0.004, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.given));
        double s = c.given;
        EXPECT_DOUBLE_EQ(Snap_Scale(s, Scale_Step_Fraction(c.step, c.custom), c.fit), c.decade);
        EXPECT_NEAR(s, c.snapped, 1e-12);
    }
}

TEST(FrameScaleTest, TheDecadeGoesOnBelowOneTenThousandth) {
    // From 1 upwards the decade is the power of ten at or below the scale; below 1 it is the next
    // one above, so 0.1 up to 9.99 share decade 1 and 0.0099 gives 0.01. Zero and negative scales
    // fall back to 1.
    const struct {
        double s, decade;
    } cases[] = {{250000, 100000}, {100000, 100000}, {12345, 10000},    {1000, 1000},
                 {150, 100},       {10, 10},         {9.99, 1},         {1, 1},
                 {0.45, 1},        {0.1, 1},         {0.05, 0.1},       {0.01, 0.1},
                 {0.0099, 0.01},   {0.0005, 0.001},  {0.00005, 0.0001}, {0.000002, 0.00001},
                 {0, 1},           {-3, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(Scale_Decade(c.s), c.decade, c.decade * 1e-9) << c.s;
}

TEST(FrameScaleTest, TheLabelHasTheDecimalsOfItsDecadeAndStep) {
    // Each decade below 1 adds a decimal: step 1 shows 150.0%, then 5.00%. Step 0 shows 100%
    // whatever the scale.
    const struct {
        double s;
        int step;
        const char* text;
    } cases[] = {{1.5, 1, "150.0%"}, {1.5, 4, "150%"},    {0.05, 1, "5.00%"},      {0.45, 1, "45.0%"},
                 {2.1, 4, "210%"},   {2.02, 1, "202.0%"}, {0.0437, 3, "4.4%"},     {0.0005, 2, "0.050%"},
                 {3.0, 0, "100%"},   {1.0, 0, "100%"},    {0.00005, 1, "0.00500%"}};
    for (const auto& c : cases)
        EXPECT_EQ(Scale_Label_Text(c.s, c.step).ToUtf8(), c.text) << c.s << " " << c.step;
}

TEST(FrameScaleTest, TheSettingsGiveTheFractionAndTheRoundingOfFitMode) {
    const int saved[3] = {g_BPlot_Config.Frame_Scale_Modulus, g_BPlot_Config.Frame_Scale_Percent,
                          g_BPlot_Config.Frame_Insert_Mode};
    g_BPlot_Config.Frame_Scale_Modulus = 8;
    g_BPlot_Config.Frame_Scale_Percent = 20;
    EXPECT_DOUBLE_EQ(Scale_Step_Fraction(), 0.2);
    // Mode 2 rounds up, so 1.21 goes to 1.4; mode 0 takes the nearest step, 1.2.
    g_BPlot_Config.Frame_Insert_Mode = 2;
    double s = 1.21;
    Snap_Scale(s);
    EXPECT_NEAR(s, 1.4, 1e-12);
    g_BPlot_Config.Frame_Insert_Mode = 0;
    s = 1.21;
    Snap_Scale(s);
    EXPECT_NEAR(s, 1.2, 1e-12);
    // The checks above are EXPECT, so this restore is reached even when one fails.
    g_BPlot_Config.Frame_Scale_Modulus = saved[0];
    g_BPlot_Config.Frame_Scale_Percent = saved[1];
    g_BPlot_Config.Frame_Insert_Mode = saved[2];
}

} // namespace
