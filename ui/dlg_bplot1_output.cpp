// The output side of dialog 712: format, folder, background colour swatch and the switches, and
// which controls each format shows.
#include "host/gui/dc/cdc.h"
#include "plot/output_paths.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "ui/background_swatch.h"
#include "ui/dlg_bplot1.h"
#include "ui/output_option_combos.h"
#include "ui/path_label.h"

namespace {

void Move_To(CWnd* control, const RECT& place) {
    control->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

} // namespace

// Brings options and controls in line with the chosen format. The regenerate flag matters only
// together with refit. List columns and remarks are not touched; OnFormatChange sees to those.
void Dlg_BPlot1::Apply_Format(bool regenerate, bool refit) {
    UpdateData(TRUE);
    Options.Output_Format = Format_Choice;
    if (refit)
        Range_Set.Assign_Papers(Options.Plot_Scale, regenerate, true);
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE));
    Show_Format_In_Folder_Modes(*modes, Format_Choice);
    // The path shown for this mode is made anew because it may depend on the format just chosen.
    if (modes->GetCurSel() == 1)
        Show_Folder();
    GetDlgItem(IDC_BP1_COLOUR)
        ->ShowWindow(Format_Has_Background(Format_Of(Format_Choice)) ? SW_SHOW : SW_HIDE);
    const Plot_Format format = Format_Of(Format_Choice);
    const bool dwg = format == Plot_Format::Dwg;
    for (const int id :
         {IDC_BP1_MARGIN_LABEL, IDC_BP1_MARGIN, IDC_BP1_STYLE_LABEL, IDC_BP1_STYLE, IDC_BP1_STYLE_EDITOR})
        GetDlgItem(id)->EnableWindow(dwg ? FALSE : TRUE);
    GetDlgItem(IDC_BP1_SIGNATURES)->ShowWindow(dwg ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_BP1_SAVE_AS_BLOCK)->ShowWindow(dwg ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BP1_MERGE_PDF)->ShowWindow(format == Plot_Format::Pdf ? SW_SHOW : SW_HIDE);
    // The merge box shows only for PDF. For PLT and EPS the signatures box moves into its empty
    // place; for other formats it returns to its own.
    Move_To(GetDlgItem(IDC_BP1_MERGE_PDF), m_Merge_Place);
    Move_To(GetDlgItem(IDC_BP1_SIGNATURES),
            format == Plot_Format::Plt || format == Plot_Format::Eps ? m_Merge_Place : m_Signatures_Place);
}

void Dlg_BPlot1::OnFormatChange() {
    UpdateData(TRUE);
    // Options still holds the format applied last, so choosing the same entry again costs no
    // refit.
    if (Format_Choice == Options.Output_Format)
        return;
    Apply_Format(false, true);
    Set_Column_Sets();
    // Remarks depend on the format as well as the paper, so the same paper can gain or lose its
    // remark and red cells here.
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        m_List.SetItemText(i, 7, Row_Remark(i, Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name)));
    }
    Fit_Column(7);
    m_List.Invalidate();
}

// Uses the choices in the dialog, not the stored options, so the text follows the combos before
// anything is accepted.
void Dlg_BPlot1::Show_Folder() {
    Folder_Text =
        Output_Folder_Path(Folder_Mode_Choice, Format_Choice, Options.Other_Output_Folder, CString());
    SetDlgItemText(IDC_BP1_FOLDER, Folder_Text.GetString());
    GetDlgItem(IDC_BP1_FOLDER)->Invalidate();
}

void Dlg_BPlot1::OnFolderModeChange() {
    UpdateData(TRUE);
    Show_Folder();
}

void Dlg_BPlot1::OnMergeCheck() {
    UpdateData(TRUE);
    // Stored in the configuration at once, without waiting for OK.
    g_BPlot_Config.Merge_Pdf = Merge_Pdf;
}

void Dlg_BPlot1::OnBlockCheck() {
    UpdateData(TRUE);
    g_BPlot_Config.Dwg_Save_As_Block = Save_As_Block;
}

// The folder label and the swatch are hit-tested here by the dialog. Each is repainted only when
// the pointer enters or leaves it, not on every move. The label reacts only in mode 2, where a
// click opens the picker.
void Dlg_BPlot1::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button& button : m_Buttons)
        button.Track_Hover();
    m_Style_Editor.Track_Hover();
    const bool folder = Folder_Mode_Choice == 2 && Point_In_Control(IDC_BP1_FOLDER, point);
    if (folder != m_Folder_Hovered) {
        m_Folder_Hovered = folder;
        GetDlgItem(IDC_BP1_FOLDER)->Invalidate();
    }
    const bool swatch = Format_Has_Background(Options.Format()) && Point_In_Control(IDC_BP1_COLOUR, point);
    if (swatch != m_Swatch_Hovered) {
        m_Swatch_Hovered = swatch;
        GetDlgItem(IDC_BP1_COLOUR)->Invalidate();
        Invalidate(FALSE);
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

void Dlg_BPlot1::OnLButtonDown(UINT flags, CPoint point) {
    if (Folder_Mode_Choice == 2 && Point_In_Control(IDC_BP1_FOLDER, point)) {
        Pick_Folder();
    } else if (Format_Has_Background(Options.Format()) && Point_In_Control(IDC_BP1_COLOUR, point)) {
        // Only a true result repaints the swatch and applies the format again, this time with
        // papers reassigned.
        if (Pick_Background_Colour(*this, Options)) {
            Invalidate(FALSE);
            Apply_Format(false, true);
        }
    }
    CAcUiDialog::OnLButtonDown(flags, point);
}

void Dlg_BPlot1::OnPaint() {
    // Must be created even when nothing is drawn: it marks the window as painted, and without it
    // Windows would go on sending paint messages.
    CPaintDC dc(this);
    if (!Format_Has_Background(Options.Format()))
        return;
    RECT swatch;
    // The rectangle comes in screen coordinates, while the drawing is done in those of the dialog.
    GetDlgItem(IDC_BP1_COLOUR)->GetWindowRect(&swatch);
    ScreenToClient(&swatch);
    Paint_Background_Swatch(dc, *this, swatch, Options, m_Swatch_Hovered);
}

HBRUSH Dlg_BPlot1::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    // The base class runs first and supplies the brush, which is returned in every case. Only the
    // folder label in mode 2 gets its own colouring on top.
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control == nullptr || control->GetDlgCtrlID() != IDC_BP1_FOLDER || Folder_Mode_Choice != 2)
        return brush;
    Colour_Path_Label(*this, dc, m_Bold_Font, m_Folder_Hovered);
    return brush;
}
