#include "ui/dlg_bplot1.h"

#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "plot/batch_dialog_services.h"
#include "plot/plot_one_sheet.h"
#include "plot/saved_layout_plot_config.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "ui/zero_padded_number.h"

#include <algorithm>

namespace {

constexpr int Dwg = 6;

const wchar_t* const kColumns[] = {L"序 号",    L"预 览",    L"  文 件 名  ", L"删 除",
                                   L"纸张尺寸", L"打印比例", L"图面尺寸",     L"备 注"};
const wchar_t* const kFormats[] = {L"  PDF", L"  DWF", L"  JPG", L"  PNG", L"  PLT", L"  EPS", L"  DWG"};
const wchar_t* const kFolder_Modes[] = {L" 源文件路径", L" 源文件路径\\PDF", L" 其他路径"};

CString Base_Name(const Dwg_Plot_Setting& options) {
    if (options.Name_Prefix.CompareNoCase(L"???") == 0)
        return Toolkit_Spaces_Entities::Current_Drawing_Name();
    return options.Name_Prefix;
}

// The paper's sides in the range's direction: a portrait range has the short side across.
double Range_Scale(const Plot_Drawing1& range, const MyPaper& paper) {
    const double across = range.Portrait ? paper.Short_Side : paper.Long_Side;
    const double up = range.Portrait ? paper.Long_Side : paper.Short_Side;
    return std::max(range.Width / across, range.Height / up);
}

} // namespace

CString Drawing_Size_Text(double width, double height) {
    const double m = std::min(width, height);
    CString text;
    if (m >= 10)
        text.Format(L"%dx%d", static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
    else if (m >= 1)
        text.Format(L"%.1fx%.1f", width, height);
    else if (m >= 0.1)
        text.Format(L"%.2fx%.2f", width, height);
    else if (m >= 0.01)
        text.Format(L"%.3fx%.3f", width, height);
    else
        text.Format(L"%.4fx%.4f", width, height);
    return text;
}

CString Plot_Scale_Text(double scale) {
    CString number;
    if (scale >= 1) {
        Format_Number(scale, number);
        return CString(L"1:") + number;
    }
    if (scale > 1e-5) {
        Format_Number(1 / scale, number);
        return number + CString(L":1");
    }
    return CString();
}

BEGIN_MESSAGE_MAP(Dlg_BPlot1, CAcUiDialog)
ON_BN_CLICKED(IDC_BP1_ABORT, &Dlg_BPlot1::OnAbort)
ON_CBN_SELCHANGE(IDC_BP1_FOLDER_MODE, &Dlg_BPlot1::OnFolderModeChange)
END_MESSAGE_MAP()

Dlg_BPlot1::Dlg_BPlot1() : CAcUiDialog(IDD_DLG_BPLOT1) {}

Dlg_BPlot1::~Dlg_BPlot1() {
    if (g_Active_Dwg_Plot_Setting == &Options)
        g_Active_Dwg_Plot_Setting = nullptr;
    if (g_Plot_Range_Set == &Range_Set)
        g_Plot_Range_Set = nullptr;
    if (g_Dlg_BPlot1 == this)
        g_Dlg_BPlot1 = nullptr;
}

void Dlg_BPlot1::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BP1_LIST, m_List);
    DDX_Control(dx, IDC_BP1_PROGRESS, m_Progress);
    DDX_Check(dx, IDC_BP1_MERGE_PDF, Merge_Pdf);
    DDX_Check(dx, IDC_BP1_SAVE_AS_BLOCK, Save_As_Block);
    DDX_Check(dx, IDC_BP1_SIGNATURES, Print_Signatures);
    DDX_CBIndex(dx, IDC_BP1_FORMAT, Format_Choice);
    DDX_CBIndex(dx, IDC_BP1_FOLDER_MODE, Folder_Mode_Choice);
}

BOOL Dlg_BPlot1::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int column = 0; column < 8; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER, 80);
    auto* formats = static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FORMAT));
    for (const wchar_t* format : kFormats)
        formats->AddString(format);
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE));
    for (const wchar_t* mode : kFolder_Modes)
        modes->AddString(mode);
    // The PDF merge needs its target chosen with the output options, which this dialog does not
    // offer yet: the switch stays off rather than promising a merge that does not happen.
    Merge_Pdf = 0;
    GetDlgItem(IDC_BP1_MERGE_PDF)->EnableWindow(FALSE);
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_HIDE);
    return TRUE;
}

void Dlg_BPlot1::Fill_List(bool resort) {
    m_List.DeleteAllItems();
    if (resort)
        Range_Set.Sort_And_Number(Options.Sheet_Order);
    Current_Document_Lock lock;
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    for (int i = 0; i < count; ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        range->Set_Marker_State(i + 1, -1);
        CString number;
        number.Format(L"%4d", i + 1);
        m_List.InsertItem(i, number);
        m_List.SetItemText(i, 1, L"EYE");
        m_List.SetItemText(i, 3, L"DEL");
        m_List.SetItemText(i, 6, Drawing_Size_Text(range->Width, range->Height));
    }
    GetDlgItem(IDOK)->EnableWindow(count > 0 ? TRUE : FALSE);
    Refit_All_Papers(true);
    Rename_All_Rows();
}

