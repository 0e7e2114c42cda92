// The outer frame's box: margins of each mode and the 1:√2 proportion about the same centre; and
// the settings as the dialog stores them.

#include "shell/bplot_config.h"
#include "tools/outer_frame.h"

#include <gtest/gtest.h>

namespace {

// The margin is added first and the proportion is taken from the enlarged box. The side that is
// too short for √2 then grows while the other keeps its length, so normalising does not cut into
// the margin.
TEST(OuterFrameBoxTest, MarginThenProportionAboutTheCentre) {
    struct Case {
        const char* what;
        double width, height;
        Outer_Frame_Settings settings;
        double frame_width, frame_height;
    };
    // Settings read mode, margin, percent, normalise. Mode 2 at 5 % of 50 adds 2.5 per side, so
    // 100 x 50 becomes 105 x 55; 105 / 55 exceeds √2, so the height grows to 105 / 1.41421 =
    // 74.246.
    const Case cases[] = {
        {"5 % of the shorter side", 100, 50, {2, 0.0, 5.0, 0}, 105, 55},
        {"5 %, then normalised", 100, 50, {2, 0.0, 5.0, 1}, 105, 74.246},
        {"a square turns landscape", 100, 100, {0, 0.0, 5.0, 1}, 141.421, 100},
        {"portrait, the width grows", 50, 100, {0, 0.0, 5.0, 1}, 70.711, 100},
        {"portrait, the height grows", 80, 100, {0, 0.0, 5.0, 1}, 80, 113.137},
        {"landscape, the width grows", 120, 100, {0, 0.0, 5.0, 1}, 141.421, 100},
        {"a fixed margin on every side", 100, 50, {1, 10.0, 5.0, 0}, 120, 70},
        {"a negative margin lies inside", 100, 50, {1, -5.0, 5.0, 0}, 90, 40},
        {"an unknown mode adds no margin", 100, 50, {7, 10.0, 5.0, 0}, 100, 50},
        {"no margin", 100, 50, {0, 10.0, 5.0, 0}, 100, 50},
    };
    for (const Case& c : cases) {
        // The corner lies off the origin, so a box built about 0,0 would fail the centre checks;
        // 100 x 50 has its centre at 60, 45.
        const AcDbExtents extents(AcGePoint3d(10, 20, 0), AcGePoint3d(10 + c.width, 20 + c.height, 0));
        const AcDbExtents frame = Outer_Frame_Box(extents, c.settings);
        EXPECT_NEAR(frame.maxPoint().x - frame.minPoint().x, c.frame_width, 1e-3) << c.what;
        EXPECT_NEAR(frame.maxPoint().y - frame.minPoint().y, c.frame_height, 1e-3) << c.what;
        EXPECT_NEAR((frame.minPoint().x + frame.maxPoint().x) / 2, 10 + c.width / 2, 1e-9) << c.what;
        EXPECT_NEAR((frame.minPoint().y + frame.maxPoint().y) / 2, 20 + c.height / 2, 1e-9) << c.what;
    }
}

TEST(OuterFrameSettingsTest, AZeroMarginIsStoredAsNoMargin) {
    struct Case {
        Outer_Frame_Settings given;
        int stored_mode;
    };
    // A mode is judged by its own value: mode 1 by the margin, mode 2 by the percentage. A zero in
    // the value the mode does not use leaves the mode alone.
    const Case cases[] = {
        {{1, 0.0, 5.0, 1}, 0}, {{2, 3.0, 0.0, 0}, 0}, {{1, 3.0, 0.0, 0}, 1}, {{2, 0.0, 2.5, 1}, 2}};
    for (const Case& c : cases) {
        Store_Outer_Frame_Settings(c.given);
        const Outer_Frame_Settings stored = Outer_Frame_Settings_Now();
        EXPECT_EQ(stored.Mode, c.stored_mode);
        // The numbers come back as given even when the mode was turned to 0.
        EXPECT_EQ(stored.Margin, c.given.Margin);
        EXPECT_EQ(stored.Percent, c.given.Percent);
        EXPECT_EQ(stored.Normalise, c.given.Normalise);
    }
    // The stored settings outlast the loop, so the defaults go back for whatever runs next.
    Store_Outer_Frame_Settings(Outer_Frame_Settings());
}

} // namespace
