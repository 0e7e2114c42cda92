#include "ui/dlg_sign_lib.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/extension_module.h"
#include "shell/file_helper.h"
#include "ui/dialog_helpers.h"
#include "signs/library_names.h"
#include "ui/dlg_progress.h"
#include "ui/dlg_psd.h"
#include "ui/dlg_str.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/sign_dialogs.h"

namespace {

enum Column { Col_Number, Col_Preview, Col_Name, Col_Delete, Col_Code, Col_State, Column_Count };

constexpr const wchar_t* Headers[Column_Count] = {L"序 号",  L" 预 览 ",     L" 姓 名 ",
                                                  L" 删 除 ", L" 授 权 码 ", L" 状 态 "};
constexpr const wchar_t* Number_Format = L"%3d";
constexpr const wchar_t* Title = L"请选择签名库文件...";
constexpr const wchar_t* Extension = L"zklib1";

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Sign_Lib, Library_Manager_Dialog)
ON_NOTIFY(NM_CLICK, IDC_SIGNS_LIST, &Dlg_Sign_Lib::OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_SIGNS_LIST, &Dlg_Sign_Lib::OnListDoubleClick)
ON_BN_CLICKED(IDC_SIGNS_ADD, &Dlg_Sign_Lib::OnAdd)
ON_BN_CLICKED(IDC_SIGNS_IMPORT, &Dlg_Sign_Lib::OnImport)
ON_BN_CLICKED(IDC_SIGNS_EXPORT, &Dlg_Sign_Lib::OnExport)
END_MESSAGE_MAP()

Dlg_Sign_Lib::Dlg_Sign_Lib(CWnd* parent) : Library_Manager_Dialog(IDD_DLG_SIGN_LIB, parent) {}

void Dlg_Sign_Lib::DoDataExchange(CDataExchange* dx) {
    Library_Manager_Dialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_SIGN_LIB_LINE_HATCH, Fill_Choice);
}

BOOL Dlg_Sign_Lib::OnInitDialog() {
    Library_Manager_Dialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    Dress(CString(L"双击空白处录入新签名"), Headers, Column_Count);
    Fill_Choice = g_BPlot_Config.Signature_Solid_Fill != 0 ? 1 : 0;
    m_Path = g_BPlot_Config.Sign_Library_Path;
    UpdateData(FALSE);
    Working.Read(m_Path, false);
    Fill_List();
    return TRUE;
}

CString Dlg_Sign_Lib::Cell_Text(int row, int column) {
    const ZK_Sign* sign = Working.entries.GetAt(row);
    CString text;
    switch (column) {
    case Col_Number:
        text.Format(Number_Format, row + 1);
        return text;
    case Col_Preview:
        return CString(L"EYE");
    case Col_Name:
        return sign->name;
    case Col_Delete:
        return CString(L"DEL");
    case Col_Code:
        return CString(sign->code != 0 ? L"******" : L"未设置");
    case Col_State:
        Mark_Red(row, Col_State, sign->enabled == 0);
        return CString(sign->enabled != 0 ? L"√ 可用" : L"X  禁用");
    default:
        return text;
    }
}

void Dlg_Sign_Lib::Fill_List() {
    m_List.Clickable_Columns.removeAll();
    for (int column = Col_Preview; column < Column_Count; ++column)
        m_List.Clickable_Columns.append(column);
    Fill_Rows(static_cast<int>(Working.entries.GetSize()));
}

void Dlg_Sign_Lib::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    if (row < 0 || cell->iSubItem < 0 || row >= Working.entries.GetSize())
        return;
    CAcModuleResourceOverride resources;
    switch (cell->iSubItem) {
    case Col_Preview: {
        Dlg_SignView view;
        view.m_Sign = Working.entries.GetAt(row);
        view.DoModal();
        break;
    }
    case Col_Name:
        Rename(row);
        break;
    case Col_Delete:
        Delete(row);
        break;
    case Col_Code:
        Change_Code(row);
        break;
    case Col_State:
        Toggle(row);
        break;
    default:
        break;
    }
}

