// The whole reading order of hundreds to thousands of boxes equals the order read by the plain
// rule: the first box of those left, found by up to ten band selections over every box left, taken
// out, and again. Layouts of many kinds: rows, columns, one long row, overlapping chains, nested
// frames, frames on a coarse lattice with many equal edges, a crowd where every box overlaps.

#include "ranges/reading_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Box {
    double x1, y1, x2, y2;
};

enum Selection { Top_Row, Bottom_Row, Right_Column, Left_Column };

std::pair<double, double> Extent(const Box& box, Selection selection) {
    if (selection == Top_Row || selection == Bottom_Row)
        return {std::min(box.y1, box.y2), std::max(box.y1, box.y2)};
    return {std::min(box.x1, box.x2), std::max(box.x1, box.x2)};
}

bool Seeks_High(Selection selection) {
    return selection == Top_Row || selection == Right_Column;
}

// The candidate with the greatest high edge (top row, right column) or the least low edge; the
// first on a tie.
int Extreme(const std::vector<Box>& boxes, const std::vector<int>& items, Selection selection) {
    int best = items.front();
    for (const int item : items) {
        const auto [low, high] = Extent(boxes[static_cast<std::size_t>(item)], selection);
        const auto [best_low, best_high] = Extent(boxes[static_cast<std::size_t>(best)], selection);
        if (Seeks_High(selection) ? high > best_high : low < best_low)
            best = item;
    }
    return best;
}

// One selection step: the band from the extreme box, grown pass after pass by every box lying more
// than a quarter inside it, keeps the boxes lying wholly inside it, in their order.
std::vector<int> Band(const std::vector<Box>& boxes, const std::vector<int>& items, Selection selection) {
    auto [band_low, band_high] =
        Extent(boxes[static_cast<std::size_t>(Extreme(boxes, items, selection))], selection);
    for (bool changed = true; changed;) {
        changed = false;
        for (const int item : items) {
            const auto [low, high] = Extent(boxes[static_cast<std::size_t>(item)], selection);
            if (Seeks_High(selection) && low < band_low && high - band_low > 0.25 * (high - low)) {
                band_low = low;
                changed = true;
            }
            if (!Seeks_High(selection) && high > band_high && band_high - low > 0.25 * (high - low)) {
                band_high = high;
                changed = true;
            }
        }
    }
    std::vector<int> kept;
    for (const int item : items) {
        const auto [low, high] = Extent(boxes[static_cast<std::size_t>(item)], selection);
        if (band_low <= low && high <= band_high)
            kept.push_back(item);
    }
    return kept;
}

constexpr Selection Primary[] = {Top_Row,     Top_Row,      Bottom_Row,  Bottom_Row,
                                 Left_Column, Right_Column, Left_Column, Right_Column};
constexpr Selection Secondary[] = {Left_Column, Right_Column, Left_Column, Right_Column,
                                   Bottom_Row,  Bottom_Row,   Top_Row,     Top_Row};

int First_Read(const std::vector<Box>& boxes, std::vector<int> items, int order) {
    for (int step = 1; step <= 10; ++step) {
        items = Band(boxes, items, step % 2 == 1 ? Primary[order - 1] : Secondary[order - 1]);
        if (items.size() == 1)
            return items.front();
    }
    return Extreme(boxes, items, Secondary[order - 1]);
}

std::vector<int> Plain_Reading_Order(const std::vector<Box>& boxes, int order) {
    std::vector<int> left(boxes.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<int> result;
    while (!left.empty()) {
        const int first = First_Read(boxes, left, order);
        result.push_back(first);
        left.erase(std::find(left.begin(), left.end(), first));
    }
    return result;
}

std::vector<int> Reading_Order(const std::vector<Box>& boxes, int order) {
    AcGePoint3dArray first;
    AcGePoint3dArray second;
    for (const Box& box : boxes) {
        first.append(AcGePoint3d(box.x1, box.y1, 0));
        second.append(AcGePoint3d(box.x2, box.y2, 0));
    }
    const AcArray<int> found = Reading_Order_Of(first, second, order);
    std::vector<int> result;
    for (int i = 0; i < found.length(); ++i)
        result.push_back(found[i]);
    return result;
}

using Layout = std::function<std::vector<Box>(std::mt19937&, int)>;

// Sheets in rows, each a little higher or lower, wider or taller than the next; listed shuffled.
std::vector<Box> Rows(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> jitter(-70, 70), width(300, 600), height(200, 400);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 40) * 650 + jitter(rng), y = -(i / 40) * 450.0 + jitter(rng);
        boxes.push_back({x, y, x + width(rng), y + height(rng)});
    }
    std::shuffle(boxes.begin(), boxes.end(), rng);
    return boxes;
}

