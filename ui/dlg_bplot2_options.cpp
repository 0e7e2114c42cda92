// Dialog 806: the output options below the list (format, folder, margin, plot style, background
// colour, the four checks) and the stamps chosen before a plot.

#include "ui/dlg_bplot2.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/menu.h"
#include "host/gui/message_box.h"
#include "plot/batch_dialog_services.h"
#include "plot/output_paths.h"
#include "ranges/catalogue.h"
#include "ranges/rect_jigs.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "signs/stamp_library.h"
#include "ui/background_swatch.h"
#include "ui/file_list_reports.h"
#include "ui/output_option_combos.h"
#include "ui/paper_statistics.h"
#include "ui/path_dialog.h"
#include "ui/path_label.h"
#include "ui/stamp_select_dialog.h"

// The stored mode must reach the controls before Show_Folder_Text runs, because that method starts
// by reading them back and would otherwise replace Folder_Mode_Choice with what the control still
// held.
void Dlg_BPlot2::Init_Path_Mode() {
    Folder_Mode_Choice = Options.Output_Folder_Mode;
    UpdateData(FALSE);
    Show_Folder_Text();
}

// The choice is pushed to the combo first, since Apply_Format reads it back. Both flags are false,
// so filling the dialog assigns no papers.
void Dlg_BPlot2::Init_Format() {
    Format_Choice = Options.Output_Format;
    UpdateData(FALSE);
    Apply_Format(false, false);
}

void Dlg_BPlot2::Show_Folder_Text() {
    UpdateData(TRUE);
    Folder_Text =
        Output_Folder_Path(Folder_Mode_Choice, Format_Choice, Options.Other_Output_Folder, CString());
    UpdateData(FALSE);
    GetDlgItem(IDC_BP2_FOLDER)->Invalidate();
}

// Decides from Options, not from Format_Choice, so Options.Output_Format must be stored before the
// call, as Apply_Format does.
void Dlg_BPlot2::Enable_Options_By_Format() {
    const Plot_Format format = Options.Format();
    const BOOL not_dwg = format != Plot_Format::Dwg ? TRUE : FALSE;
    GetDlgItem(IDC_BP2_COLOUR)->ShowWindow(Format_Has_Background(format) ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BP2_MERGE_PDF)->ShowWindow(format == Plot_Format::Pdf ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BP2_SAVE_AS_BLOCK)->ShowWindow(format == Plot_Format::Dwg ? SW_SHOW : SW_HIDE);
    for (const int id : {IDC_BP2_MARGIN_LABEL, IDC_BP2_MARGIN, IDC_BP2_STYLE_LABEL, IDC_BP2_STYLE,
                         IDC_BP2_SIGNATURES, IDC_BP2_STYLE_EDITOR})
        GetDlgItem(id)->EnableWindow(not_dwg);
    GetDlgItem(IDC_BP2_STAMPS)
        ->EnableWindow(Stamp_Ranges && format != Plot_Format::Plt && format != Plot_Format::Dwg ? TRUE
                                                                                                : FALSE);
}

// With refresh the sheets get their papers again, and recompute is merely handed on to that step;
// without refresh, recompute has no effect.
void Dlg_BPlot2::Apply_Format(bool recompute, bool refresh) {
    UpdateData(TRUE);
    Options.Output_Format = Format_Choice;
    if (refresh)
        Sheet_Set.Assign_Papers(recompute);
    Show_Format_In_Folder_Modes(*static_cast<CComboBox*>(GetDlgItem(IDC_BP2_FOLDER_MODE)), Format_Choice);
    if (Folder_Mode_Choice == 1)
        Show_Folder_Text();
    Enable_Options_By_Format();
    // The swatch is drawn by OnPaint on the dialog itself, so its rectangle must be invalidated
    // here to appear or vanish with the format.
    const CRect swatch = Control_Rect(IDC_BP2_COLOUR);
    InvalidateRect(&swatch);
}

