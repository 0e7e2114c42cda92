/*
 * Checks an array template through its public calls: edits that keep order, capacity growth,
 * searching, resizing and the refusal of bad indexes. Items copies the contents into a
 * std::vector, so one comparison covers both the values and their order. The tests share no state,
 * as each builds its own array.
 */
#include "host/base/acarray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Items(const AcArray<int>& a) {
    return std::vector<int>(a.begin(), a.end());
}

TEST(AcArray, AppendInsertAndRemoveKeepOrder) {
    AcArray<int> a;
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.append(10), 0);
    EXPECT_EQ(a.append(20), 1);
    // The calls run left to right, so each index counts what is already there: 30 goes to 3, the
    // end of {5, 10, 20}, and then 15 goes to 2.
    a.insertAt(0, 5).insertAt(3, 30).insertAt(2, 15);
    EXPECT_EQ(Items(a), (std::vector<int>{5, 10, 15, 20, 30}));
    EXPECT_EQ(a.first(), 5);
    EXPECT_EQ(a.last(), 30);
    a.removeAt(2).removeFirst().removeLast();
    EXPECT_EQ(Items(a), (std::vector<int>{10, 20}));
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a.logicalLength(), 2);
    a.removeAll();
    EXPECT_TRUE(a.isEmpty());
}

TEST(AcArray, GrowsByItsGrowLength) {
    AcArray<int> a;
    EXPECT_EQ(a.growLength(), 8);
    a.append(1);
    EXPECT_EQ(a.physicalLength(), 8);
    for (int i = 0; i < 8; ++i)
        a.append(i);
    EXPECT_GE(a.physicalLength(), 16);
    // A capacity below the length cuts the array: nine elements become three.
    a.setPhysicalLength(3);
    EXPECT_EQ(a.length(), 3);
}

TEST(AcArray, FindAndContains) {
    AcArray<double> a;
    for (double v : {1.0, 2.5, 1.0})
        a.append(v);
    int at = -1;
    EXPECT_TRUE(a.find(1.0, at));
    EXPECT_EQ(at, 0);
    // The third argument is where the search starts, so the 1.0 at index 0 is passed over.
    EXPECT_TRUE(a.find(1.0, at, 1));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(a.find(7.0, at));
    EXPECT_EQ(a.find(2.5), 1);
    EXPECT_EQ(a.find(7.0), -1);
    EXPECT_TRUE(a.contains(2.5));
    EXPECT_FALSE(a.contains(2.5, 2));
    EXPECT_TRUE(a.remove(1.0, 1));
    EXPECT_EQ(a.length(), 2);
}

TEST(AcArray, LogicalLengthReverseAndAppendArray) {
    AcArray<int> a;
    a.setLogicalLength(3);
    EXPECT_EQ(Items(a), (std::vector<int>{0, 0, 0}));
    a[1] = 7;
    a.setAt(2, 9);
    a.reverse();
    EXPECT_EQ(Items(a), (std::vector<int>{9, 7, 0}));
    // Source and target are the same array, so the count to copy must be fixed before the length
    // changes.
    a.append(a);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 7, 0, 9, 7, 0}));
    a.setLogicalLength(2);
    EXPECT_EQ(Items(a), (std::vector<int>{9, 7}));
    a.insertAt(1, a[0]); // an element of the array itself
    EXPECT_EQ(Items(a), (std::vector<int>{9, 9, 7}));
    EXPECT_EQ(a.asArrayPtr()[2], 7);
    int sum = 0;
    for (int v : a)
        sum += v;
    EXPECT_EQ(sum, 25);
}

TEST(AcArray, AppendingItsOwnElementWhenFullCopiesItFirst) {
    AcArray<std::string> a(0, 1);
    // Text this long lives on the heap, not inside the string object, so a stale reference would
    // read freed memory.
    a.append(std::string(64, 'x'));
    for (int i = 0; i < 6; ++i)
        a.append(a[0]); // the array grows while the value lives in it
    for (const std::string& item : a)
        EXPECT_EQ(item, std::string(64, 'x'));
}

TEST(AcArray, OutOfRangeIsRefused) {
    AcArray<int> a;
    a.append(1);
    EXPECT_DEBUG_DEATH(a.removeAt(5), "out of range");
    EXPECT_DEBUG_DEATH(a.at(-1) = 4, "out of range");
    EXPECT_DEBUG_DEATH(a.insertAt(9, 2), "");
#ifdef NDEBUG
    // With NDEBUG the statements above run instead of dying: the removal changed nothing, 2 went
    // to the end, and a[3] reads 0, not the 4 written through at(-1).
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2}));
#endif
}

} // namespace
