// Reading orders of boxes: rows and columns grown by a quarter overlap, in all eight orders.

#include "ranges/reading_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the reading order of boxes, each passed as two opposite corners in a pair of parallel
// point arrays. Small layouts have their expected order written out, mostly to pin down the
// quarter overlap rule, ties and odd input. Larger and random layouts are checked by consistency
// instead: Reading_Order_Of, which orders all boxes at once, must agree with asking
// Order_By_Reading_Direction for the first box, removing it and asking again. Both sides of that
// comparison are library code, so the written-out cases are what fix the rule itself.
struct Box {
    double x1, y1, x2, y2;
};

// The result lists indices into boxes in the order they are read, not the rank of each box.
AcArray<int> Order(const std::vector<Box>& boxes, int order) {
    AcGePoint3dArray first;
    AcGePoint3dArray second;
    for (const Box& box : boxes) {
        first.append(AcGePoint3d(box.x1, box.y1, 0));
        second.append(AcGePoint3d(box.x2, box.y2, 0));
    }
    return Reading_Order_Of(first, second, order);
}

std::vector<int> As_Vector(const AcArray<int>& list) {
    std::vector<int> result;
    for (int i = 0; i < list.length(); ++i)
        result.push_back(list[i]);
    return result;
}

// A 2 x 2 grid listed bottom-right, top-left, bottom-left, top-right.
const std::vector<Box> Grid = {
    {500, 0, 900, 300}, {0, 400, 400, 700}, {0, 0, 400, 300}, {500, 400, 900, 700}};
// These are positions in Grid and must change with it if its boxes are listed differently.
constexpr int Bottom_Right = 0, Top_Left = 1, Bottom_Left = 2, Top_Right = 3;

TEST(ReadingOrderTest, GridInAllEightOrders) {
    // Indexed by order minus 1. Orders 1 to 4 go row by row and 5 to 8 column by column; order 8,
    // for example, reads the right column downwards, then the left one.
    const std::vector<std::vector<int>> expected = {
        {Top_Left, Top_Right, Bottom_Left, Bottom_Right}, {Top_Right, Top_Left, Bottom_Right, Bottom_Left},
        {Bottom_Left, Bottom_Right, Top_Left, Top_Right}, {Bottom_Right, Bottom_Left, Top_Right, Top_Left},
        {Bottom_Left, Top_Left, Bottom_Right, Top_Right}, {Bottom_Right, Top_Right, Bottom_Left, Top_Left},
        {Top_Left, Bottom_Left, Top_Right, Bottom_Right}, {Top_Right, Bottom_Right, Top_Left, Bottom_Left},
    };
    for (int order = 1; order <= 8; ++order)
        EXPECT_EQ(As_Vector(Order(Grid, order)), expected[static_cast<std::size_t>(order - 1)]) << order;
}

TEST(ReadingOrderTest, AFrameShiftedDownByFortyPercentStaysInTheRow) {
    const std::vector<Box> boxes = {{500, -40, 900, 60}, {0, 0, 400, 100}};
    EXPECT_EQ(As_Vector(Order(boxes, 1)), (std::vector<int>{1, 0}));
}

TEST(ReadingOrderTest, AQuarterOverlapExactlyDoesNotJoinTheRow) {
    // The right frame reaches 25 of its 100 above the left frame's bottom edge: a row of its own.
    const std::vector<Box> boxes = {{500, -75, 900, 25}, {0, 0, 400, 100}};
    // Order 2 reads a row from the right, so a shared row would put box 0 first. Since 25 is not
    // more than a quarter of 100, the higher box 1 is a row by itself and comes first.
    EXPECT_EQ(As_Vector(Order(boxes, 2)), (std::vector<int>{1, 0}));
    // One unit higher, 26 of 100 lies above the edge. The row grows to take in both boxes, and the
    // right one is read first.
    const std::vector<Box> joined = {{500, -74, 900, 26}, {0, 0, 400, 100}};
    EXPECT_EQ(As_Vector(Order(joined, 2)), (std::vector<int>{0, 1}));
}

TEST(ReadingOrderTest, ATallFrameGoesWithTheRowItOverlaps) {
    // A tall frame on the left spanning two short rows on the right.
    const std::vector<Box> boxes = {{500, 0, 900, 90}, {0, 0, 400, 200}, {500, 110, 900, 200}};
    // The tall box shares a band with both others and is the leftmost, so it goes first. Once it
    // is out, the remaining two no longer overlap (110 to 200 and 0 to 90), and the upper one
    // follows.
    EXPECT_EQ(As_Vector(Order(boxes, 1)), (std::vector<int>{1, 2, 0}));
}

