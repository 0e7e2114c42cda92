#include "ui/dlg_bplot1.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Size_Case {
    double width, height;
    const char* text;
};

TEST(SheetListTexts, DrawingSizeHasMoreDecimalsForSmallerRanges) {
    for (const Size_Case& c : {Size_Case{841.4, 594.6, "841x595"}, Size_Case{8.4, 5.9, "8.4x5.9"},
                               Size_Case{0.25, 0.5, "0.25x0.50"}, Size_Case{0.05, 0.012, "0.050x0.012"},
                               Size_Case{0.004, 0.5, "0.0040x0.5000"}})
        EXPECT_EQ(Drawing_Size_Text(c.width, c.height).ToUtf8(), c.text) << c.width << " x " << c.height;
}

// A hostile drawing's sheet may be far larger than any integer holds: its size still shows.
TEST(SheetListTexts, AHugeDrawingSizeShowsWithoutOverflow) {
    for (const Size_Case& c :
         {Size_Case{841.5, 594.5, "842x595"}, Size_Case{2147483647.6, 20, "2147483648x20"},
          Size_Case{3.5e9, 2.5e9, "3500000000x2500000000"}, Size_Case{1e20, 12, "1e+20x12"},
          Size_Case{1.5e300, 1e300, "1.5e+300x1e+300"}})
        EXPECT_EQ(Drawing_Size_Text(c.width, c.height).ToUtf8(), c.text) << c.width << " x " << c.height;
}

TEST(SheetListTexts, PlotScaleShowsOneToNOrNToOne) {
    EXPECT_EQ(Plot_Scale_Text(100).ToUtf8(), "1:100");
    EXPECT_EQ(Plot_Scale_Text(1).ToUtf8(), "1:1");
    EXPECT_EQ(Plot_Scale_Text(0.5).ToUtf8(), "2:1");
    EXPECT_EQ(Plot_Scale_Text(0).ToUtf8(), "");
}

// A hostile drawing's sheet on the largest paper has a scale of hundreds of digits: it shows short.
TEST(SheetListTexts, AHugePlotScaleShowsInScientificForm) {
    EXPECT_EQ(Plot_Scale_Text(123456789012345.0).ToUtf8(), "1:123456789012345");
    EXPECT_EQ(Plot_Scale_Text(1e15).ToUtf8(), "1:1e+15");
    EXPECT_EQ(Plot_Scale_Text(1e301).ToUtf8(), "1:1e+301");
    EXPECT_EQ(Plot_Scale_Text(std::numeric_limits<double>::infinity()).ToUtf8(), "1:inf");
}

} // namespace
