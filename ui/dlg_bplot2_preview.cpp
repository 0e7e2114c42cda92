// Dialog 806: the plot preview of a row. The dialog hides while the host's preview shows the sheet
// as it would be plotted; stepping to the next or previous sheet in the preview previews that
// sheet next, each with its own document lock and plot settings, until the user leaves.

#include "ui/dlg_bplot2.h"

#include "ranges/paper.h"
#include "ui/sheet_preview.h"

void Dlg_BPlot2::Preview_Row(int row) {
    UpdateData(TRUE);
    constexpr int Frame_Type_Dialog = 2;
    Preview_Batch_Rows(
        *this, Frame_Type_Dialog, row, Options, m_Output.Style_Choice() - 1, Print_Signatures,
        [this](int at, Preview_Row_Sheet& preview) {
            const Plot_Drawing2* sheet = Sheet(at);
            if (sheet == nullptr)
                return false;
            preview.Window = {sheet->Space,
                              sheet->Paper_Name,
                              sheet->Portrait,
                              AcGePoint3d(sheet->Min_X, sheet->Min_Y, 0),
                              AcGePoint3d(sheet->Max_X, sheet->Max_Y, 0),
                              sheet->Plot_Scale};
            preview.Paper = Find_Paper_By_Name(Sheet_Set.Papers, sheet->Paper_Name);
            return true;
        },
        [this](int at) { Sheet(at)->Redraw_Marker(); });
}
