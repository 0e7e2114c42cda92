/*
 * Shows one row per entry of Working, at the same index, and turns clicks on cells into changes of
 * that entry. Click_Cell hands the entry's pointer to a small dialog or changes the field itself,
 * then has the cell shown again, with Cell_Text supplying both its text and its red mark.
 * g_Stamp_Library is left alone until Keep_Settings_And_Reload, which stores the path and the two
 * plotting options and then reads the library again from the file.
 */
#include "ui/dlg_stamp_lib.h"

#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "signs/calendar_days.h"
#include "signs/library_names.h"
#include "ui/add_stamp.h"
#include "ui/dlg_options.h"
#include "ui/dlg_psd.h"
#include "ui/dlg_str.h"
#include "ui/stamp_dialogs.h"

namespace {

// Headers lists its texts in this order, and Cell_Text and Click_Cell switch on these values, so a
// change here has to be carried into all three.
enum Column {
    Col_Number,
    Col_Preview,
    Col_Name,
    Col_Delete,
    Col_Code,
    Col_Validity,
    Col_Size,
    Col_Kind,
    Col_State,
    Column_Count
};

constexpr const wchar_t* Headers[Column_Count] = {
    L" 序号 ",           L" 预  览 ",           L"  印  章  名  ", L" 删  除 ",  L"  授  权  码  ",
    L" 印 章 有 效 期 ", L" 印 章 尺 寸 (mm) ", L"  类  型  ",     L"  状  态  "};
// Indexed by the kind stored in a stamp, so its order must match the list in Choose_Kind, whose
// position is what gets stored.
constexpr const wchar_t* Kind_Cells[] = {L" 注册章 ", L" 出图章 ", L" 项目章 ", L" 竣工章 ", L" 不分类 "};
constexpr Library_Manager_Texts Texts = {L"双击空白处录入新印章", L"请选择印章库文件...", L"zklib2",
                                         L"保存印章库文件为...",  L"印章库文件.zklib2",   L"%2d"};

} // namespace

Dlg_Stamp_Lib::Dlg_Stamp_Lib(CWnd* parent) : Library_Manager_Dialog(IDD_DLG_STAMP_LIB, parent, Texts) {}

void Dlg_Stamp_Lib::DoDataExchange(CDataExchange* dx) {
    Library_Manager_Dialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_STAMP_LIB_TILT, Random_Tilt);
    DDX_Check(dx, IDC_STAMP_LIB_BEHIND, Stamps_Behind);
}

BOOL Dlg_Stamp_Lib::OnInitDialog() {
    Library_Manager_Dialog::OnInitDialog();
    Dress(Headers, Column_Count);
    m_Path = g_BPlot_Config.Stamp_Library_Path;
    // Any non-zero setting becomes 1, because DDX_Check also knows 2, which stands for the
    // undetermined state.
    Random_Tilt = g_BPlot_Config.Stamp_Random_Tilt != 0 ? 1 : 0;
    Stamps_Behind = g_BPlot_Config.Stamp_Behind != 0 ? 1 : 0;
    UpdateData(FALSE);
    Working.Read(m_Path, false);
    // Must be set before the rows are filled, because Cell_Text judges expiry against it.
    m_Today = Today_Yyyymmdd();
    Fill_List();
    return TRUE;
}

CString Dlg_Stamp_Lib::Cell_Text(int row, int column) {
    const ZK_Stamp* stamp = Working.entries.GetAt(row);
    CString text;
    switch (column) {
    case Col_Number:
        text.Format(Texts.number_format, row + 1);
        return text;
    case Col_Preview:
        return CString(L"EYE");
    case Col_Name:
        return stamp->name;
    case Col_Delete:
        return CString(L"DEL");
    case Col_Code:
        return CString(stamp->code != 0 ? L"******" : L"未设置");
    case Col_Validity: {
        const int v = stamp->validity_date;
        // Dates are yyyymmdd numbers, so comparing them as integers compares the days; a stamp is
        // still valid on its last day. 20300415 splits into 20300415 / 10000 = 2030, 415 / 100 = 4
        // and 15, shown as 2030.4.15.
        const bool expired = v < m_Today;
        text.Format(expired ? L" %d.%d.%d (过期) " : L" %d.%d.%d ", v / 10000, v % 10000 / 100, v % 100);
        Mark_Red(row, Col_Validity, expired);
        return text;
    }
    case Col_Size:
        // Rounds for display alone: 42.4 by 30.0 reads 42 x 30 while the entry keeps its
        // fractions.
        text.Format(L" %.0f x %.0f ", stamp->width, stamp->height);
        return text;
    case Col_Kind:
        return stamp->kind >= 0 && stamp->kind <= 4 ? CString(Kind_Cells[stamp->kind]) : CString();
    case Col_State:
        Mark_Red(row, Col_State, stamp->enabled == 0);
        return CString(stamp->enabled != 0 ? L"√ 可用" : L"X  禁用");
    default:
        return text;
    }
}

