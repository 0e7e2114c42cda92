// The first range in list order holding a segment, found through the grid as by trying every range.

#include "ranges/inner_box_grid.h"
#include "tests/ranges/ranges_test_host.h"

#include <limits>
#include <random>

namespace {

using InnerBoxGridTest = RangesTest;

// Compares Inner_Box_Grid with a plain search through the same list, which serves as the reference
// answer. Range builds heap-allocated ranges with only their outer corners set; the inner edges
// are read only after the grid has been constructed, and that order must be kept. Random segments
// then go to both searches, which must return the same pointer. The tests free the ranges
// themselves.
Plot_Drawing1* Range(double x1, double y1, double x2, double y2) {
    auto* range = new Plot_Drawing1;
    range->Min_X = x1;
    range->Min_Y = y1;
    range->Max_X = x2;
    range->Max_Y = y2;
    return range;
}

// All comparisons are strict, so a segment end lying on an inner edge is not held, and a NaN in
// the box or the segment makes them false. Testing the two ends is enough, because a box holding
// both holds everything between them.
Plot_Drawing1* First_By_Trying(Range_List& ranges, double x1, double y1, double x2, double y2) {
    for (INT_PTR i = 0; i < ranges.GetSize(); ++i) {
        const Plot_Drawing1& r = *ranges[i];
        if (x1 > r.Inner_Min_X && x1 < r.Inner_Max_X && y1 > r.Inner_Min_Y && y1 < r.Inner_Max_Y &&
            x2 > r.Inner_Min_X && x2 < r.Inner_Max_X && y2 > r.Inner_Min_Y && y2 < r.Inner_Max_Y)
            return ranges[i];
    }
    return nullptr;
}

// Sheets in a grid as drawings hold them, some overlapping their neighbours, a few spanning many,
// one empty and one not finite; segments anywhere, many on inner-box edges and cell-like steps.
TEST_F(InnerBoxGridTest, FindsWhatTryingEveryRangeFinds) {
    for (const int sheets : {1, 7, 400, 3000}) {
        // Seeding with the sheet count makes each run draw the same sequence, so a failure can be
        // repeated.
        std::mt19937 random(static_cast<unsigned>(sheets));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Range_List ranges;
        const int columns = static_cast<int>(std::ceil(std::sqrt(sheets)));
        for (int i = 0; i < sheets; ++i) {
            // Sheets are 900 wide at a pitch of 1000. One in five is shifted by 300 and then ends
            // 200 beyond the start of an unshifted right-hand neighbour.
            const double x = (i % columns) * 1000.0 + (unit(random) < 0.2 ? 300.0 : 0.0);
            const double y = (i / columns) * 700.0;
            ranges.Add(Range(x, y, x + 900.0, y + 600.0));
        }
        const double span = columns * 1000.0;
        // Gives 0, 0, 8 and 60 large ranges for the four sizes. They go in at random positions, so
        // they come before some sheets and after others, and list order decides the answer.
        for (int i = 0; i < sheets / 50; ++i)
            ranges.InsertAt(static_cast<INT_PTR>(unit(random) * static_cast<double>(ranges.GetSize())),
                            Range(0.0, 0.0, span * unit(random) + 1.0, span * unit(random) + 1.0));
        ranges.Add(Range(50.0, 50.0, 50.0, 500.0));
        ranges.Add(Range(0.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 10.0));
        const Inner_Box_Grid grid(ranges);
        std::vector<double> xs{-1.0, 0.0, span, span * 2.0, std::numeric_limits<double>::quiet_NaN()};
        std::vector<double> ys{-1.0, 0.0, span, std::numeric_limits<double>::infinity()};
        for (INT_PTR i = 0; i < ranges.GetSize(); ++i) {
            xs.push_back(ranges[i]->Inner_Min_X);
            xs.push_back(ranges[i]->Inner_Max_X);
            ys.push_back(ranges[i]->Inner_Min_Y);
            ys.push_back(ranges[i]->Inner_Max_Y);
        }
        // Three picks in ten land exactly on a listed edge, where strict comparison matters; the
        // rest spread from 5 percent below 0 to 5 percent beyond the span. The remainder keeps the
        // index valid should rounding bring the product up to the size.
        const auto pick = [&](const std::vector<double>& edges) {
            return unit(random) < 0.3
                       ? edges[static_cast<std::size_t>(unit(random) * edges.size()) % edges.size()]
                       : span * (unit(random) * 1.1 - 0.05);
        };
        for (int k = 0; k < 20000; ++k) {
            const double x1 = pick(xs), y1 = pick(ys);
            // Half of the segments reach at most 500 to the right, short enough to fit a 900 wide
            // sheet; with two free ends few would be held at all.
            const double x2 = unit(random) < 0.5 ? x1 + unit(random) * 500.0 : pick(xs);
            const double y2 = unit(random) < 0.5 ? y1 : pick(ys);
            ASSERT_EQ(grid.First_Holding(x1, y1, x2, y2), First_By_Trying(ranges, x1, y1, x2, y2))
                << sheets << " sheets, segment " << x1 << "," << y1 << " to " << x2 << "," << y2;
        }
        Delete_Array_Elements(ranges);
    }
}

TEST_F(InnerBoxGridTest, NoRangesOrOnlyEmptyOnesHoldNothing) {
    Range_List none;
    EXPECT_EQ(Inner_Box_Grid(none).First_Holding(1, 1, 2, 2), nullptr);
    Range_List empty;
    empty.Add(Range(0, 0, 0, 100));
    // The segment runs along the line the range has collapsed to, and no X can be both above and
    // below 0.
    EXPECT_EQ(Inner_Box_Grid(empty).First_Holding(0, 50, 0, 60), nullptr);
    Delete_Array_Elements(empty);
}

} // namespace
