/*
 * Sets up and closes the dialog that batch plots ranges to a printer or to plt files, and keeps
 * its paper names in step with the chosen printer. Set_Up copies the switches from Options to the
 * controls and then fills the printers, plot styles and list; Take_Switches carries the switches
 * back. Each printer change reloads two parallel paper lists, one of display names and one of
 * canonical names, which are matched by index. Closing stores the settings, erases the markers and
 * hides the window, while during a batch it merely requests a stop.
 */
#include "ui/dlg_bplot3.h"

#include "host/gui/ddx.h"
#include "host/gui/icons.h"
#include "host/gui/window_messages.h"
#include "plot/plot_settings_context.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"

#include <algorithm>

Dlg_BPlot3* g_Dlg_BPlot3 = nullptr;

namespace {

const wchar_t* const kColumns[] = {L"序 号",   L" 预 览 ",    L" 打印份数 ", L" 删 除 ",
                                   L" 纸 张 ", L" 图面尺寸 ", L" 备 注 "};
// The order is shared with m_Buttons and the two icon tables in OnInitDialog; a new button needs
// an entry at the same index in each.
const int kPic_Buttons[] = {IDOK, IDCANCEL, IDC_BP3_ORDER, IDC_BP3_FILTER, IDC_BP3_ABORT};

// Returns -1 when nothing matches. For the list A, b, B and the item b it gives 1, or 2 when last
// is true.
int Index_No_Case(const CStringArray& list, const CString& item, bool last) {
    int found = -1;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i].CompareNoCase(item) != 0)
            continue;
        found = i;
        if (!last)
            break;
    }
    return found;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_BPlot3, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &Dlg_BPlot3::OnKeepFocus)
ON_NOTIFY(NM_CLICK, IDC_BP3_LIST, &Dlg_BPlot3::OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_BP3_LIST, &Dlg_BPlot3::OnListRightClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_BP3_LIST, &Dlg_BPlot3::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_BP3_LIST, &Dlg_BPlot3::OnItemChanged)
ON_CBN_SELCHANGE(IDC_BP3_DEVICE, &Dlg_BPlot3::OnDeviceChange)
ON_BN_CLICKED(IDC_BP3_TO_PAPER, &Dlg_BPlot3::OnOutputKind)
ON_BN_CLICKED(IDC_BP3_TO_PLT, &Dlg_BPlot3::OnOutputKind)
ON_BN_CLICKED(IDC_BP3_FILTER, &Dlg_BPlot3::OnFilter)
ON_BN_CLICKED(IDC_BP3_ORDER, &Dlg_BPlot3::OnOrder)
ON_BN_CLICKED(IDC_BP3_ABORT, &Dlg_BPlot3::OnAbort)
ON_COMMAND(ID_BP3_COUNT_PAPERS, &Dlg_BPlot3::OnCountPapers)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

Dlg_BPlot3::Dlg_BPlot3()
    : CAcUiDialog(IDD_DLG_BPLOT3),
      // The bar and the abort button take the buttons' place; the list, the printer and the options
      // sleep while the batch plots.
      m_Run_Panel(*this, m_Progress, IDC_BP3_ABORT, {IDOK, IDCANCEL, IDC_BP3_FILTER, IDC_BP3_ORDER},
                  {IDC_BP3_LIST, IDC_BP3_DEVICE, IDC_BP3_STYLE, IDC_BP3_STYLE_EDITOR, IDC_BP3_TO_PAPER,
                   IDC_BP3_TO_PLT, IDC_BP3_COLLATE, IDC_BP3_SIGNATURES}) {
    Paper_Store.Set = &Range_Set;
}

// Each global is cleared only if it still points into this dialog, so a pointer that another owner
// has set since is left alone.
Dlg_BPlot3::~Dlg_BPlot3() {
    if (g_Active_Dwg_Plot_Setting == &Options)
        g_Active_Dwg_Plot_Setting = nullptr;
    if (g_Plot_Range_Set == &Range_Set)
        g_Plot_Range_Set = nullptr;
    if (g_Dlg_BPlot3 == this)
        g_Dlg_BPlot3 = nullptr;
}

// TRUE tells the host to leave the keyboard focus in the dialog instead of taking it back for the
// drawing window.
LRESULT Dlg_BPlot3::OnKeepFocus(WPARAM, LPARAM) {
    return TRUE;
}

