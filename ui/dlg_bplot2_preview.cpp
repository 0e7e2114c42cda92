// Dialog 806: the plot preview of a row. The dialog hides while the host's preview shows the sheet
// as it would be plotted; stepping to the next or previous sheet in the preview previews that
// sheet next, each with its own document lock and plot settings, until the user leaves.

#include "ui/dlg_bplot2.h"

#include "host/ed/profile.h"
#include "host/gui/message_box.h"
#include "plot/plot_one_sheet.h"
#include "plot/plot_settings_context.h"
#include "ranges/paper.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"

namespace {

constexpr int Frame_Type_Dialog = 2;
constexpr int Dwf = 1;
constexpr int Png = 3;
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
    const int format = Options.Output_Format;
    const bool background = format >= Dwf && format <= Png;
    {
        Current_Document_Lock lock;
        if (!sheet->Space.isNull())
            Toolkit_Spaces_Entities::Activate_Block_Layout(sheet->Space);
        Plot_Settings_Context context;
        context.Set_Device(Pc3_File_Name(format));
        context.Set_Media(sheet->Paper_Name, sheet->Portrait);
        context.Set_Style_By_Index(m_Output.Style_Choice() - 1);
        context.Set_Window(AcGePoint3d(sheet->Min_X, sheet->Min_Y, 0),
                           AcGePoint3d(sheet->Max_X, sheet->Max_Y, 0), sheet->Plot_Scale);
        context.Reset_Rotation();
        ShowWindow(SW_HIDE);
        g_Show_Signatures = Print_Signatures;
        g_Plot_Running = 1;
        wchar_t saved[100] = {};
        const bool saved_read = background && acedGetEnv(L"Plot preview background", saved, 100) == RTNORM;
        if (background) {
            CString colour;
            colour.Format(L"%d", Options.Background_Red + 256 * Options.Background_Green +
                                     65536 * Options.Background_Blue);
            acedSetEnv(L"Plot preview background", colour.GetString());
        }
        context.Preview(Frame_Type_Dialog, row);
        if (saved_read)
            acedSetEnv(L"Plot preview background", saved);
        g_Show_Signatures = 1;
        g_Plot_Running = 0;
        sheet->Redraw_Marker();
    }
    if (g_Preview_Dialog_Kind == Frame_Type_Dialog && g_Preview_Next_Row >= 0 && g_Preview_Next_Row != row)
        return g_Preview_Next_Row;
    return -1;
}
