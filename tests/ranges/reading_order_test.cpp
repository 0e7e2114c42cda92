// Reading orders of boxes: rows and columns grown by a quarter overlap, in all eight orders.

#include "ranges/reading_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct Box {
    double x1, y1, x2, y2;
};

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
constexpr int Bottom_Right = 0, Top_Left = 1, Bottom_Left = 2, Top_Right = 3;

TEST(ReadingOrderTest, GridInAllEightOrders) {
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
    EXPECT_EQ(As_Vector(Order(boxes, 2)), (std::vector<int>{1, 0}));
    const std::vector<Box> joined = {{500, -74, 900, 26}, {0, 0, 400, 100}};
    EXPECT_EQ(As_Vector(Order(joined, 2)), (std::vector<int>{0, 1}));
}

TEST(ReadingOrderTest, ATallFrameGoesWithTheRowItOverlaps) {
    // A tall frame on the left spanning two short rows on the right.
    const std::vector<Box> boxes = {{500, 0, 900, 90}, {0, 0, 400, 200}, {500, 110, 900, 200}};
    EXPECT_EQ(As_Vector(Order(boxes, 1)), (std::vector<int>{1, 2, 0}));
}

TEST(ReadingOrderTest, TiesAndEdgeCases) {
    const std::vector<Box> same_top = {{500, 0, 900, 100}, {0, 50, 400, 100}};
    EXPECT_EQ(As_Vector(Order(same_top, 1)), (std::vector<int>{1, 0}));
    const std::vector<Box> identical = {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}};
    EXPECT_EQ(As_Vector(Order(identical, 1)), (std::vector<int>{0, 1, 2}));

    AcGePoint3dArray first;
    AcGePoint3dArray second;
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 1), 0);
    first.append(AcGePoint3d(5, 5, 0));
    second.append(AcGePoint3d(5, 5, 0));
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 3), 0);
    first.append(AcGePoint3d(0, 0, 0));
    second.append(AcGePoint3d(1, 1, 0));
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 0), 0);
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 9), 0);
    EXPECT_EQ(As_Vector(Order(Grid, 9)), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ReadingOrderTest, TheFullOrderIsTheFirstBoxReadAgainAndAgain) {
    // Jittered grids with tall, wide and overlapping frames: the whole order at once equals
    // reading the first box of those left, taking it out and reading again.
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> jitter(-60, 60), size(150, 700);
    for (int trial = 0; trial < 6; ++trial) {
        AcGePoint3dArray first;
        AcGePoint3dArray second;
        for (int i = 0; i < 90; ++i) {
            const double x = (i % 9) * 500 + jitter(rng), y = (i / 9) * 400 + jitter(rng);
            first.append(AcGePoint3d(x, y, 0));
            second.append(AcGePoint3d(x + size(rng), y + size(rng) * 0.6, 0));
        }
        for (int order = 1; order <= 8; ++order) {
            AcGePoint3dArray left_first = first, left_second = second;
            std::vector<int> left(static_cast<std::size_t>(first.length()));
            std::iota(left.begin(), left.end(), 0);
            std::vector<int> expected;
            while (!left.empty()) {
                int next = Order_By_Reading_Direction(left_first, left_second, order);
                if (next < 0 || next >= static_cast<int>(left.size()))
                    next = 0;
                expected.push_back(left[static_cast<std::size_t>(next)]);
                left.erase(left.begin() + next);
                left_first.removeAt(next);
                left_second.removeAt(next);
            }
            EXPECT_EQ(As_Vector(Reading_Order_Of(first, second, order)), expected) << trial << " " << order;
        }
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
    EXPECT_EQ(Order_By_Reading_Direction(first, second, 1), -1);
    // The full ordering still places every box once.
    EXPECT_EQ(Reading_Order_Of(first, second, 1).length(), 2);
    const double huge = std::numeric_limits<double>::infinity();
    const std::vector<Box> endless = {{0, -huge, 10, 10}, {20, 0, 30, 10}};
    EXPECT_EQ(Order(endless, 1).length(), 2);
}

} // namespace