void Dlg_BPlot3::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BP3_LIST, m_List);
    DDX_Control(dx, IDC_BP3_PROGRESS, m_Progress);
    for (std::size_t i = 0; i < std::size(kPic_Buttons); ++i)
        DDX_Control(dx, kPic_Buttons[i], m_Buttons[i]);
    DDX_CBIndex(dx, IDC_BP3_DEVICE, Device_Index);
    // The value is the position within the radio group: 0 plots to paper, 1 to plt files.
    DDX_Radio(dx, IDC_BP3_TO_PAPER, Output_Kind);
    DDX_Check(dx, IDC_BP3_AUTO_ROTATE, Auto_Rotate);
    DDX_Check(dx, IDC_BP3_COLLATE, Collate);
    DDX_Check(dx, IDC_BP3_SIGNATURES, Plot_Signatures);
}

BOOL Dlg_BPlot3::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the list, progress bar and buttons to
    // their windows; the set-up below would fail before that.
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    const int hover_icons[] = {IDI_OK_HOVER, IDI_CANCEL_HOVER, IDI_ACTION_HOVER, IDI_ACTION_HOVER,
                               IDI_ACTION_HOVER};
    const int rest_icons[] = {IDI_OK, IDI_CANCEL, IDI_ACTION, IDI_ACTION, IDI_ACTION};
    for (std::size_t i = 0; i < std::size(m_Buttons); ++i) {
        Dress_Picture_Button(*this, m_Buttons[i], kPic_Buttons[i], hover_icons[i], rest_icons[i]);
        m_Buttons[i].Set_No_Capture(1);
    }
    m_Progress.Set_Font_From(this, IDOK);
    m_Output.Attach(*this, Output_Option_Ids{0, 0, IDC_BP3_STYLE, IDC_BP3_STYLE_EDITOR}, Options);
    m_List.Range_Set = &Range_Set;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int column = 0; column < 7; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER, 1);
    Take_Switches();
    return TRUE;
}

BOOL Dlg_BPlot3::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_Output.On_Command(wParam, lParam))
        return TRUE;
    return CAcUiDialog::OnCommand(wParam, lParam);
}

// Device_Name has to be set before Fill_Device_Combo, which looks for it among the printers. Only
// the value 1 selects plt files, whereas the other switches count any nonzero value as on.
void Dlg_BPlot3::Set_Up() {
    Device_Name = Options.Paper_Printer_Name;
    Plot_Signatures = Options.Print_Signatures != 0 ? 1 : 0;
    Output_Kind = Options.Paper_To_Plt_Files == 1 ? 1 : 0;
    Auto_Rotate = Options.Paper_Auto_Rotate != 0 ? 1 : 0;
    Collate = Options.Paper_Collate != 0 ? 1 : 0;
    UpdateData(FALSE);
    Fill_Device_Combo(true);
    m_Output.Init_Plot_Style();
    Fill_List(true);
    Set_Output_Columns();
    Restore_Remembered_Rows();
}

// Reads the members, not the controls, so a caller that wants the user's latest input must call
// UpdateData(TRUE) first, as OnCancel does.
void Dlg_BPlot3::Take_Switches() {
    Options.Paper_Printer_Name = Device_Name;
    Options.Print_Signatures = Plot_Signatures;
    Options.Paper_To_Plt_Files = Output_Kind;
    Options.Paper_Auto_Rotate = Auto_Rotate;
    Options.Paper_Collate = Collate;
}

// With refill the combo is rebuilt and a printer chosen; without it, Device_Index must already
// hold the user's selection. The inner block releases the document lock and the context before the
// paper columns are refreshed.
void Dlg_BPlot3::Fill_Device_Combo(bool refill) {
    {
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        CStringArray printers;
        context.Printer_List(printers);
        if (refill) {
            auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_BP3_DEVICE));
            combo->ResetContent();
            for (int i = 0; i < printers.GetSize(); ++i)
                combo->AddString(printers[i]);
            // This index serves both the printer array and the combo, so the combo must keep
            // insertion order. The stored name is tried first, then the context's device, then
            // entry 0. With printers P1 and P2, stored name P9 and context device p2, the result
            // is 1; with no printers it stays -1.
            Device_Index = Index_No_Case(printers, Device_Name, true);
            if (Device_Index < 0) {
                Device_Index = Index_No_Case(printers, context.Device, false);
                if (Device_Index < 0 && printers.GetSize() > 0)
                    Device_Index = 0;
            }
            UpdateData(FALSE);
        }
        // Without a printer the device stays as it was and no paper is offered.
        Display_Papers.RemoveAll();
        Canonical_Papers.RemoveAll();
        if (Device_Index >= 0 && Device_Index < printers.GetSize()) {
            Device_Name = printers[Device_Index];
            context.Set_Device(Device_Name);
            Display_Papers.Copy(context.Local_Media_List);
            Canonical_Papers.Copy(context.Canonical_Media_List);
        }
    }
    Refresh_Paper_Columns(true);
}

