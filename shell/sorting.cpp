// Sorting and searching points, numbers and strings.

#include "shell/sorting.h"

namespace {

using sorting_detail::Apply_Order;
using sorting_detail::Point_Key;
using sorting_detail::Stable_Order;

template <class Points> void Sort_Points(bool ascending, Points& points, int flag) {
    // The order holds old indexes by new place: ascending keys 5, 2, 9 give 1, 0, 2.
    const auto order = Stable_Order(
        0, points.length(), [&](INT_PTR i) { return Point_Key(points[static_cast<int>(i)], flag); },
        ascending);
    Apply_Order(points, 0, order);
}

// Scans from the front, so the points need not be sorted. An answer of 0 can mean either that the
// first point qualifies or that none does.
int First_Index_At_Least(const AcGePoint2dArray& points, double value, int flag) {
    for (int i = 0; i < points.length(); ++i) {
        if (Point_Key(points[i], flag) >= value)
            return i;
    }
    return 0;
}

} // namespace

void Quick_Sort_Points(AcGePoint2dArray& points, int lo, int hi, int flag, AcGePoint2dArray& second,
                       CObArray& pointers) {
    INT_PTR first = lo;
    INT_PTR last = hi;
    // Trims the range to the list; fewer than two points left means nothing to reorder.
    if (!sorting_detail::Clamp_Range(points.length(), first, last))
        return;
    // The order is settled before anything moves, so the same one can be applied to all three
    // lists.
    const auto order = Stable_Order(
        first, last - first + 1, [&](INT_PTR i) { return Point_Key(points[static_cast<int>(i)], flag); },
        true);
    Apply_Order(points, first, order);
    // A companion list must reach index last to be reordered: with last 4 it needs at least 5
    // items, otherwise it is left alone.
    if (second.length() > last)
        Apply_Order(second, first, order);
    if (!pointers.IsEmpty() && pointers.GetSize() > last)
        Apply_Order(pointers, first, order);
}

int Find_Point_Index_By_X(const AcGePoint2dArray& points, double value) {
    return First_Index_At_Least(points, value, 0);
}

int Find_Point_Index_By_Y(const AcGePoint2dArray& points, double value) {
    return First_Index_At_Least(points, value, 1);
}

void Bubble_Sort_Reals(bool ascending, AcGeDoubleArray& values) {
    const auto order = Stable_Order(
        0, values.length(), [&](INT_PTR i) { return values[static_cast<int>(i)]; }, ascending);
    Apply_Order(values, 0, order);
}

int Bubble_Sort_Ints_With_Strings(bool ascending, AcArray<int>& values, CStringArray& strings) {
    const auto order = Stable_Order(
        0, values.length(), [&](INT_PTR i) { return values[static_cast<int>(i)]; }, ascending);
    Apply_Order(values, 0, order);
    // Strings past the number of integers stay where they are; with fewer strings than integers
    // none are moved.
    if (strings.GetSize() >= values.length())
        Apply_Order(strings, 0, order);
    return values.length();
}

void Bubble_Sort_Points2d(bool ascending, AcGePoint2dArray& points, int flag) {
    Sort_Points(ascending, points, flag);
}

void Bubble_Sort_Points3d(bool ascending, AcGePoint3dArray& points, int flag) {
    Sort_Points(ascending, points, flag);
}

void Bubble_Sort_Strings(bool ascending, CStringArray& strings) {
    std::vector<INT_PTR> order(static_cast<std::size_t>(strings.GetSize()));
    std::iota(order.begin(), order.end(), INT_PTR{0});
    // Descending swaps the operands instead of negating the result, so equal strings still compare
    // as not less and keep their order.
    std::stable_sort(order.begin(), order.end(), [&](INT_PTR a, INT_PTR b) {
        return ascending ? strings[a].Compare(strings[b]) < 0 : strings[b].Compare(strings[a]) < 0;
    });
    Apply_Order(strings, 0, order);
}
