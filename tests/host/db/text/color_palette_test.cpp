#include "host/db/color_palette.h"

#include <gtest/gtest.h>

namespace {

struct PaletteCase {
    int index;
    int rgb;
};

class PaletteEntry : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteEntry, MatchesTheStandardTable) {
    EXPECT_EQ(host::AciToRgb(GetParam().index), GetParam().rgb) << "index " << GetParam().index;
}

INSTANTIATE_TEST_SUITE_P(
    Spots, PaletteEntry,
    testing::Values(PaletteCase{1, 0xFF0000}, PaletteCase{2, 0xFFFF00}, PaletteCase{3, 0x00FF00},
                    PaletteCase{4, 0x00FFFF}, PaletteCase{5, 0x0000FF}, PaletteCase{6, 0xFF00FF},
                    PaletteCase{7, 0xFFFFFF}, PaletteCase{8, 0x808080}, PaletteCase{9, 0xC0C0C0},
                    PaletteCase{10, 0xFF0000}, PaletteCase{11, 0xFF7F7F}, PaletteCase{12, 0xA50000},
                    PaletteCase{13, 0xA55252}, PaletteCase{19, 0x261313}, PaletteCase{20, 0xFF3F00},
                    PaletteCase{21, 0xFF9F7F}, PaletteCase{30, 0xFF7F00}, PaletteCase{50, 0xFFFF00},
                    PaletteCase{90, 0x00FF00}, PaletteCase{130, 0x00FFFF}, PaletteCase{170, 0x0000FF},
                    PaletteCase{210, 0xFF00FF}, PaletteCase{240, 0xFF003F}, PaletteCase{250, 0x333333},
                    PaletteCase{255, 0xFFFFFF}));

TEST(Palette, ByBlockAndByLayerAnswerWhiteAndOutOfRangeIsAnError) {
    EXPECT_EQ(host::AciToRgb(0), 0xFFFFFF);
    EXPECT_EQ(host::AciToRgb(256), 0xFFFFFF);
    EXPECT_EQ(host::AciToRgb(-1), -1);
    EXPECT_EQ(host::AciToRgb(257), -1);
    EXPECT_EQ(acedGetRGB(1000), 0u);
}

TEST(Palette, AcedGetRgbPutsRedInTheLowestByte) {
    EXPECT_EQ(acedGetRGB(1), 0x0000FFu);
    EXPECT_EQ(acedGetRGB(5), 0xFF0000u);
    EXPECT_EQ(acedGetRGB(30), RGB(255, 127, 0));
}

TEST(Palette, NearestAciRoundTripsEveryIndexToItsFirstEqualColour) {
    for (int i = 1; i <= 255; ++i) {
        int first = 1;
        while (host::AciToRgb(first) != host::AciToRgb(i)) {
            ++first;
        }
        const int rgb = host::AciToRgb(i);
        EXPECT_EQ(host::NearestAci((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), first)
            << "index " << i;
    }
}

TEST(Palette, NearestAciOfInBetweenAndOutOfRangeColours) {
    EXPECT_EQ(host::NearestAci(250, 5, 5), 1);
    // black is as near to 18 (38,0,0) as to 98 (0,38,0) and 178 (0,0,38): the lowest index wins
    EXPECT_EQ(host::NearestAci(0, 0, 0), 18);
    EXPECT_EQ(host::NearestAci(999, -20, -20), 1);
}

} // namespace