std::vector<Box> Columns(std::mt19937& rng, int count) {
    std::vector<Box> boxes = Rows(rng, count);
    for (Box& box : boxes)
        box = {box.y2, box.x1, box.y1, box.x2};
    return boxes;
}

// One long row of sheets of many heights, standing higher and lower.
std::vector<Box> Long_Row(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> shift(-150, 150), height(200, 600);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const double y = shift(rng);
        boxes.push_back({i * 500.0, y, i * 500.0 + 420, y + height(rng)});
    }
    std::shuffle(boxes.begin(), boxes.end(), rng);
    return boxes;
}

// Chains of boxes each overlapping the last across both axes by more or less than a quarter.
std::vector<Box> Overlapping_Chains(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> step(0.1, 0.9), size(50, 200), start(0, 3000);
    std::vector<Box> boxes;
    double x = 0, y = 0, w = 100, h = 100;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            x = start(rng);
            y = start(rng);
        }
        const double nw = size(rng), nh = size(rng);
        x += w * step(rng) * (i % 7 == 0 ? -1 : 1);
        y += h * step(rng) * (i % 5 == 0 ? 1 : -1);
        w = nw;
        h = nh;
        boxes.push_back({x, y, x + w, y + h});
    }
    std::shuffle(boxes.begin(), boxes.end(), rng);
    return boxes;
}

// Frames holding smaller frames holding smaller ones again, beside each other.
std::vector<Box> Nested(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Box> boxes;
    for (int i = 0; boxes.size() < static_cast<std::size_t>(count); ++i) {
        Box outer{(i % 10) * 1200.0, -(i / 10) * 900.0, (i % 10) * 1200.0 + 1000, -(i / 10) * 900.0 + 700};
        boxes.push_back(outer);
        for (int depth = 0; depth < 4 && boxes.size() < static_cast<std::size_t>(count); ++depth) {
            const double w = outer.x2 - outer.x1, h = outer.y2 - outer.y1;
            for (int inner = 0; inner < 2 && boxes.size() < static_cast<std::size_t>(count); ++inner) {
                const double x = outer.x1 + w * (inner * 0.5 + 0.05 * unit(rng));
                const double y = outer.y1 + h * 0.1 * unit(rng);
                boxes.push_back({x, y, x + w * 0.4, y + h * (0.5 + 0.3 * unit(rng))});
            }
            outer = boxes.back();
        }
    }
    std::shuffle(boxes.begin(), boxes.end(), rng);
    return boxes;
}

// Frames on a coarse lattice: many equal edges, identical, touching and zero-size frames.
std::vector<Box> Equal_Edges(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int> corner(0, 30), extent(0, 5);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = corner(rng) * 100.0, y = corner(rng) * 80.0;
        boxes.push_back({x + extent(rng) * 100.0, y, x, y + extent(rng) * 80.0});
    }
    return boxes;
}

// Frames strewn over one area, so that all of them overlap into one band each way.
std::vector<Box> Crowd(std::mt19937& rng, int count) {
    std::uniform_real_distribution<double> place(0, 5000), size(20, 900);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = place(rng), y = place(rng);
        boxes.push_back({x, y, x + size(rng), y + size(rng)});
    }
    return boxes;
}

struct Case {
    std::string name;
    Layout layout;
    unsigned seed;
    int count;
};

TEST(ReadingOrderEquivalenceTest, LargeLayoutsReadAsThePlainRuleReadsThem) {
    const std::vector<Case> cases = {
        {"rows", Rows, 1, 2000},
        {"rows", Rows, 2, 600},
        {"columns", Columns, 3, 2000},
        {"long row", Long_Row, 4, 1500},
        {"long row", Long_Row, 5, 300},
        {"overlapping chains", Overlapping_Chains, 6, 600},
        {"overlapping chains", Overlapping_Chains, 7, 250},
        {"nested", Nested, 8, 900},
        {"nested", Nested, 9, 200},
        {"equal edges", Equal_Edges, 10, 800},
        {"equal edges", Equal_Edges, 11, 200},
        {"crowd", Crowd, 12, 700},
        {"crowd", Crowd, 13, 200},
    };
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        const std::vector<Box> boxes = c.layout(rng, c.count);
        for (int order = 1; order <= 8; ++order)
            EXPECT_EQ(Reading_Order(boxes, order), Plain_Reading_Order(boxes, order))
                << c.name << ", seed " << c.seed << ", " << c.count << " boxes, order " << order;
    }
}

} // namespace
