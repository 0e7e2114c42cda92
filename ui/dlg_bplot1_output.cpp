// The output side of dialog 712: format, folder, background colour swatch and the switches, and
// which controls each format shows.
#include "host/gui/common_dialogs.h"
#include "host/gui/dc/cdc.h"
#include "plot/plot_one_sheet.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "ui/dlg_bplot1.h"
#include "ui/path_label.h"

namespace {

constexpr int Dwf = 1, Jpg = 2, Png = 3, Plt = 4, Eps = 5, Dwg = 6;

const wchar_t* const kFormat_Names[] = {L"PDF", L"DWF", L"JPG", L"PNG", L"PLT", L"EPS", L"DWG"};

bool Has_Background(int format) {
    return format == Dwf || format == Jpg || format == Png;
}

void Move_To(CWnd* control, const RECT& place) {
    control->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

} // namespace

void Dlg_BPlot1::Apply_Format(bool regenerate, bool refit) {
    UpdateData(TRUE);
    Options.Output_Format = Format_Choice;
    if (refit)
        Range_Set.Assign_Papers(Options.Plot_Scale, regenerate, true);
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE));
    const int selected = modes->GetCurSel();
    CString entry;
    entry.Format(L" 源文件路径\\%s", kFormat_Names[std::clamp(Format_Choice, 0, Dwg)]);
    modes->DeleteString(1);
    modes->InsertString(1, entry.GetString());
    modes->SetCurSel(selected);
    if (selected == 1)
        Show_Folder();
    GetDlgItem(IDC_BP1_COLOUR)->ShowWindow(Has_Background(Format_Choice) ? SW_SHOW : SW_HIDE);
    const bool dwg = Format_Choice == Dwg;
    for (const int id :
         {IDC_BP1_MARGIN_LABEL, IDC_BP1_MARGIN, IDC_BP1_STYLE_LABEL, IDC_BP1_STYLE, IDC_BP1_STYLE_EDITOR})
        GetDlgItem(id)->EnableWindow(dwg ? FALSE : TRUE);
    GetDlgItem(IDC_BP1_SIGNATURES)->ShowWindow(dwg ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_BP1_SAVE_AS_BLOCK)->ShowWindow(dwg ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BP1_MERGE_PDF)->ShowWindow(Format_Choice == 0 ? SW_SHOW : SW_HIDE);
    Move_To(GetDlgItem(IDC_BP1_MERGE_PDF), m_Merge_Place);
    Move_To(GetDlgItem(IDC_BP1_SIGNATURES),
            Format_Choice == Plt || Format_Choice == Eps ? m_Merge_Place : m_Signatures_Place);
}

void Dlg_BPlot1::OnFormatChange() {
    UpdateData(TRUE);
    if (Format_Choice == Options.Output_Format)
        return;
    Apply_Format(false, true);
    Set_Column_Sets();
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        m_List.SetItemText(i, 7, Row_Remark(i, Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name)));
    }
    Fit_Column(7);
    m_List.Invalidate();
}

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
    g_BPlot_Config.Merge_Pdf = Merge_Pdf;
}

void Dlg_BPlot1::OnBlockCheck() {
    UpdateData(TRUE);
    g_BPlot_Config.Dwg_Save_As_Block = Save_As_Block;
}

void Dlg_BPlot1::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button& button : m_Buttons)
        button.Track_Hover();
    m_Style_Editor.Track_Hover();
    const bool folder = Folder_Mode_Choice == 2 && Point_In_Control(IDC_BP1_FOLDER, point);
    if (folder != m_Folder_Hovered) {
        m_Folder_Hovered = folder;
        GetDlgItem(IDC_BP1_FOLDER)->Invalidate();
    }
    const bool swatch = Has_Background(Options.Output_Format) && Point_In_Control(IDC_BP1_COLOUR, point);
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
    } else if (Has_Background(Options.Output_Format) && Point_In_Control(IDC_BP1_COLOUR, point)) {
        CColorDialog dialog(RGB(Options.Background_Red, Options.Background_Green, Options.Background_Blue), 0,
                            this);
        if (dialog.DoModal() == IDOK) {
            const COLORREF colour = dialog.GetColor();
            Options.Background_Red = GetRValue(colour);
            Options.Background_Green = GetGValue(colour);
            Options.Background_Blue = GetBValue(colour);
            Invalidate(FALSE);
            Apply_Format(false, true);
        }
    }
    CAcUiDialog::OnLButtonDown(flags, point);
}

void Dlg_BPlot1::OnPaint() {
    CPaintDC dc(this);
    if (!Has_Background(Options.Output_Format))
        return;
    RECT swatch;
    GetDlgItem(IDC_BP1_COLOUR)->GetWindowRect(&swatch);
    ScreenToClient(&swatch);
    dc.FillSolidRect(&swatch, RGB(Options.Background_Red, Options.Background_Green, Options.Background_Blue));
    if (!m_Swatch_Hovered)
        return;
    const COLORREF inverse =
        RGB(255 - Options.Background_Red, 255 - Options.Background_Green, 255 - Options.Background_Blue);
    CPen pen(PS_SOLID, 5, inverse);
    CPen* old_pen = dc.SelectObject(&pen);
    CGdiObject* old_brush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&swatch);
    LOGFONT font{};
    GetFont()->GetLogFont(&font);
    const int height = swatch.bottom - swatch.top;
    font.lfHeight = static_cast<LONG>(height * 0.7);
    font.lfWidth = static_cast<LONG>(height * 0.35);
    font.lfWeight = FW_NORMAL;
    CFont text_font;
    text_font.CreateFontIndirect(&font);
    CFont* old_font = dc.SelectObject(&text_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(inverse);
    dc.DrawText(CString(L"底 色"), &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old_font);
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
}

HBRUSH Dlg_BPlot1::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control == nullptr || control->GetDlgCtrlID() != IDC_BP1_FOLDER || Folder_Mode_Choice != 2)
        return brush;
    Colour_Path_Label(*this, dc, m_Bold_Font, m_Folder_Hovered);
    return brush;
}
