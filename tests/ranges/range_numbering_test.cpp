// Sorting and numbering the kept ranges: the nine sort types on the grid fixture (range_grid.dxf,
// made by make_range_fixtures.py), groups by space, and renumbering after a deletion.

#include "ranges/frame_recognition.h"
#include "shell/bplot_config.h"
#include "tests/ranges/ranges_test_host.h"
#include "tests/ranges/ranges_ui_fake.h"

#include <cmath>
#include <utility>

namespace {

// Loads frames from a drawing, or builds them by hand, then sorts them and checks both the
// resulting order and the numbers stored in the markers. Find does the common setup: it queues the
// user's answers, runs the discovery and fills Kept_Ranges through the filter. The tests then call
// Sort_And_Number and read the result back as grid cells, range pointers or owner spaces. The
// sorts in a test work on one set, so each starts from the order the last one left.
class RangeNumberingTest : public RangesTest {
protected:
    void Find(Plot_Range_Set& set, const char* fixture, int choice) {
        Open_Fixture(fixture);
        // Must be queued before Find_Ranges, because the fake popup returns -1 when its queue is
        // empty.
        m_ui.Choices.push_back(choice);
        Answer("\n");
        // A failed ASSERT leaves only this helper, so callers check the number of ranges
        // themselves.
        ASSERT_TRUE(set.Find_Ranges());
        // The base fixture makes m_options the active plot settings. A test wanting another
        // percentage has to set it after Find, which overwrites it.
        m_options.Filter_Percent = 0;
        set.Filter_Small_Ranges();
    }
    Fake_Range_Ui m_ui;
};

using Cell = std::pair<int, int>;

// Row (0 at the top) and column of a grid frame.
Cell Cell_Of(const Plot_Drawing1& range) {
    // Rounding lets a frame sit up to almost 250 units off its 500 unit column: Min_X 510 gives
    // 1.02 and so column 1. Rows are told apart by thresholds, so Min_Y 400 is row 1.
    const int col = static_cast<int>(std::lround(range.Min_X / 500.0));
    const int row = range.Min_Y >= 800 ? 0 : range.Min_Y >= 288 ? 1 : 2;
    return {row, col};
}

// Gives -1 if the marker cannot be opened, which matches no expected number because numbering
// starts at 1.
int Marker_Number(const Plot_Drawing1& range) {
    AcDbObjectPointer<Temp_PlotRec> marker(range.Marker, AcDb::kForRead);
    return marker.openStatus() == Acad::eOk ? marker->Number() : -1;
}

// Besides collecting the cells it checks that the marker at index i carries i + 1, so each call
// also verifies the numbering.
std::vector<Cell> Kept_Cells(const Plot_Range_Set& set) {
    std::vector<Cell> cells;
    for (INT_PTR i = 0; i < set.Kept_Ranges.GetSize(); ++i) {
        cells.push_back(Cell_Of(*set.Kept_Ranges[i]));
        EXPECT_EQ(Marker_Number(*set.Kept_Ranges[i]), i + 1);
    }
    return cells;
}

TEST_F(RangeNumberingTest, GridInEveryReadingOrderAndSelectionOrder) {
    Plot_Range_Set set;
    Find(set, "range_grid.dxf", 0);
    ASSERT_EQ(set.Kept_Ranges.GetSize(), 9);
    // Indexed by sort type minus 1. Types 1 to 4 read along rows and 5 to 8 along columns; type 5,
    // for example, takes the left column from the bottom up, then the next column to the right.
    const std::vector<std::vector<Cell>> expected = {
        {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},
        {{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}, {2, 2}, {2, 1}, {2, 0}},
        {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}},
        {{2, 2}, {2, 1}, {2, 0}, {1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}},
        {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}, {2, 2}, {1, 2}, {0, 2}},
        {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
        {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}},
        // Selection order: the order the traversal met the frames in the drawing.
        {{1, 1}, {2, 2}, {0, 0}, {0, 2}, {2, 0}, {0, 1}, {2, 1}, {1, 0}, {1, 2}},
    };
    for (int type = 1; type <= 9; ++type) {
        set.Sort_And_Number(type);
        EXPECT_EQ(Kept_Cells(set), expected[static_cast<std::size_t>(type - 1)]) << "sort type " << type;
    }
    // Type 0 (and any unknown type) keeps the present order and numbers it.
    const std::vector<Cell> before = Kept_Cells(set);
    // The order to be kept is the selection order, left by type 9 as the last sort of the loop
    // above.
    for (int type : {0, 12, -3}) {
        set.Sort_And_Number(type);
        EXPECT_EQ(Kept_Cells(set), before);
    }
}

