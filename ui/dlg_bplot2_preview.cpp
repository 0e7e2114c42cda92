// Dialog 806: the plot preview of a row. The dialog hides while the host's preview shows the sheet
// as it would be plotted; stepping to the next or previous sheet in the preview previews that
// sheet next, each with its own document lock and plot settings, until the user leaves.

#include "ui/dlg_bplot2.h"

#include "host/gui/message_box.h"
#include "plot/plot_one_sheet.h"
#include "ranges/paper.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"
#include "ui/sheet_preview.h"

namespace {

constexpr int Frame_Type_Dialog = 2;
constexpr int Largest_Paper_Side = 5080;

} // namespace

void Dlg_BPlot2::Preview_Row(int row) {
    UpdateData(TRUE);
    for (int next = row; next >= 0;)
        next = Preview_One(next);
    g_Preview_Dialog_Kind = 0;
    g_Preview_Next_Row = -1;
    ShowWindow(SW_SHOW);
}

int Dlg_BPlot2::Preview_One(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return -1;
    const MyPaper* paper = Find_Paper_By_Name(Sheet_Set.Papers, sheet->Paper_Name);
    if (paper != nullptr &&
        (paper->Long_Side > Largest_Paper_Side || paper->Short_Side > Largest_Paper_Side)) {
        Show_Message(
            CString(
                L"纸张尺寸过大，已超过 5080 mm (即200英寸)。\n\n请检查是否打印比例有误。\n\n打印预览退出 !"),
            CString(L"Zenkor打印预览"), MB_OK | MB_ICONQUESTION);
        return -1;
    }
    {
        Current_Document_Lock lock;
        ShowWindow(SW_HIDE);
        Preview_Batch_Sheet({sheet->Space, sheet->Paper_Name, sheet->Portrait,
                             AcGePoint3d(sheet->Min_X, sheet->Min_Y, 0),
                             AcGePoint3d(sheet->Max_X, sheet->Max_Y, 0), sheet->Plot_Scale},
                            Options, m_Output.Style_Choice() - 1, Print_Signatures, Frame_Type_Dialog, row);
        sheet->Redraw_Marker();
    }
    if (g_Preview_Dialog_Kind == Frame_Type_Dialog && g_Preview_Next_Row >= 0 && g_Preview_Next_Row != row)
        return g_Preview_Next_Row;
    return -1;
}