void Dlg_BPlot2::OnFormatChange() {
    UpdateData(TRUE);
    if (Format_Choice == Options.Output_Format)
        return;
    // Must be worked out before Apply_Format overwrites the old format in Options. Pdf to Dwg
    // gives true != false and the columns are rebuilt; Pdf to Plt gives false != false and they
    // stay.
    const bool crossed =
        (Format_Of(Format_Choice) == Plot_Format::Dwg) != (Options.Format() == Plot_Format::Dwg);
    Apply_Format(false, true);
    if (crossed) {
        Set_Column_Sets();
        m_List.Invalidate();
    }
}

void Dlg_BPlot2::OnFolderModeChange() {
    Show_Folder_Text();
}

void Dlg_BPlot2::OnMergeClick() {
    UpdateData(TRUE);
    g_BPlot_Config.Merge_Pdf = Merge_Pdf;
}

void Dlg_BPlot2::OnSaveAsBlockClick() {
    UpdateData(TRUE);
    g_BPlot_Config.Dwg_Save_As_Block = Save_As_Block;
}

void Dlg_BPlot2::OnLButtonDown(UINT, CPoint point) {
    // In mode 2 the folder label acts as a button. A click on it ends here even when the picker is
    // cancelled, so it never reaches the swatch test below.
    if (Folder_Mode_Choice == 2) {
        if (Control_Rect(IDC_BP2_FOLDER).PtInRect(point)) {
            CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：",
                               Options.Other_Output_Folder.GetString(), this);
            if (picker.Browse() == 1) {
                UpdateData(TRUE);
                CString folder = picker.Get_Path();
                while (folder.GetLength() > 1 && (folder.Right(1) == L"\\" || folder.Right(1) == L"/"))
                    folder = folder.Left(folder.GetLength() - 1);
                Options.Other_Output_Folder = folder;
                Folder_Text = folder;
                UpdateData(FALSE);
            }
            return;
        }
    }
    if (!Format_Has_Background(Options.Format()))
        return;
    const CRect swatch = Control_Rect(IDC_BP2_COLOUR);
    if (!swatch.PtInRect(point))
        return;
    if (!Pick_Background_Colour(*this, Options))
        return;
    InvalidateRect(&swatch);
    Apply_Format(false, true);
}

// Gives the rectangle in the dialog's client coordinates, which mouse points and OnPaint also use.
// It works for a hidden control too, which Apply_Format needs to erase the swatch.
CRect Dlg_BPlot2::Control_Rect(int id) const {
    CRect rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void Dlg_BPlot2::OnMouseMove(UINT, CPoint point) {
    for (Pic_Button* button : {&m_Ok, &m_Cancel, &m_Numbering, &m_Catalogue, &m_Abort})
        button->Track_Hover();
    m_Style_Editor.Track_Hover();
    const bool over_label = Folder_Mode_Choice == 2 && Control_Rect(IDC_BP2_FOLDER).PtInRect(point);
    // Repaints only when the pointer enters or leaves the label, which avoids flicker. OnCtlColor
    // reads this global when the label is redrawn.
    if (over_label != (g_Path_Label_Hover != 0)) {
        g_Path_Label_Hover = over_label ? 1 : 0;
        GetDlgItem(IDC_BP2_FOLDER)->Invalidate();
    }
    const CRect swatch = Control_Rect(IDC_BP2_COLOUR);
    const bool over_swatch = Format_Has_Background(Options.Format()) && swatch.PtInRect(point);
    if (over_swatch != m_Swatch_Hover) {
        m_Swatch_Hover = over_swatch;
        InvalidateRect(&swatch);
    }
}

void Dlg_BPlot2::OnPaint() {
    // Needed even when nothing is drawn: its constructor calls BeginPaint, which clears the update
    // region, and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!Format_Has_Background(Options.Format()))
        return;
    const CRect swatch = Control_Rect(IDC_BP2_COLOUR);
    Paint_Background_Swatch(dc, *this, swatch, Options, m_Swatch_Hover);
}

HBRUSH Dlg_BPlot2::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control == nullptr || control->GetDlgCtrlID() != IDC_BP2_FOLDER || Folder_Mode_Choice != 2)
        return brush;
    Colour_Path_Label(*this, dc, m_Bold_Font, g_Path_Label_Hover != 0);
    return brush;
}