TEST(ReadingOrderTest, TiesAndEdgeCases) {
    const std::vector<Box> same_top = {{500, 0, 900, 100}, {0, 50, 400, 100}};
    EXPECT_EQ(As_Vector(Order(same_top, 1)), (std::vector<int>{1, 0}));
    const std::vector<Box> identical = {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}};
    // No selection can separate identical boxes, so they keep the order of the list.
    EXPECT_EQ(As_Vector(Order(identical, 1)), (std::vector<int>{0, 1, 2}));

    AcGePoint3dArray first;
    AcGePoint3dArray second;
    // Empty input gives 0 rather than -1, so a caller must check for boxes before using the result
    // as an index.
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 1), 0);
    first.append(AcGePoint3d(5, 5, 0));
    second.append(AcGePoint3d(5, 5, 0));
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 3), 0);
    first.append(AcGePoint3d(0, 0, 0));
    second.append(AcGePoint3d(1, 1, 0));
    // Orders outside 1 to 8 give index 0, and the full ordering below then leaves the list as it
    // was.
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 0), 0);
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 9), 0);
    EXPECT_EQ(As_Vector(Order(Grid, 9)), (std::vector<int>{0, 1, 2, 3}));
}

// The order read one box at a time: the first box of those left, taken out, and again.
std::vector<int> Read_Again_And_Again(const AcGePoint3dArray& first, const AcGePoint3dArray& second,
                                      int order) {
    // Works on copies, as boxes are removed while the caller's arrays are used again for the next
    // order.
    AcGePoint3dArray left_first = first, left_second = second;
    // Maps positions in the shrinking arrays back to original indices. If box 1 of four is taken
    // first, left becomes 0, 2, 3, and a next of 1 then means box 2.
    std::vector<int> left(static_cast<std::size_t>(first.length()));
    std::iota(left.begin(), left.end(), 0);
    std::vector<int> result;
    while (!left.empty()) {
        int next = Order_By_Reading_Direction(left_first, left_second, order);
        // An index out of range, such as the -1 for coordinates that do not compare, falls back to
        // the first box left. Each pass thus removes one box and the loop ends.
        if (next < 0 || next >= static_cast<int>(left.size()))
            next = 0;
        result.push_back(left[static_cast<std::size_t>(next)]);
        // The index list and both corner arrays must lose the same position together, or later
        // indices would name the wrong box.
        left.erase(left.begin() + next);
        left_first.removeAt(next);
        left_second.removeAt(next);
    }
    return result;
}

void Expect_Read_As_One_Box_At_A_Time(const std::vector<Box>& boxes, const std::string& label) {
    AcGePoint3dArray first;
    AcGePoint3dArray second;
    for (const Box& box : boxes) {
        first.append(AcGePoint3d(box.x1, box.y1, 0));
        second.append(AcGePoint3d(box.x2, box.y2, 0));
    }
    for (int order = 1; order <= 8; ++order)
        EXPECT_EQ(As_Vector(Reading_Order_Of(first, second, order)),
                  Read_Again_And_Again(first, second, order))
            << label << " order " << order;
}

TEST(ReadingOrderTest, TheFullOrderIsTheFirstBoxReadAgainAndAgain) {
    // Jittered grids with tall, wide and overlapping frames: the whole order at once equals
    // reading the first box of those left, taking it out and reading again.
    std::mt19937 rng(2026);
    // Sizes go up to 700 while columns are 500 apart, so wide boxes reach into the next column.
    // Heights, scaled by 0.6, run from 90 to 420 against a row step of 400.
    std::uniform_real_distribution<double> jitter(-60, 60), size(150, 700);
    for (int trial = 0; trial < 6; ++trial) {
        std::vector<Box> boxes;
        for (int i = 0; i < 90; ++i) {
            // Nine columns by ten rows: i = 10 lands in column 1 of row 1, near (500, 400).
            const double x = (i % 9) * 500 + jitter(rng), y = (i / 9) * 400 + jitter(rng);
            boxes.push_back({x, y, x + size(rng), y + size(rng) * 0.6});
        }
        Expect_Read_As_One_Box_At_A_Time(boxes, "jittered grid " + std::to_string(trial));
    }
}