int Dlg_Stamp_Lib::Entry_Count() const {
    return static_cast<int>(Working.entries.GetSize());
}

void Dlg_Stamp_Lib::Read_Library(const CString& path, bool ask) {
    Working.Read(path, ask);
}

bool Dlg_Stamp_Lib::Write_Library(const CString& path) {
    return Working.Write(path);
}

void Dlg_Stamp_Lib::Keep_Settings_And_Reload() {
    g_BPlot_Config.Stamp_Library_Path = m_Path;
    g_BPlot_Config.Stamp_Random_Tilt = Random_Tilt;
    g_BPlot_Config.Stamp_Behind = Stamps_Behind;
    Save_BPlot_Config(g_BPlot_Config, true);
    g_Stamp_Library.Read(m_Path, false);
}

bool Dlg_Stamp_Lib::Add_Entry() {
    return Add_Stamp(Working);
}

void Dlg_Stamp_Lib::Click_Cell(int row, int column) {
    ZK_Stamp* stamp = Working.entries.GetAt(row);
    switch (column) {
    case Col_Preview: {
        Dlg_StampView view;
        view.m_Stamp = stamp;
        view.DoModal();
        break;
    }
    case Col_Name:
        Rename(row);
        break;
    case Col_Delete:
        UpdateData(TRUE);
        // Later entries move up to close the gap, so Delete_Row must follow to keep rows and
        // entries aligned; the stamp pointer is not used again.
        Working.Remove_At(row);
        Delete_Row(row);
        break;
    case Col_Code: {
        Dlg_Psd dialog;
        dialog.m_Stamp = stamp;
        if (dialog.DoModal() == IDOK)
            Show_Cell(row, Col_Code);
        break;
    }
    case Col_Validity: {
        Dlg_Date dialog;
        dialog.m_Stamp = stamp;
        if (dialog.DoModal() == IDOK)
            Show_Cell(row, Col_Validity);
        break;
    }
    case Col_Size: {
        Dlg_StampSize dialog;
        dialog.m_Stamp = stamp;
        if (dialog.DoModal() == IDOK)
            Show_Cell(row, Col_Size);
        break;
    }
    case Col_Kind:
        Choose_Kind(row);
        break;
    case Col_State:
        stamp->enabled = stamp->enabled != 0 ? 0 : 1;
        Show_Cell(row, Col_State);
        break;
    default:
        break;
    }
}

void Dlg_Stamp_Lib::Rename(int row) {
    ZK_Stamp* stamp = Working.entries.GetAt(row);
    Dlg_Str dialog;
    dialog.m_Mode = Dlg_Str::Stamp_Name;
    dialog.m_Text = stamp->name;
    if (dialog.DoModal() != IDOK)
        return;
    const CString name = Clean_Library_Name(dialog.m_Text);
    if (name.IsEmpty())
        return;
    // Goes through the library instead of assigning the name, because the library can refuse it;
    // the user is then told of a duplicate and the cell is left as it is.
    if (!Working.Rename(*stamp, name)) {
        host::gui::ShowMessageBox(this, CString(L"印章库中已有同名印章 !"), CString(L"Zenkor"),
                                  MB_OK | MB_ICONINFORMATION);
        return;
    }
    Show_Cell(row, Col_Name);
}

void Dlg_Stamp_Lib::Choose_Kind(int row) {
    ZK_Stamp* stamp = Working.entries.GetAt(row);
    CStringArray kinds;
    for (const wchar_t* kind : {L"注册章", L"出图章", L"项目章", L"竣工章", L"不分类"})
        kinds.Add(CString(kind));
    // A kind outside the list (from a damaged file) preselects nothing.
    const int current = stamp->kind >= 0 && stamp->kind < kinds.GetSize() ? stamp->kind : -1;
    // The result is an index into kinds and is stored as the kind; a negative one means nothing
    // was chosen and changes nothing.
    const int chosen = Choose_From_Popup(CString(L"印章类型"), kinds, 0, 120, current);
    if (chosen < 0)
        return;
    stamp->kind = chosen;
    Show_Cell(row, Col_Kind);
}