void Dlg_BPlot3::OnDeviceChange() {
    UpdateData(TRUE);
    CString text;
    GetDlgItem(IDC_BP3_DEVICE)->GetWindowText(text);
    // Selecting the same printer again skips the reload of its papers.
    if (text.CompareNoCase(Device_Name) != 0)
        Fill_Device_Combo(false);
}

// Works because entry i of both lists describes the same paper. An unknown name, or an index
// beyond the other list, gives an empty string.
CString Dlg_BPlot3::Canonical_Paper_Name(const CString& display) const {
    const int index = Index_No_Case(Display_Papers, display, false);
    return index >= 0 && index < Canonical_Papers.GetSize() ? Canonical_Papers[index] : CString();
}

CString Dlg_BPlot3::Display_Paper_Name(const CString& canonical) const {
    const int index = Index_No_Case(Canonical_Papers, canonical, false);
    return index >= 0 && index < Display_Papers.GetSize() ? Display_Papers[index] : CString();
}

// The remembered paper counts only if the current printer offers it; otherwise the first canonical
// name is used, or an empty string when there are none.
CString Dlg_BPlot3::Default_Paper() const {
    const CString remembered = g_BPlot_Config.Config_Pair_Value(Device_Name);
    const int index = Index_No_Case(Canonical_Papers, remembered, false);
    if (index >= 0)
        return Canonical_Papers[index];
    return Canonical_Papers.GetSize() > 0 ? Canonical_Papers[0] : CString();
}

// For plt files column 2, the number of copies, turns grey and ignores clicks, and collating is
// disabled with it. Each array is emptied before it is filled, so switching back and forth leaves
// no old columns behind.
void Dlg_BPlot3::Set_Output_Columns() {
    const bool to_paper = Output_Kind == 0;
    const auto set = [](AcArray<int>& array, std::initializer_list<int> values) {
        array.setLogicalLength(0);
        for (const int value : values)
            array.append(value);
    };
    if (to_paper) {
        set(m_List.Clickable_Columns, {1, 2, 3, 4});
        set(m_List.Multi_Row_Columns, {2, 3, 4});
        set(m_List.Grey_Columns, {});
    } else {
        set(m_List.Clickable_Columns, {1, 3, 4});
        set(m_List.Multi_Row_Columns, {3, 4});
        set(m_List.Grey_Columns, {2});
    }
    Fit_Column(2);
    m_List.Invalidate();
    GetDlgItem(IDC_BP3_COLLATE)->EnableWindow(to_paper ? TRUE : FALSE);
}

void Dlg_BPlot3::OnOutputKind() {
    UpdateData(TRUE);
    Set_Output_Columns();
}

// One document lock covers all the steps; the remembered rows are saved before the markers are
// erased.
void Dlg_BPlot3::Store_And_Erase_Markers(bool remember_rows) {
    Current_Document_Lock lock;
    if (remember_rows)
        Save_Remembered_Rows();
    Write_Dwg_Plot_Setting(Options);
    Range_Set.Erase_All_Markers();
}

void Dlg_BPlot3::OnCancel() {
    // While the batch plots, Esc and the close box ask to stop it, as the abort button does.
    if (Plotted) {
        Abort_Requested = true;
        return;
    }
    UpdateData(TRUE);
    Take_Switches();
    Store_And_Erase_Markers(false);
    Display_Papers.RemoveAll();
    Canonical_Papers.RemoveAll();
    // The window is hidden, not destroyed, so the object lives on and Set_Up can fill it again.
    ShowWindow(SW_HIDE);
}

void Dlg_BPlot3::OnAbort() {
    // Only raises the flag; the batch ends when the code that runs it reads the flag.
    Abort_Requested = true;
}

void Dlg_BPlot3::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button& button : m_Buttons)
        button.Track_Hover();
    m_Output.Track_Hover();
    CAcUiDialog::OnMouseMove(flags, point);
}
