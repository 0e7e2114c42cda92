// Sorting and searching: keys, directions, equal keys kept in order, and large inputs.

#include "shell/sorting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The tag is the element's starting index, which lets a test tell apart elements of equal area
// after a sort.
struct Candidate : CObject {
    Candidate(double a, int t) : area(a), tag(t) {}
    double area;
    int tag;
};

struct Segment : CObject {
    Segment(double x, double y) : start_x(x), start_y(y) {}
    double start_x;
    double start_y;
};

// The vector owns the objects and the list holds plain pointers to them, so sorting rearranges
// pointers alone. As each object has its own allocation, the pointers stay valid while the vector
// grows.
class Candidates {
public:
    explicit Candidates(const std::vector<double>& areas) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            m_owned.push_back(std::make_unique<Candidate>(areas[i], static_cast<int>(i)));
            list.Add(m_owned.back().get());
        }
    }
    std::vector<int> Tags() const {
        std::vector<int> tags;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            tags.push_back(list[i]->tag);
        return tags;
    }
    CTypedPtrArray<CObArray, Candidate*> list;

private:
    std::vector<std::unique_ptr<Candidate>> m_owned;
};

TEST(SortingTest, AreasSortLargestFirstKeepingEqualAreasInOrder) {
    // Each order lists starting indexes. For {2, 7, 2, 7, 2} the sevens stood at 1 and 3 and the
    // twos at 0, 2 and 4, so a stable descending sort gives {1, 3, 0, 2, 4}.
    const struct {
        std::vector<double> areas;
        std::vector<int> order;
    } cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{1, 3, 2}, {1, 2, 0}},
        {{2, 7, 2, 7, 2}, {1, 3, 0, 2, 4}},
        {{4, 4, 4, 4}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        Candidates candidates(c.areas);
        Sort_By_Area(candidates.list, &Candidate::area);
        EXPECT_EQ(candidates.Tags(), c.order);
    }
}

TEST(SortingTest, LargeInputsOfEqualOrAscendingAreasSortWithoutDeepRecursion) {
    constexpr int kCount = 200000;
    // Ascending areas are the exact reverse of the wanted order, and equal areas give a partition
    // nothing to split on. A quicksort that peels off one element per level would go 200000 calls
    // deep on such input.
    std::vector<double> ascending(kCount), equal(kCount, 1.5);
    for (int i = 0; i < kCount; ++i)
        ascending[i] = i;
    Candidates rising(ascending);
    Sort_By_Area(rising.list, &Candidate::area);
    Candidates same(equal);
    Sort_By_Area(same.list, &Candidate::area);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(rising.list[i]->tag, kCount - 1 - i);
        ASSERT_EQ(same.list[i]->tag, i);
    }
}

TEST(SortingTest, ARangeSortLeavesTheRestAlone) {
    Candidates candidates({1, 2, 3, 4, 5});
    // Both bounds are inclusive. Positions 1 to 3 hold the areas 2, 3, 4 and become 4, 3, 2, while
    // the ends keep tags 0 and 4.
    Quick_Sort_By_Area(candidates.list, 1, 3, &Candidate::area);
    EXPECT_EQ(candidates.Tags(), (std::vector<int>{0, 3, 2, 1, 4}));
    // An upper bound past the end is cut back to the last element. Positions 3 and 4 hold the
    // areas 2 and 5 here and swap, which gives the tags 4, 1.
    Quick_Sort_By_Area(candidates.list, 3, 99, &Candidate::area);
    EXPECT_EQ(candidates.Tags(), (std::vector<int>{0, 3, 2, 4, 1}));
}