TEST(ReadingOrderTest, LayoutsReadAsOneBoxAtATime) {
    // Several layouts sit right at the quarter rule. Each step of the staircase rises 74 of 100,
    // so neighbours share 26 and the band grows from the top box down to the lowest, making one
    // row of all five. In the exact quarter layout neighbours share 25 and stay apart. Others
    // cover corners given in any order, boxes without width or height, and coordinates around
    // 1e12, where a double still holds the sizes exactly.
    const std::vector<std::pair<std::string, std::vector<Box>>> layouts = {
        {"aligned grid with gaps",
         {{0, 0, 420, 297},
          {500, 0, 920, 297},
          {0, 377, 420, 674},
          {500, 377, 920, 674},
          {1000, 377, 1420, 674},
          {1000, 0, 1420, 297}}},
        {"touching frames", {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}, {10, 10, 20, 20}}},
        {"identical frames", {{0, 0, 10, 10}, {0, 0, 10, 10}, {5, 0, 15, 10}, {0, 0, 10, 10}}},
        {"same top, other bottoms", {{500, 0, 900, 100}, {0, 50, 400, 100}, {1000, 80, 1400, 100}}},
        {"same bottom, other tops", {{500, 0, 900, 100}, {0, 0, 400, 60}, {1000, 0, 1400, 20}}},
        {"rows not aligned",
         {{0, 0, 100, 100},
          {120, -30, 220, 70},
          {240, -55, 340, 45},
          {360, -80, 460, 20},
          {0, -200, 100, -100},
          {120, -240, 220, -140}}},
        {"a staircase",
         {{0, 0, 100, 100},
          {110, 74, 210, 174},
          {220, 148, 320, 248},
          {330, 222, 430, 322},
          {440, 296, 540, 396}}},
        {"a quarter exactly", {{500, -75, 900, 25}, {0, 0, 400, 100}, {1000, -150, 1400, -50}}},
        {"nested frames",
         {{0, 0, 1000, 700},
          {100, 100, 400, 400},
          {500, 100, 900, 400},
          {150, 150, 250, 250},
          {1100, 0, 2100, 700}}},
        {"overlapping frames",
         {{0, 0, 400, 300},
          {300, 100, 700, 400},
          {600, -50, 1000, 250},
          {200, 250, 600, 550},
          {900, 200, 1300, 500}}},
        {"a tall frame beside two rows",
         {{500, 0, 900, 90}, {0, 0, 400, 200}, {500, 110, 900, 200}, {1000, 0, 1400, 200}}},
        {"a wide frame under two columns", {{0, 0, 900, 100}, {0, 150, 400, 500}, {500, 150, 900, 500}}},
        {"corners given other ways",
         {{420, 297, 0, 0}, {500, 0, 920, 297}, {920, 674, 500, 377}, {0, 674, 420, 377}}},
        {"points and lines", {{5, 5, 5, 5}, {0, 0, 10, 0}, {3, 3, 3, 9}, {5, 5, 5, 5}}},
        {"negative and large coordinates",
         {{-1e12, -1e12, -1e12 + 420, -1e12 + 297},
          {1e12, 1e12, 1e12 + 420, 1e12 + 297},
          {-1e12, 1e12, -1e12 + 420, 1e12 + 297},
          {0, 0, 1, 1}}},
    };
    for (const auto& [label, boxes] : layouts)
        Expect_Read_As_One_Box_At_A_Time(boxes, label);
}

TEST(ReadingOrderTest, CrowdedLayoutsWithManyTiesReadAsOneBoxAtATime) {
    // Frames on a coarse lattice, so that edges coincide often, of mixed sizes: nested,
    // overlapping, touching and identical frames and rows of every alignment.
    std::mt19937 rng(1215);
    // An extent of 0 gives points and lines as well as boxes. All coordinates are whole multiples
    // of 50 or 40, so coinciding edges are exactly equal and really test the tie rules.
    std::uniform_int_distribution<int> corner(0, 12), extent(0, 6);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<Box> boxes;
        // Between 2 and 31 boxes; the last ten trials repeat the counts 2 to 11 with other boxes,
        // as the generator runs on.
        const int count = 2 + trial % 30;
        for (int i = 0; i < count; ++i) {
            const double x = corner(rng) * 50.0, y = corner(rng) * 40.0;
            boxes.push_back({x, y, x + extent(rng) * 50.0, y + extent(rng) * 40.0});
        }
        Expect_Read_As_One_Box_At_A_Time(boxes, "crowded " + std::to_string(trial));
    }
}

TEST(ReadingOrderTest, CoordinatesThatDoNotCompareGiveNoIndex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AcGePoint3dArray first;
    AcGePoint3dArray second;
    first.append(AcGePoint3d(nan, nan, 0));
    second.append(AcGePoint3d(nan, nan, 0));
    first.append(AcGePoint3d(nan, nan, 0));
    second.append(AcGePoint3d(nan, nan, 0));
    // Each comparison with NaN is false, so no box can count as lying inside a band and there is
    // no first box to name.
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 1), -1);
    // The full ordering still places every box once.
    EXPECT_EQ(Reading_Order_Of(first, second, 1).length(), 2);
    const double huge = std::numeric_limits<double>::infinity();
    // The first box is infinitely high, so a quarter of its height is infinite too and no overlap
    // can exceed it.
    const std::vector<Box> endless = {{0, -huge, 10, 10}, {20, 0, 30, 10}};
    // Only the count is checked: both boxes must be placed, whichever comes first.
    EXPECT_EQ(Order(endless, 1).length(), 2);
}

} // namespace
