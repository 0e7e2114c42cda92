/*
 * Runs a grid in which each row is one entry of Working, at the same index. The base dialog's
 * overrides here supply cell text, clicks, file access and new entries. Working takes the edits,
 * while g_Sign_Library is left alone until Keep_Settings_And_Reload reads it anew from m_Path.
 * Capturing passes this object on as the Sign_Capture_Ui, so the capture code can ask for name and
 * code and show progress without knowing the dialog.
 */
#include "ui/dlg_sign_lib.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/extension_module.h"
#include "signs/library_names.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_progress.h"
#include "ui/dlg_psd.h"
#include "ui/dlg_str.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/sign_dialogs.h"

namespace {

// Headers follows this order, and Cell_Text and Click_Cell switch on the same numbers, so a new
// column has to be added in all of them.
enum Column { Col_Number, Col_Preview, Col_Name, Col_Delete, Col_Code, Col_State, Column_Count };

constexpr const wchar_t* Headers[Column_Count] = {L"序 号",   L" 预 览 ",    L" 姓 名 ",
                                                  L" 删 除 ", L" 授 权 码 ", L" 状 态 "};

constexpr Library_Manager_Texts Texts = {L"双击空白处录入新签名", L"请选择签名库文件...", L"zklib1",
                                         L"保存签名库文件为...",  L"签名库文件.zklib1",   L"%3d"};

} // namespace

Dlg_Sign_Lib::Dlg_Sign_Lib(CWnd* parent) : Library_Manager_Dialog(IDD_DLG_SIGN_LIB, parent, Texts) {}

void Dlg_Sign_Lib::DoDataExchange(CDataExchange* dx) {
    Library_Manager_Dialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_SIGN_LIB_LINE_HATCH, Fill_Choice);
}

BOOL Dlg_Sign_Lib::OnInitDialog() {
    Library_Manager_Dialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    Dress(Headers, Column_Count);
    Fill_Choice = g_BPlot_Config.Signature_Solid_Fill != 0 ? 1 : 0;
    m_Path = g_BPlot_Config.Sign_Library_Path;
    UpdateData(FALSE);
    Working.Read(m_Path, false);
    Fill_List();
    return TRUE;
}

int Dlg_Sign_Lib::Entry_Count() const {
    return static_cast<int>(Working.entries.GetSize());
}

void Dlg_Sign_Lib::Read_Library(const CString& path, bool ask) {
    Working.Read(path, ask);
}

bool Dlg_Sign_Lib::Write_Library(const CString& path) {
    return Working.Write(path);
}

void Dlg_Sign_Lib::Keep_Settings_And_Reload() {
    g_BPlot_Config.Signature_Solid_Fill = Fill_Choice;
    g_BPlot_Config.Sign_Library_Path = m_Path;
    Save_BPlot_Config(g_BPlot_Config, true);
    // Reads the file, not Working, so edits arrive in g_Sign_Library only if Working was written
    // to m_Path first.
    g_Sign_Library.Read(m_Path, false);
}

CString Dlg_Sign_Lib::Cell_Text(int row, int column) {
    const ZK_Sign* sign = Working.entries.GetAt(row);
    CString text;
    switch (column) {
    case Col_Number:
        text.Format(Texts.number_format, row + 1);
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
        // Also updates the colour, so showing the cell again after a click on it sets or clears
        // the red mark.
        Mark_Red(row, Col_State, sign->enabled == 0);
        return CString(sign->enabled != 0 ? L"√ 可用" : L"X  禁用");
    default:
        return text;
    }
}

void Dlg_Sign_Lib::Click_Cell(int row, int column) {
    ZK_Sign* sign = Working.entries.GetAt(row);
    switch (column) {
    case Col_Preview: {
        Dlg_SignView view;
        view.m_Sign = sign;
        view.DoModal();
        break;
    }
    case Col_Name:
        Rename(row);
        break;
    case Col_Delete:
        UpdateData(TRUE);
        // Entry and row go together; removing just one would shift later rows against their
        // entries. The sign pointer is not used after this.
        Working.Remove_At(row);
        Delete_Row(row);
        break;
    case Col_Code: {
        Dlg_Psd dialog;
        dialog.m_Sign = sign;
        if (dialog.DoModal() == IDOK)
            Show_Cell(row, Col_Code);
        break;
    }
    case Col_State:
        sign->enabled = sign->enabled != 0 ? 0 : 1;
        Show_Cell(row, Col_State);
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
    // A name that is empty after cleaning leaves the old one in place.
    if (name.IsEmpty())
        return;
    Working.entries.GetAt(row)->name = name;
    Show_Cell(row, Col_Name);
}

bool Dlg_Sign_Lib::Add_Entry() {
    // Hides the dialog and hands input to the AutoCAD editor for picking. The result is held in a
    // variable so that CompleteEditorCommand brings the dialog back after a failed capture too.
    BeginEditorCommand();
    const bool added = Working.Capture_Signature(*this);
    CompleteEditorCommand();
    return added;
}

bool Dlg_Sign_Lib::Ask_Name_And_Code(ZK_Sign& sign) {
    CAcModuleResourceOverride resources;
    // The manager is hidden during a capture, so AutoCAD's main window is the parent.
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