TEST(SortingTest, InsertPositionsInADescendingList) {
    // 45 belongs between 50 and 40, so it gives 1. An area equal to an inner element gives that
    // element's own position (30 gives 2), but one equal to the last gives the position after it
    // (10 gives 5).
    Candidates candidates({50, 40, 30, 20, 10});
    const struct {
        double area;
        INT_PTR position;
    } cases[] = {{60, 0}, {50, 0}, {45, 1}, {30, 2}, {25, 3}, {10, 5}, {5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(Area_Insert_Position(candidates.list, c.area, 0, 4, &Candidate::area), c.position)
            << c.area;
}

TEST(SortingTest, SegmentsSortByStartAndAreFoundByBinarySearch) {
    std::vector<std::unique_ptr<Segment>> owned;
    CTypedPtrArray<CObArray, Segment*> list;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{20, 1}, {0, 3}, {10, 2}, {0, 0}}) {
        owned.push_back(std::make_unique<Segment>(x, y));
        list.Add(owned.back().get());
    }
    // Key 1 sorts by start y and key 0 by start x. Sorting by y first puts (0, 0) ahead of (0, 3),
    // and the sort by x has to keep that order.
    Quick_Sort_Lines(list, 0, list.GetSize() - 1, 1, &Segment::start_x, &Segment::start_y);
    EXPECT_EQ(list[0]->start_y, 0.0);
    EXPECT_EQ(list[3]->start_y, 3.0);
    Quick_Sort_Lines(list, 0, list.GetSize() - 1, 0, &Segment::start_x, &Segment::start_y);
    // Equal start x keep the order of the sort by y.
    EXPECT_EQ(list[0]->start_y, 0.0);
    EXPECT_EQ(list[1]->start_y, 3.0);
    // The start x values left are 0, 10, 20. Looking for 5 gives index 1, the first value not
    // below it; 25 lies past the end and gives the last index, 2.
    list.RemoveAt(0);
    EXPECT_EQ(Find_Line_Index_By_X(list, 5, &Segment::start_x), 1);
    EXPECT_EQ(Find_Line_Index_By_X(list, 25, &Segment::start_x), 2);
    EXPECT_EQ(Find_Line_Index_By_X(list, -5, &Segment::start_x), 0);
    list.RemoveAt(0);
    EXPECT_EQ(Find_Line_Index_By_Y(list, 25, &Segment::start_y), 0);
}

TEST(SortingTest, PointSortsCarryTheirCompanionLists) {
    AcGePoint2dArray points, second;
    for (double x : {3.0, 1.0, 2.0, 1.0}) {
        points.append(AcGePoint2d(x, -x));
        // Each companion holds ten times its point's x, so the pairs can be checked after the sort
        // whatever order the two equal points end in.
        second.append(AcGePoint2d(x * 10, 0));
    }
    // An empty companion list is allowed, although the points themselves number four.
    CObArray none;
    Quick_Sort_Points(points, 0, 3, 0, second, none);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(second[i].x, points[i].x * 10);
    EXPECT_EQ(points[0].x, 1.0);
    EXPECT_EQ(points[3].x, 3.0);
    // The sorted x values are 1, 1, 2, 3, so 1.5 gives index 2. For 9, past the last value, the
    // answer is 0, unlike Find_Line_Index_By_X, which gives its last index.
    EXPECT_EQ(Find_Point_Index_By_X(points, 1.5), 2);
    EXPECT_EQ(Find_Point_Index_By_X(points, 9), 0);
    EXPECT_EQ(Find_Point_Index_By_Y(points, -1.5), 0);
}

TEST(SortingTest, SmallListSortsInEitherDirection) {
    AcGeDoubleArray reals;
    for (double v : {1.0, 3.0, 2.0})
        reals.append(v);
    // The flag is true for ascending order, so false turns 1, 3, 2 into 3, 2, 1.
    Bubble_Sort_Reals(false, reals);
    EXPECT_EQ(reals[0], 3.0);
    EXPECT_EQ(reals[2], 1.0);

    AcArray<int> numbers;
    CStringArray names;
    for (int v : {3, 1, 2, 1}) {
        numbers.append(v);
        CString name;
        // Each name carries its number and starting index. After the sort n1-1 must come before
        // n1-3: the strings follow their numbers, and equal numbers keep their order.
        name.Format(L"n%d-%d", v, static_cast<int>(names.GetSize()));
        names.Add(name);
    }
    EXPECT_EQ(Bubble_Sort_Ints_With_Strings(true, numbers, names), 4);
    EXPECT_EQ(names[0].ToUtf8(), "n1-1");
    EXPECT_EQ(names[1].ToUtf8(), "n1-3");
    EXPECT_EQ(names[3].ToUtf8(), "n3-0");

    CStringArray words;
    for (const char* w : {"b", "B", "a"})
        words.Add(CString(w));
    // The comparison goes by character code, so capital "B" comes before both "a" and "b".
    Bubble_Sort_Strings(true, words);
    EXPECT_EQ(words[0].ToUtf8(), "B");
    EXPECT_EQ(words[2].ToUtf8(), "b");

    AcGePoint3dArray points3;
    points3.append(AcGePoint3d(0, 5, 0));
    points3.append(AcGePoint3d(1, 2, 0));
    // The last argument 1 makes y the key. By x, descending order would put the point with y = 2
    // first, so the result also shows which coordinate was used.
    Bubble_Sort_Points3d(false, points3, 1);
    EXPECT_EQ(points3[0].y, 5.0);
    Bubble_Sort_Points3d(true, points3, 1);
    EXPECT_EQ(points3[0].y, 2.0);
}

} // namespace
