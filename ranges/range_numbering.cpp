/*
 * Puts ranges in plotting order and writes the matching numbers on their markers. Sort type 9
 * sorts by selection order across all spaces; other types go through Order_By_Groups, which
 * applies the reading order within each owner space. Sort_And_Number works on the kept list alone,
 * while Sort_And_Number_All orders all ranges first and then rebuilds the kept list from them.
 */
#include "ranges/plot_range.h"
#include "ranges/reading_order.h"

#include <algorithm>

namespace {

constexpr int Selection_Order_Sort = 9;

// Orders the list group by group (a group is the ranges of one owner space, in the order their
// spaces first occur) in the reading order, numbering the markers from 1 as they are placed.
void Order_By_Groups(Range_List& list, int sort_type) {
    // The list is rebuilt from this copy. Each pass takes out at least working[0], so the loop
    // ends.
    Range_List working;
    working.Copy(list);
    list.RemoveAll();
    while (working.GetSize() > 0) {
        const AcDbObjectId space = working[0]->Owner_Space;
        Range_List group;
        INT_PTR kept = 0;
        for (INT_PTR i = 0; i < working.GetSize(); ++i) {
            if (working[i]->Owner_Space == space)
                group.Add(working[i]);
            else
                working[kept++] = working[i];
        }
        working.SetSize(kept);
        AcGePoint3dArray minima;
        AcGePoint3dArray maxima;
        minima.setPhysicalLength(static_cast<int>(group.GetSize()));
        maxima.setPhysicalLength(static_cast<int>(group.GetSize()));
        for (INT_PTR i = 0; i < group.GetSize(); ++i) {
            minima.append(AcGePoint3d(group[i]->Min_X, group[i]->Min_Y, 0.0));
            maxima.append(AcGePoint3d(group[i]->Max_X, group[i]->Max_Y, 0.0));
        }
        const AcArray<int> order = Reading_Order_Of(minima, maxima, sort_type);
        for (int i = 0; i < order.length(); ++i) {
            Plot_Drawing1* range = group[order[i]];
            list.Add(range);
            // The size of the whole list is the number, so a second group after three ranges
            // starts at 4; -1 leaves the display state alone.
            range->Set_Marker_State(static_cast<int>(list.GetSize()), -1);
        }
    }
}

void Number_In_Order(Range_List& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        list[i]->Set_Marker_State(static_cast<int>(i + 1), -1);
}

} // namespace

void Plot_Range_Set::Sort_And_Number(int sort_type) {
    if (sort_type == Selection_Order_Sort) {
        // Adjacent exchange keeps ranges of equal selection order in their order.
        for (INT_PTR pass = 0; pass < Kept_Ranges.GetSize(); ++pass) {
            bool swapped = false;
            // Each pass moves the greatest remaining order to the end, so the next can stop one
            // place earlier.
            for (INT_PTR i = 0; i + 1 < Kept_Ranges.GetSize() - pass; ++i) {
                if (Kept_Ranges[i]->Selection_Order > Kept_Ranges[i + 1]->Selection_Order) {
                    Plot_Drawing1* held = Kept_Ranges[i];
                    Kept_Ranges[i] = Kept_Ranges[i + 1];
                    Kept_Ranges[i + 1] = held;
                    swapped = true;
                }
            }
            if (!swapped)
                break;
        }
        Number_In_Order(Kept_Ranges);
        return;
    }
    Order_By_Groups(Kept_Ranges, sort_type);
}

void Plot_Range_Set::Sort_And_Number_All(int sort_type) {
    if (sort_type == Selection_Order_Sort) {
        Range_List all;
        all.Copy(All_Ranges);
        std::stable_sort(
            all.GetData(), all.GetData() + all.GetSize(),
            [](Plot_Drawing1* a, Plot_Drawing1* b) { return a->Selection_Order < b->Selection_Order; });
        All_Ranges.Copy(all);
        Number_In_Order(All_Ranges);
    } else {
        Order_By_Groups(All_Ranges, sort_type);
    }
    // Has to follow the sorting, because the kept list takes over the order of All_Ranges.
    Filter_Small_Ranges();
    // Filtered ranges used up numbers above: if the second of three is dropped, the kept markers 1
    // and 3 become 1 and 2.
    Number_In_Order(Kept_Ranges);
}