void Dlg_BPlot2::OnListRightClick(NMHDR*, LRESULT*) {
    if (Options.Format() == Plot_Format::Dwg)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_BP2_SHEET_MENU))
        return;
    // TrackPopupMenu expects screen coordinates, which GetCursorPos returns. The chosen entry
    // comes back to this dialog as a command.
    POINT at{};
    GetCursorPos(&at);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTBUTTON, at.x, at.y, this);
}

void Dlg_BPlot2::OnMenu(UINT id) {
    switch (id) {
    // The sizes are numbered against their names, from 1 for A4 up to 5 for A0.
    case ID_BP2_COUNT_A4:
        Count_Papers(1);
        break;
    case ID_BP2_COUNT_A3:
        Count_Papers(2);
        break;
    case ID_BP2_COUNT_A2:
        Count_Papers(3);
        break;
    case ID_BP2_COUNT_A1:
        Count_Papers(4);
        break;
    case ID_BP2_COUNT_A0:
        Count_Papers(5);
        break;
    case ID_BP2_EXPORT_FILE_LIST:
        File_List_Report(Sheet_Set);
        break;
    case ID_BP2_EXPORT_CATALOGUE:
        Catalogue_Report(Sheet_Set);
        break;
    default:
        break;
    }
}

void Dlg_BPlot2::Count_Papers(int standard) {
    Sheet_Paper_Statistics(Sheet_Set, standard);
}

// Returns true when plotting may go on, and false when the user declines to plot without stamps or
// leaves the stamp dialog without OK.
bool Dlg_BPlot2::Choose_Stamps() {
    const Plot_Format format = Format_Of(Format_Choice);
    if (format == Plot_Format::Plt || format == Plot_Format::Dwg || Options.Print_Stamps == 0)
        return true;
    if (g_Stamp_Library.entries.IsEmpty()) {
        if (Show_Message(CString(L"印章库为空，无法打印印章，是否继续打印 ?"), CString(L"Zenkor打印"),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Clearing the setting makes a further call return at the first test instead of asking
        // again.
        Options.Print_Stamps = 0;
        return true;
    }
    bool present[4] = {false, false, false, false};
    Sheet_Set.Stamp_Ranges_Present(present[0], present[1], present[2], present[3]);
    // Must exist before the dialog is built so that its template is found in this module's
    // resources, not the host's; the destructor restores the previous ones.
    CAcModuleResourceOverride resources;
    Dlg_Stamp_Select dialog;
    dialog.m_settings = &Options;
    dialog.Fill_Stamp_Lists(g_Stamp_Library);
    for (int k = 0; k < 4; ++k)
        dialog.m_available[static_cast<std::size_t>(k)] = present[k] ? 1 : 0;
    return dialog.DoModal() == IDOK;
}

void Dlg_BPlot2::OnCatalogue() {
    Insert_Catalogue();
}

void Dlg_BPlot2::Insert_Catalogue() {
    const TK_Library& library = g_TK_Library;
    if (library.Catalogue_Column_Widths.length() == 0) {
        Show_Message(CString(L"目录内容设置为空 !\n\n请先在 <图框信息录入> 中填写 <目录生成配置> !"),
                     CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
        return;
    }
    // Held until the function returns, so it covers both the pick and the drawing of the
    // catalogue.
    Current_Document_Lock lock;
    BeginEditorCommand();
    const int rows = Count_Catalogue_Rows(Sheet_Set);
    AcGeDoubleArray widths;
    for (int i = 0; i < library.Catalogue_Column_Widths.length(); ++i)
        widths.append(library.Catalogue_Column_Widths[i]);
    AcGePoint3d point;
    const bool picked = Pick_Insert_Point(point, rows, library.Catalogue_Row_Height, widths);
    // Runs whether or not a point was picked, to pair with BeginEditorCommand, which hands control
    // to the drawing editor; hence the result is tested only afterwards.
    CompleteEditorCommand();
    if (picked)
        Draw_Catalogue(Sheet_Set, point);
}