TEST_F(RangeNumberingTest, SelectionOrderKeepsEqualOrdersInPlace) {
    New_Drawing();
    Plot_Range_Set set;
    // Sorted, these read 2, 2, 5, 9, and the tie is between indices 1 and 3.
    const int orders[] = {5, 2, 9, 2};
    for (int i = 0; i < 4; ++i) {
        auto* range = new Plot_Drawing1;
        range->Source_Ids[0] = Add_Rectangle(i * 100, 0, i * 100 + 50, 50);
        range->Set_Extents(g_Db_Toolkit.Get_Layer(CString(L"Temp_PlotLayer")),
                           AcDbExtents(AcGePoint3d(i * 100, 0, 0), AcGePoint3d(i * 100 + 50, 50, 0)), 1.0);
        range->Selection_Order = orders[i];
        set.All_Ranges.Add(range);
    }
    set.Filter_Small_Ranges();
    // Pointers are taken before sorting, as Selection_Order cannot tell the two tied ranges apart.
    Plot_Drawing1* first_two = set.All_Ranges[1];
    Plot_Drawing1* second_two = set.All_Ranges[3];
    set.Sort_And_Number(9);
    EXPECT_EQ(set.Kept_Ranges[0], first_two);
    EXPECT_EQ(set.Kept_Ranges[1], second_two);
    EXPECT_EQ(set.Kept_Ranges[2]->Selection_Order, 5);
    EXPECT_EQ(Marker_Number(*set.Kept_Ranges[3]), 4);

    // A deleted row: the rest are numbered again without a gap.
    Plot_Drawing1* gone = set.Kept_Ranges[1];
    // Taken out of Kept_Ranges first, so that list no longer holds the pointer when Remove_Range
    // receives it.
    set.Kept_Ranges.RemoveAt(1);
    set.Remove_Range(gone);
    set.Sort_And_Number(9);
    ASSERT_EQ(set.Kept_Ranges.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i)
        EXPECT_EQ(Marker_Number(*set.Kept_Ranges[i]), i + 1);

    // A single range is number 1 whatever the type.
    while (set.Kept_Ranges.GetSize() > 1) {
        // Removing index 1 each time keeps the range at index 0 as the last one left.
        Plot_Drawing1* range = set.Kept_Ranges[1];
        set.Kept_Ranges.RemoveAt(1);
        set.Remove_Range(range);
    }
    for (int type = 0; type <= 9; ++type) {
        set.Sort_And_Number(type);
        EXPECT_EQ(Marker_Number(*set.Kept_Ranges[0]), 1);
    }
}

TEST_F(RangeNumberingTest, SpacesFollowEachOtherAndNumbersRunOn) {
    Plot_Range_Set set;
    Find(set, "range_frames.dxf", 2);
    const INT_PTR count = set.Kept_Ranges.GetSize();
    ASSERT_EQ(count, 13);
    for (int type : {0, 1, 4, 8}) {
        set.Sort_And_Number(type);
        std::vector<AcDbObjectId> spaces;
        for (INT_PTR i = 0; i < count; ++i) {
            // The index runs over all spaces, so numbering must not restart at 1 when the space
            // changes.
            EXPECT_EQ(Marker_Number(*set.Kept_Ranges[i]), i + 1);
            const AcDbObjectId space = set.Kept_Ranges[i]->Owner_Space;
            // Records a space only where it differs from the one before. If a space's ranges were
            // split, as in A, B, A, C, it would be listed twice and the count would be 4 instead
            // of 3.
            if (spaces.empty() || spaces.back() != space)
                spaces.push_back(space);
        }
        ASSERT_EQ(spaces.size(), 3u) << "each space's ranges stay together, type " << type;
        EXPECT_EQ(spaces[0], Db()->modelSpaceId());
    }
}

TEST_F(RangeNumberingTest, SortingAllRangesFiltersAndNumbersTheKeptOnes) {
    Plot_Range_Set set;
    Find(set, "range_grid.dxf", 0);
    // Set after Find, which put it to 0, so that the filtering inside Sort_And_Number_All is the
    // one that sees 100.
    m_options.Filter_Percent = 100;
    set.Sort_And_Number_All(1);
    ASSERT_EQ(set.Kept_Ranges.GetSize(), 9) << "equal frames all pass the filter";
    EXPECT_EQ(Cell_Of(*set.All_Ranges[0]), Cell(0, 0));
    EXPECT_EQ(Kept_Cells(set).back(), Cell(2, 2));
}

} // namespace
