#include "ui/dlg_bplot1.h"

#include <gtest/gtest.h>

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

TEST(SheetListTexts, PlotScaleShowsOneToNOrNToOne) {
    EXPECT_EQ(Plot_Scale_Text(100).ToUtf8(), "1:100");
    EXPECT_EQ(Plot_Scale_Text(1).ToUtf8(), "1:1");
    EXPECT_EQ(Plot_Scale_Text(0.5).ToUtf8(), "2:1");
    EXPECT_EQ(Plot_Scale_Text(0).ToUtf8(), "");
}

} // namespace
