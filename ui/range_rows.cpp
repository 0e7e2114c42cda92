/*
 * Keeps the list's rows and the set's kept ranges in step, with row i standing for kept range i.
 * Removing a row moves the later ones up, so several rows must be removed from the highest down
 * and the rest renumbered afterwards.
 */
#include "ui/range_rows.h"

#include "ranges/marker_entities.h"
#include "ranges/plot_range.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "ui/list_ctrl_rudav_uriz.h"

#include <algorithm>

// Fewer than two selected rows means `row` alone counts. With rows 5, 3, 5, 9 and a count of 8 the
// result is 3, 5; `rows` is emptied either way.
std::vector<int> Rows_To_Delete(int row, AcArray<int>& rows, int count) {
    std::vector<int> chosen;
    if (rows.length() >= 2)
        for (int i = 0; i < rows.length(); ++i)
            chosen.push_back(rows[i]);
    else
        chosen.push_back(row);
    rows.setLogicalLength(0);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::erase_if(chosen, [count](int r) { return r < 0 || r >= count; });
    return chosen;
}

void Remove_Range_Row(ListCtrl_RudavUriz& list, Plot_Range_Set& set, int row, bool erase) {
    // Fetched before any removal, because afterwards the index points at the next range.
    Plot_Drawing1* range = set.Kept_Ranges.GetAt(row);
    list.DeleteItem(row);
    list.Shift_Red_Cells(row);
    set.Kept_Ranges.RemoveAt(row);
    if (erase && !range->Marker.isNull()) {
        Current_Document_Lock lock;
        Marker_Erase_Quiet quiet;
        Toolkit_Spaces_Entities::Erase_Entity_Unlocked(range->Marker);
        range->Marker = AcDbObjectId::kNull;
    }
    // Comes last, as the marker is still read through `range` above.
    set.Remove_Range(range);
}

bool Sort_Changed_Order(Plot_Range_Set& set, int sort_type) {
    std::vector<Plot_Drawing1*> before;
    for (int i = 0; i < set.Kept_Ranges.GetSize(); ++i)
        before.push_back(set.Kept_Ranges.GetAt(i));
    set.Sort_And_Number(sort_type);
    // Compares the pointers position by position, so renumbering alone doesn't count as a change.
    for (int i = 0; i < set.Kept_Ranges.GetSize(); ++i)
        if (before[static_cast<std::size_t>(i)] != set.Kept_Ranges.GetAt(i))
            return true;
    return false;
}

void Renumber_Range_Rows(ListCtrl_RudavUriz& list, Plot_Range_Set& set, int first) {
    Current_Document_Lock lock;
    // A negative `first` starts at row 0, which gets number 1.
    for (int i = std::max(first, 0); i < set.Kept_Ranges.GetSize(); ++i) {
        set.Kept_Ranges.GetAt(i)->Set_Marker_State(i + 1, -1);
        CString number;
        number.Format(L"%4d", i + 1);
        list.SetItemText(i, 0, number);
    }
}