void Dlg_Sign_Lib::Rename(int row) {
    Dlg_Str dialog;
    dialog.m_Mode = Dlg_Str::Person_Name;
    dialog.m_Text = Working.entries.GetAt(row)->name;
    if (dialog.DoModal() != IDOK)
        return;
    const CString name = Clean_Library_Name(dialog.m_Text);
    if (name.IsEmpty())
        return;
    Working.entries.GetAt(row)->name = name;
    Show_Cell(row, Col_Name);
}

void Dlg_Sign_Lib::Delete(int row) {
    UpdateData(TRUE);
    Working.Remove_At(row);
    Delete_Row(row, Number_Format);
}

void Dlg_Sign_Lib::Change_Code(int row) {
    Dlg_Psd dialog;
    dialog.m_Sign = Working.entries.GetAt(row);
    if (dialog.DoModal() == IDOK)
        Show_Cell(row, Col_Code);
}

void Dlg_Sign_Lib::Toggle(int row) {
    ZK_Sign* sign = Working.entries.GetAt(row);
    sign->enabled = sign->enabled != 0 ? 0 : 1;
    Show_Cell(row, Col_State);
}

void Dlg_Sign_Lib::OnListDoubleClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if ((cell->iItem < 0 || cell->iSubItem < 0) && m_List.First_Selected_Row() < 0)
        Add_Signature();
}

void Dlg_Sign_Lib::OnAdd() {
    Add_Signature();
}

void Dlg_Sign_Lib::Add_Signature() {
    BeginEditorCommand();
    const bool added = Working.Capture_Signature(*this);
    CompleteEditorCommand();
    if (!added)
        return;
    Fill_List();
    Select_Last_Row();
}

bool Dlg_Sign_Lib::Ask_Name_And_Code(ZK_Sign& sign) {
    CAcModuleResourceOverride resources;
    Dlg_Sign dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.m_Sign = &sign;
    return dialog.DoModal() == IDOK;
}

void Dlg_Sign_Lib::Open_Progress(const CString& title, int maximum) {
    Open_Progress_Window_Max(title, maximum, kProgress_Text_Percent);
}

void Dlg_Sign_Lib::Step_Progress() {
    Step_Progress_Window();
}

void Dlg_Sign_Lib::Close_Progress() {
    Close_Progress_Window();
}

void Dlg_Sign_Lib::OnImport() {
    CString path;
    if (!g_File_Helper.Open_File_Dialog(CString(Title), CString(Extension), path))
        return;
    Working.Read(path, true);
    Fill_List();
}

void Dlg_Sign_Lib::OnExport() {
    UpdateData(TRUE);
    CString path;
    if (!g_File_Helper.Save_File_Dialog(CString(L"保存签名库文件为..."), CString(L"签名库文件.zklib1"),
                                        CString(Extension), path))
        return;
    // The write sorts the entries by name: the rows follow.
    Working.Write(path);
    Fill_List();
}

void Dlg_Sign_Lib::Choose_Library_File() {
    CString path = m_Path;
    if (!g_File_Helper.Open_File_Dialog_At(CString(Title), CString(Extension), path))
        return;
    m_Path = path;
    SetDlgItemText(IDC_SIGNS_PATH, m_Path.GetString());
    Working.Read(m_Path, false);
    Fill_List();
}

void Dlg_Sign_Lib::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (!Working.Write(m_Path)) {
        Fill_List();
        return;
    }
    g_BPlot_Config.Signature_Solid_Fill = Fill_Choice;
    g_BPlot_Config.Sign_Library_Path = m_Path;
    Save_BPlot_Config(g_BPlot_Config, true);
    g_Sign_Library.Read(m_Path, false);
    EndDialog(IDOK);
}
