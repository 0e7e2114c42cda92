// Row deletion of dialog 712: from the delete column, or from the database reactor when the user
// erased a sheet marker in the drawing. A deletion asked for while a batch plots waits until the
// run ends, since the driver walks the kept ranges meanwhile.
#include "ranges/marker_entities.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "ui/dlg_bplot1.h"

#include <algorithm>
#include <vector>

int Dlg_BPlot1::Row_Count() const {
    return static_cast<int>(Range_Set.Kept_Ranges.GetSize());
}

void Dlg_BPlot1::Delete_Rows(int row, bool erase, AcArray<int>& rows) {
    std::vector<int> chosen;
    if (rows.length() >= 2)
        for (int i = 0; i < rows.length(); ++i)
            chosen.push_back(rows[i]);
    else
        chosen.push_back(row);
    rows.setLogicalLength(0);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    std::erase_if(chosen, [count](int r) { return r < 0 || r >= count; });
    if (chosen.empty())
        return;
    if (m_Plot_Running) {
        for (const int r : chosen)
            m_Pending_Deletions.push_back({Range_Set.Kept_Ranges.GetAt(r), erase});
        return;
    }
    UpdateData(TRUE);
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        Remove_Row(*it, erase);
    Renumber_After_Deletion(chosen.front());
}

void Dlg_BPlot1::Remove_Row(int row, bool erase) {
    Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(row);
    m_List.DeleteItem(row);
    m_List.Shift_Red_Cells(row);
    Range_Set.Kept_Ranges.RemoveAt(row);
    if (erase && !range->Marker.isNull()) {
        Current_Document_Lock lock;
        Marker_Erase_Quiet quiet;
        Toolkit_Spaces_Entities::Erase_Entity_Unlocked(range->Marker);
        range->Marker = AcDbObjectId::kNull;
    }
    Range_Set.Remove_Range(range);
}

void Dlg_BPlot1::Renumber_After_Deletion(int first_row) {
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    std::vector<Plot_Drawing1*> before;
    for (int i = 0; i < count; ++i)
        before.push_back(Range_Set.Kept_Ranges.GetAt(i));
    Range_Set.Sort_And_Number(Options.Sheet_Order);
    bool reordered = false;
    for (int i = 0; i < count; ++i)
        reordered = reordered || before[static_cast<std::size_t>(i)] != Range_Set.Kept_Ranges.GetAt(i);
    if (reordered || count <= 1) {
        Fill_List(false);
    } else {
        Current_Document_Lock lock;
        for (int i = first_row; i < count; ++i) {
            Range_Set.Kept_Ranges.GetAt(i)->Set_Marker_State(i + 1, -1);
            CString number;
            number.Format(L"%4d", i + 1);
            m_List.SetItemText(i, 0, number);
        }
        Rename_All_Rows();
        Fit_Column(2);
        m_List.Invalidate();
        GetDlgItem(IDOK)->EnableWindow(count > 0 ? TRUE : FALSE);
    }
    g_Db_Toolkit.Regen_Display();
}

void Dlg_BPlot1::Apply_Pending_Deletions() {
    auto pending = std::move(m_Pending_Deletions);
    m_Pending_Deletions.clear();
    for (const auto& [range, erase] : pending) {
        AcArray<int> none;
        for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i)
            if (Range_Set.Kept_Ranges.GetAt(i) == range) {
                Delete_Rows(i, erase, none);
                break;
            }
    }
}