void Dlg_BPlot1::Refit_All_Papers(bool regenerate) {
    Range_Set.Assign_Papers(Options.Plot_Scale, regenerate, true);
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        MyPaper paper(297, 210);
        range->Fit_Paper(paper, Options.Plot_Scale, true);
        range->Paper_Name = paper.Standard_Name();
        m_List.SetItemText(i, 4, paper.Display_Name(true, range->Portrait));
        range->Plot_Scale = Range_Scale(*range, paper);
        m_List.SetItemText(i, 5, Plot_Scale_Text(range->Plot_Scale));
    }
}

void Dlg_BPlot1::Rename_All_Rows() {
    const CString base = Base_Name(Options);
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    for (int i = 0; i < count; ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        Build_Row_Name(*range, i, base, count > 1);
        m_List.SetItemText(i, 2, range->Output_Name);
    }
}

void Dlg_BPlot1::Build_Row_Name(Plot_Drawing1& range, int row, CString base, bool several) {
    if (base.IsEmpty())
        base = Base_Name(Options);
    CString size_text = L"纸张尺寸";
    CString paper_text = L"纸张";
    for (int k = 0; k < Range_Set.Papers.GetSize(); ++k) {
        const MyPaper* paper = Range_Set.Papers.GetAt(k);
        if (paper->Standard_Name() != range.Paper_Name)
            continue;
        size_text = paper->Display_Name(true, range.Portrait);
        size_text.Remove(L' ');
        paper_text = paper->Display_Name(false, range.Portrait);
        break;
    }
    CString suffix = Options.Name_Suffix;
    for (CString* text : {&base, &suffix}) {
        text->Replace(CString(L"纸张尺寸"), size_text);
        text->Replace(CString(L"纸张"), paper_text);
    }
    const CString number =
        several ? Zero_Padded_Number(row + Options.Name_Start_Number, Options.Name_Digits) : CString();
    range.Output_Name.Format(L"%s%s%s", base.GetString(), number.GetString(), suffix.GetString());
    Sanitize_File_Name(range.Output_Name, true);
}

void Dlg_BPlot1::Init_Path_Mode() {
    Folder_Mode_Choice = Options.Output_Folder_Mode;
    static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE))->SetCurSel(Folder_Mode_Choice);
    Show_Folder();
}

void Dlg_BPlot1::Init_Format() {
    Format_Choice = Options.Output_Format;
    static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FORMAT))->SetCurSel(Format_Choice);
    GetDlgItem(IDC_BP1_SAVE_AS_BLOCK)->ShowWindow(Format_Choice == Dwg ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_BP1_MERGE_PDF)->ShowWindow(Format_Choice == Dwg ? SW_HIDE : SW_SHOW);
}

void Dlg_BPlot1::Show_Folder() {
    CString other = Options.Other_Output_Folder;
    SetDlgItemText(IDC_BP1_FOLDER,
                   Output_Folder_Path(Folder_Mode_Choice, Format_Choice, other, CString()).GetString());
}

void Dlg_BPlot1::OnFolderModeChange() {
    UpdateData(TRUE);
    Show_Folder();
}

void Dlg_BPlot1::Take_Controls() {
    Options.Output_Format = Format_Choice;
    Options.Output_Folder_Mode = Folder_Mode_Choice;
    Options.Print_Signatures = Print_Signatures;
}

void Dlg_BPlot1::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Take_Controls();
    g_Merge_Pdf = false;
    g_Merge_Target_Path.Empty();
    g_BPlot_Config.Dwg_Save_As_Block = Save_As_Block;
    Queue_Internal_Command(CString(L"Plot_Temp1"));
    Current_Document_Lock lock;
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
    Plotted = true;
}

void Dlg_BPlot1::OnCancel() {
    UpdateData(TRUE);
    Take_Controls();
    Current_Document_Lock lock;
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    ShowWindow(SW_HIDE);
}

void Dlg_BPlot1::OnAbort() {
    Abort_Requested = true;
}

void Dlg_BPlot1::Show_Progress(int low, int high) {
    m_Plot_Running = true;
    for (const int id : {IDOK, IDCANCEL, IDC_BP1_SCALE_FILTER, IDC_BP1_NAMING})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_SHOW);
    m_Progress.SetRange32(low, high);
    m_Progress.SetStep(1);
    m_Progress.SetPos(0);
}

void Dlg_BPlot1::Step_Progress() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    m_Progress.StepIt();
}

void Dlg_BPlot1::Hide_Progress() {
    m_Plot_Running = false;
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_HIDE);
    for (const int id : {IDOK, IDCANCEL, IDC_BP1_SCALE_FILTER, IDC_BP1_NAMING})
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    Apply_Pending_Deletions();
}

void Dlg_BPlot1::Close_After_Plot() {
    if (!Plotted)
        return;
    Restore_Plot_State(g_Saved_Layout_Plot_Config);
    Plotted = false;
    ShowWindow(SW_HIDE);
}
