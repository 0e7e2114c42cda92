// Row deletion of dialog 712: from the delete column, or from the database reactor when the user
// erased a sheet marker in the drawing. A deletion asked for while a batch plots waits until the
// run ends, since the driver walks the kept ranges meanwhile.
#include "shell/db_toolkit.h"
#include "ui/dlg_bplot1.h"
#include "ui/range_rows.h"

#include <algorithm>
#include <vector>

int Dlg_BPlot1::Row_Count() const {
    return static_cast<int>(Range_Set.Kept_Ranges.GetSize());
}

void Dlg_BPlot1::Delete_Rows(int row, bool erase, AcArray<int>& rows) {
    const std::vector<int> chosen = Rows_To_Delete(row, rows, Row_Count());
    if (chosen.empty())
        return;
    if (m_Run_Panel.Defer_Deletion(chosen, erase))
        return;
    UpdateData(TRUE);
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        Remove_Range_Row(m_List, Range_Set, *it, erase);
    Renumber_After_Deletion(chosen.front());
}

void Dlg_BPlot1::Renumber_After_Deletion(int first_row) {
    const int count = Row_Count();
    if (Sort_Changed_Order(Range_Set, Options.Sheet_Order) || count <= 1) {
        Fill_List(false);
    } else {
        Renumber_Range_Rows(m_List, Range_Set, first_row);
        Rename_All_Rows();
        Fit_Column(2);
        m_List.Invalidate();
        GetDlgItem(IDOK)->EnableWindow(count > 0 ? TRUE : FALSE);
    }
    g_Db_Toolkit.Regen_Display();
}
