#pragma once
// Sorting and searching candidate records, segments, points, numbers and strings. Every sort is
// stable and O(n log n): records with equal keys keep their order.
//
// Record lists are pointer arrays; the key of a record is read by a projection, such as a pointer
// to a data member (&Temp_Id::Area) or a function taking the record.

#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/ge/point_arrays.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace sorting_detail {

// The valid part lo..hi of a list of `size` items, as a half-open range; empty when lo >= hi.
inline bool Clamp_Range(INT_PTR size, INT_PTR& lo, INT_PTR& hi) {
    lo = std::max<INT_PTR>(lo, 0);
    hi = std::min<INT_PTR>(hi, size - 1);
    return lo < hi;
}

// Reorders items first..first+count of a list by the order (indexes relative to first).
template <class List> void Apply_Order(List& list, INT_PTR first, const std::vector<INT_PTR>& order) {
    using Item = std::decay_t<decltype(list[0])>;
    std::vector<Item> moved;
    moved.reserve(order.size());
    for (INT_PTR index : order)
        moved.push_back(list[first + index]);
    for (std::size_t i = 0; i < moved.size(); ++i)
        list[first + static_cast<INT_PTR>(i)] = moved[i];
}

// The stable order of count items starting at first by key, ascending or descending.
template <class Key>
std::vector<INT_PTR> Stable_Order(INT_PTR first, INT_PTR count, Key key, bool ascending) {
    std::vector<INT_PTR> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), INT_PTR{0});
    std::stable_sort(order.begin(), order.end(), [&](INT_PTR a, INT_PTR b) {
        return ascending ? key(first + a) < key(first + b) : key(first + b) < key(first + a);
    });
    return order;
}

inline double Point_Key(const AcGePoint2d& point, int flag) {
    return flag == 0 ? point.x : point.y;
}

inline double Point_Key(const AcGePoint3d& point, int flag) {
    return flag == 0 ? point.x : point.y;
}

} // namespace sorting_detail

// Records lo..hi by area, largest first.
template <class Record, class Area>
void Quick_Sort_By_Area(CTypedPtrArray<CObArray, Record*>& list, INT_PTR lo, INT_PTR hi, Area area) {
    if (!sorting_detail::Clamp_Range(list.GetSize(), lo, hi))
        return;
    // The areas are read once into the array sorted beside their records, rather than through a
    // record's pointer at every comparison.
    Record** data = list.GetData();
    std::vector<std::pair<double, Record*>> keyed;
    keyed.reserve(static_cast<std::size_t>(hi - lo + 1));
    for (INT_PTR i = lo; i <= hi; ++i)
        keyed.emplace_back(static_cast<double>(std::invoke(area, *data[i])), data[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        data[lo + static_cast<INT_PTR>(i)] = keyed[i].second;
}

// The whole list by area, largest first.
template <class Record, class Area> void Sort_By_Area(CTypedPtrArray<CObArray, Record*>& list, Area area) {
    Quick_Sort_By_Area(list, 0, list.GetSize() - 1, area);
}

// Where an area goes in records lo..hi sorted largest first: lo when it is at least the first
// area, hi + 1 when it is at most the last, otherwise the first place whose area is not larger.
template <class Record, class Area>
INT_PTR Area_Insert_Position(const CTypedPtrArray<CObArray, Record*>& list, double value, INT_PTR lo,
                             INT_PTR hi, Area area) {
    const auto at = [&](INT_PTR i) {
        const Record* record = list.GetAt(i);
        return record != nullptr ? static_cast<double>(std::invoke(area, *record)) : 0.0;
    };
    if (lo < 0 || hi >= list.GetSize() || lo > hi || value >= at(lo))
        return lo;
    if (value <= at(hi))
        return hi + 1;
    while (hi - lo > 1) {
        const INT_PTR mid = lo + (hi - lo) / 2;
        if (at(mid) > value)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// Segments lo..hi by start x (flag 0) or start y (flag 1), smallest first.
template <class Record, class Start_X, class Start_Y>
void Quick_Sort_Lines(CTypedPtrArray<CObArray, Record*>& list, INT_PTR lo, INT_PTR hi, int flag,
                      Start_X start_x, Start_Y start_y) {
    if (!sorting_detail::Clamp_Range(list.GetSize(), lo, hi))
        return;
    const auto key = [&](const Record* record) {
        return flag == 0 ? static_cast<double>(std::invoke(start_x, *record))
                         : static_cast<double>(std::invoke(start_y, *record));
    };
    Record** data = list.GetData();
    std::stable_sort(data + lo, data + hi + 1, [&](Record* a, Record* b) { return key(a) < key(b); });
}

// Binary search over `size` keys in order, key(i) giving the i-th: the index i with
// key(i - 1) < value <= key(i), the first index for a value at or below the first key, the last
// for one at or above the last; 0 for two keys or fewer.
template <class Key> INT_PTR Find_Sorted_Index(INT_PTR size, double value, Key key) {
    if (size <= 2)
        return 0;
    INT_PTR lo = 0;
    INT_PTR hi = size - 1;
    while (true) {
        if (lo + 1 >= hi)
            return lo;
        if (value <= key(lo))
            return lo;
        if (value >= key(hi))
            return hi;
        const INT_PTR mid = (lo + hi) / 2;
        if (key(mid - 1) < value && value <= key(mid))
            return mid;
        if (key(mid) < value)
            lo = mid;
        else
            hi = mid;
    }
}

// The same over segments sorted by a start coordinate.
template <class Record, class Start>
INT_PTR Find_Line_Index(const CTypedPtrArray<CObArray, Record*>& list, double value, Start start) {
    return Find_Sorted_Index(list.GetSize(), value, [&](INT_PTR i) {
        return static_cast<double>(std::invoke(start, *list.GetAt(i)));
    });
}

template <class Record, class Start_X>
INT_PTR Find_Line_Index_By_X(const CTypedPtrArray<CObArray, Record*>& list, double value, Start_X start_x) {
    return Find_Line_Index(list, value, start_x);
}

template <class Record, class Start_Y>
INT_PTR Find_Line_Index_By_Y(const CTypedPtrArray<CObArray, Record*>& list, double value, Start_Y start_y) {
    return Find_Line_Index(list, value, start_y);
}

// Points lo..hi by x (flag 0) or y (flag 1), smallest first; the second point list, and the
// pointer list when it is not empty, are reordered the same way.
void Quick_Sort_Points(AcGePoint2dArray& points, int lo, int hi, int flag, AcGePoint2dArray& second,
                       CObArray& pointers);
// The first index whose x (or y) is at least the value; 0 when there is none.
int Find_Point_Index_By_X(const AcGePoint2dArray& points, double value);
int Find_Point_Index_By_Y(const AcGePoint2dArray& points, double value);

void Bubble_Sort_Reals(bool ascending, AcGeDoubleArray& values);
// Sorts the integers, reordering the strings the same way; answers the number of integers.
int Bubble_Sort_Ints_With_Strings(bool ascending, AcArray<int>& values, CStringArray& strings);
void Bubble_Sort_Points2d(bool ascending, AcGePoint2dArray& points, int flag);
void Bubble_Sort_Points3d(bool ascending, AcGePoint3dArray& points, int flag);
// By case-sensitive comparison.
void Bubble_Sort_Strings(bool ascending, CStringArray& strings);
