/*
 * Converts between colour indexes and RGB values. All 256 entries are computed once, on the first
 * lookup, from a base table, a formula for the hue ramp and a short list of greys. Both directions
 * then read that one cached table, so an index and its nearest-colour answer agree.
 */
#include "host/db/color_palette.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

struct Rgb {
    int r, g, b;
};

// One entry of the hue ramp 10..249. A channel between the minimum and the maximum grows or
// falls in quarter steps of the 60-degree sector; values are truncated to integers, as the
// classic table has them.
Rgb RampColour(int index) {
    constexpr std::array<int, 5> kBrightness{255, 165, 127, 76, 38};
    // Index 43 has offset 33: hue 3, shade 3, so v is 165 and pastel. Sector 0 at step 3 gives hi
    // 165, lo 165*4/8 = 82 and rising 165*7/8 = 144: (165,144,82).
    const int offset = index - 10;
    const int hue = offset / 10;   // 0..23, 15 degrees each
    const int shade = offset % 10; // even: saturated, odd: half saturated
    const int v = kBrightness[shade / 2];
    const bool pastel = shade % 2 == 1;
    // channel(k) = v * (pastel ? (4 + k) / 8 : k / 4) for k = 0..4 quarter steps
    const auto level = [&](int k) { return pastel ? v * (4 + k) / 8 : v * k / 4; };
    const int sector = hue / 4;
    const int step = hue % 4;
    const int hi = level(4);
    const int lo = level(0);
    const int rising = level(step);
    const int falling = level(4 - step);
    switch (sector) {
    case 0:
        return {hi, rising, lo};
    case 1:
        return {falling, hi, lo};
    case 2:
        return {lo, hi, rising};
    case 3:
        return {lo, falling, hi};
    case 4:
        return {rising, lo, hi};
    // Sector 5: the last offset, 239, has hue 23, and 23 / 4 is 5.
    default:
        return {hi, lo, falling};
    }
}

Rgb ComputeColour(int index) {
    constexpr std::array<Rgb, 10> kBase{{{255, 255, 255},
                                         {255, 0, 0},
                                         {255, 255, 0},
                                         {0, 255, 0},
                                         {0, 255, 255},
                                         {0, 0, 255},
                                         {255, 0, 255},
                                         {255, 255, 255},
                                         {128, 128, 128},
                                         {192, 192, 192}}};
    constexpr std::array<int, 6> kGreys{51, 80, 105, 130, 190, 255};
    if (index < 10) {
        return kBase[index];
    }
    if (index >= 250) {
        const int g = kGreys[index - 250];
        return {g, g, g};
    }
    return RampColour(index);
}

const std::array<Rgb, 256>& Palette() {
    static const std::array<Rgb, 256> palette = [] {
        std::array<Rgb, 256> p{};
        for (int i = 0; i < 256; ++i) {
            p[i] = ComputeColour(i);
        }
        return p;
    }();
    return palette;
}

} // namespace

int AciToRgb(int index) {
    // 256 lies one past the table's end, so it must become 0 before the range check.
    if (index == kAciByLayer) {
        index = 0;
    }
    if (index < 0 || index > 255) {
        return -1;
    }
    const Rgb c = Palette()[index];
    return (c.r << 16) | (c.g << 8) | c.b;
}

int NearestAci(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    int best = 1;
    int bestDistance = -1;
    // Starting at 1 keeps ByBlock out of the answers. The strict comparison keeps the first of
    // equal entries: pure white answers 7, not 255, and pure red 1, not 10.
    for (int i = 1; i <= 255; ++i) {
        const Rgb c = Palette()[i];
        const int d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace host

DWORD acedGetRGB(int colorIndex) {
    const int rgb = host::AciToRgb(colorIndex);
    // No palette entry is black, so 0 cannot be mistaken for a real index's colour.
    if (rgb < 0) {
        return 0;
    }
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
