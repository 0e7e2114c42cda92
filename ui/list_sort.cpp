/*
 * Orders the rows of a report list by the texts of one column, swapping whole rows in place.
 * Sort_List_By_Column hands Exchange_Sort a comparison and a swap that both read the list afresh,
 * so each comparison sees the rows as the previous swaps left them.
 */
#include "ui/list_sort.h"

#include "host/gui/list_ctrl.h"

#include <cwchar>

namespace {

bool Read_Number(const CString& text, double& value) {
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    if (text.IsEmpty())
        return false;
    value = std::wcstod(start, &end);
    // The whole text must be consumed: "12" is a number, while "12a" and "12 " are texts.
    return end != start && *end == L'\0';
}

int Column_Count(const CListCtrl& list) {
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    int count = 0;
    while (list.GetColumn(count, &column))
        ++count;
    return count;
}

} // namespace

int Compare_Cell_Texts(const CString& a, const CString& b) {
    double x = 0, y = 0;
    // One unreadable side makes both compare as texts: "9" comes before "10", but "10a" before
    // "9".
    if (Read_Number(a, x) && Read_Number(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const int order = a.Compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void Exchange_List_Rows(CListCtrl& list, int a, int b) {
    const int columns = Column_Count(list);
    for (int column = 0; column < columns; ++column) {
        const CString first = list.GetItemText(a, column);
        list.SetItemText(a, column, list.GetItemText(b, column));
        list.SetItemText(b, column, first);
    }
    const DWORD_PTR data = list.GetItemData(a);
    list.SetItemData(a, list.GetItemData(b));
    list.SetItemData(b, data);
    // Selection and focus move with their row, so the same entries stay selected after sorting.
    constexpr UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    const UINT state = list.GetItemState(a, mask);
    list.SetItemState(a, list.GetItemState(b, mask), mask);
    list.SetItemState(b, state, mask);
}

void Sort_List_By_Column(CListCtrl& list, int column, bool ascending) {
    Exchange_Sort(
        list.GetItemCount(), ascending,
        [&](int a, int b) {
            return Compare_Cell_Texts(list.GetItemText(a, column), list.GetItemText(b, column)) < 0;
        },
        [&](int a, int b) { Exchange_List_Rows(list, a, b); });
}
