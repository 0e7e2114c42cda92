/*
 * Formats the sizes, scales and remarks of a batch list and sets up the modeless dialog that shows
 * it. The first data exchange, inside the base OnInitDialog, ties the list, the buttons and the
 * progress bar to their controls; the rest of OnInitDialog configures them and links the list and
 * the output options to the dialog's own Range_Set and Options. Choices then travel from the
 * controls to members by UpdateData, and from there into Options by Take_Controls. Some global
 * pointers may refer to this dialog or its members, so the destructor withdraws them.
 */
#include "ui/dlg_bplot1.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/icons.h"
#include "host/gui/main_window.h"
#include "host/gui/window_messages.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/string_utils.h"
#include "ui/output_option_combos.h"

#include <algorithm>
#include <cmath>

namespace {

const wchar_t* const kColumns[] = {L"序 号",    L"预 览",    L"  文 件 名  ", L"删 除",
                                   L"纸张尺寸", L"打印比例", L"图面尺寸",     L"备 注"};
// The order is shared with m_Buttons and with both icon arrays in OnInitDialog: entry i of each
// belongs to the same button.
const int kPic_Buttons[] = {IDOK, IDCANCEL, IDC_BP1_NAMING, IDC_BP1_SCALE_FILTER, IDC_BP1_ABORT};

// A size in whole units, halves rounded up, never through an integer type: any size a drawing
// gives shows; from 1e15 on, where more digits tell nothing, in scientific form.
CString Whole_Units(double value) {
    CString text;
    // The format alone rounds an exact half to the even neighbour and would show 12.5 as 12;
    // adding 0.5 and taking the floor gives 13.
    if (std::abs(value) < 1e15)
        text.Format(L"%.0f", std::floor(value + 0.5));
    else
        text.Format(L"%.6g", value);
    return text;
}

} // namespace

CString Drawing_Size_Text(double width, double height) {
    // The smaller side chooses the decimals for both, so that it keeps its meaningful digits: 420
    // by 5.5 gives "420.0x5.5".
    const double m = std::min(width, height);
    CString text;
    if (m >= 10)
        text = Whole_Units(width) + CString(L"x") + Whole_Units(height);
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
    if (scale >= 1e15)
        return CString(L"1:") + Whole_Units(scale);
    if (scale >= 1) {
        Format_Number(scale, number);
        return CString(L"1:") + number;
    }
    // Scales below 1 are shown as enlargements through their reciprocal: 0.25 gives 1 / 0.25 = 4,
    // so "4:1". The limit also keeps zero and negative scales away from the division.
    if (scale > 1e-5) {
        Format_Number(1 / scale, number);
        return number + CString(L":1");
    }
    return CString();
}

CString Paper_Remark(int format, const MyPaper& paper) {
    if (Format_Of(format) == Plot_Format::Dwg)
        return CString();
    // DWF skips only the upper limit; a paper that is too small is still reported for it.
    if (Format_Of(format) != Plot_Format::Dwf && Paper_Too_Large(paper))
        return CString(L"提示：纸张尺寸过大");
    if (Paper_Too_Small(paper))
        return CString(L"提示：纸张尺寸过小");
    return CString();
}

CString Beyond_Any_Paper_Text(int sheets) {
    CString text;
    text.Format(L"有 %d 张图纸按此打印比例算出的纸张尺寸超过 %d mm，这些图纸的纸张和比例未修改 !", sheets,
                Largest_Paper_Millimetres);
    return text;
}

double Range_Scale_On(const Plot_Drawing1& range, const MyPaper& paper) {
    const double across = range.Portrait ? paper.Short_Side : paper.Long_Side;
    const double up = range.Portrait ? paper.Long_Side : paper.Short_Side;
    // The larger ratio wins so that both sides fit: a landscape range of 50000 by 20000 on 420 by
    // 297 gives about 119.0 and 67.3, so 119.0. Both paper sides must be above zero.
    return std::max(range.Width / across, range.Height / up);
}

BEGIN_MESSAGE_MAP(Dlg_BPlot1, CAcUiDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &Dlg_BPlot1::OnKeepFocus)
ON_NOTIFY(NM_CLICK, IDC_BP1_LIST, &Dlg_BPlot1::OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_BP1_LIST, &Dlg_BPlot1::OnListRightClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_BP1_LIST, &Dlg_BPlot1::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_BP1_LIST, &Dlg_BPlot1::OnItemChanged)
ON_BN_CLICKED(IDC_BP1_NAMING, &Dlg_BPlot1::OnNaming)
ON_BN_CLICKED(IDC_BP1_SCALE_FILTER, &Dlg_BPlot1::OnScaleFilter)
ON_CBN_SELCHANGE(IDC_BP1_FORMAT, &Dlg_BPlot1::OnFormatChange)
ON_CBN_SELCHANGE(IDC_BP1_FOLDER_MODE, &Dlg_BPlot1::OnFolderModeChange)
ON_BN_CLICKED(IDC_BP1_MERGE_PDF, &Dlg_BPlot1::OnMergeCheck)
ON_BN_CLICKED(IDC_BP1_SAVE_AS_BLOCK, &Dlg_BPlot1::OnBlockCheck)
ON_BN_CLICKED(IDC_BP1_ABORT, &Dlg_BPlot1::OnAbort)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_BPlot1::Dlg_BPlot1()
    : CAcUiDialog(IDD_DLG_BPLOT1),
      // The abort button covers the action buttons and the bar the folder row; the list and the
      // options sleep while the batch plots.
      m_Run_Panel(*this, m_Progress, IDC_BP1_ABORT,
                  {IDOK, IDCANCEL, IDC_BP1_SCALE_FILTER, IDC_BP1_NAMING, IDC_BP1_FOLDER_LABEL,
                   IDC_BP1_FOLDER_MODE, IDC_BP1_FOLDER},
                  {IDC_BP1_LIST, IDC_BP1_STYLE, IDC_BP1_STYLE_EDITOR, IDC_BP1_MARGIN, IDC_BP1_FORMAT,
                   IDC_BP1_FOLDER_MODE, IDC_BP1_MERGE_PDF, IDC_BP1_SAVE_AS_BLOCK, IDC_BP1_SIGNATURES,
                   IDC_BP1_FOLDER}) {
    // The store points at a member of the same dialog, so the pointer stays valid as long as the
    // store itself.
    Paper_Store.Set = &Range_Set;
}

Dlg_BPlot1::~Dlg_BPlot1() {
    // Each global is compared first because another dialog may have registered itself since;
    // clearing it blindly would cut that one off.
    if (g_Active_Dwg_Plot_Setting == &Options)
        g_Active_Dwg_Plot_Setting = nullptr;
    if (g_Plot_Range_Set == &Range_Set)
        g_Plot_Range_Set = nullptr;
    if (g_Dlg_BPlot1 == this)
        g_Dlg_BPlot1 = nullptr;
    if (m_Icon != nullptr)
        DestroyIcon(m_Icon);
}

LRESULT Dlg_BPlot1::OnKeepFocus(WPARAM, LPARAM) {
    // Answering TRUE keeps the keyboard focus in this modeless dialog; otherwise AutoCAD takes it
    // back when the mouse leaves the dialog.
    return TRUE;
}

void Dlg_BPlot1::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BP1_LIST, m_List);
    DDX_Control(dx, IDC_BP1_PROGRESS, m_Progress);
    for (std::size_t i = 0; i < std::size(kPic_Buttons); ++i)
        DDX_Control(dx, kPic_Buttons[i], m_Buttons[i]);
    DDX_Control(dx, IDC_BP1_STYLE_EDITOR, m_Style_Editor);
    // The combo positions go unchanged into Options, so reordering the items would change the
    // meaning of the stored numbers.
    DDX_CBIndex(dx, IDC_BP1_FORMAT, Format_Choice);
    DDX_CBIndex(dx, IDC_BP1_FOLDER_MODE, Folder_Mode_Choice);
    DDX_Text(dx, IDC_BP1_FOLDER, Folder_Text);
    DDX_Check(dx, IDC_BP1_MERGE_PDF, Merge_Pdf);
    DDX_Check(dx, IDC_BP1_SAVE_AS_BLOCK, Save_As_Block);
    DDX_Check(dx, IDC_BP1_SIGNATURES, Print_Signatures);
}

BOOL Dlg_BPlot1::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon =
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
    SetIcon(m_Icon, FALSE);
    const int hover_icons[] = {IDI_OK_HOVER, IDI_CANCEL_HOVER, IDI_ACTION_HOVER, IDI_ACTION_HOVER,
                               IDI_ACTION_HOVER};
    const int rest_icons[] = {IDI_OK, IDI_CANCEL, IDI_ACTION, IDI_ACTION, IDI_ACTION};
    for (std::size_t i = 0; i < std::size(m_Buttons); ++i) {
        m_Buttons[i].Set_Icons(hover_icons[i], rest_icons[i], 32);
        m_Buttons[i].Set_Cursor(IDCR_HAND);
        m_Buttons[i].Set_Text_Colour(RGB(255, 0, 0), 0);
        m_Buttons[i].Set_No_Capture(1);
    }
    m_Style_Editor.Set_Icons(IDI_LINEWEIGHT_HOVER, IDI_LINEWEIGHT, 32);
    m_Style_Editor.Set_Cursor(IDCR_HAND);
    m_Style_Editor.Set_No_Capture(1);
    m_Progress.Set_Font_From(this, IDOK);
    m_Output.Attach(*this,
                    Output_Option_Ids{IDC_BP1_FORMAT, IDC_BP1_MARGIN, IDC_BP1_STYLE, IDC_BP1_STYLE_EDITOR},
                    Options);
    // Capturing this is sound because m_Output is a member and ends with the dialog. A changed
    // margin alters the room on the sheet, so all papers are fitted again.
    m_Output.Margin_Changed = [this] { Refit_All_Papers(true); };
    m_List.Range_Set = &Range_Set;
    // Both check box places are kept in client coordinates, the ones used for positioning child
    // windows.
    GetDlgItem(IDC_BP1_MERGE_PDF)->GetWindowRect(&m_Merge_Place);
    ScreenToClient(&m_Merge_Place);
    GetDlgItem(IDC_BP1_SIGNATURES)->GetWindowRect(&m_Signatures_Place);
    ScreenToClient(&m_Signatures_Place);
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int column = 0; column < 8; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER, 1);
    Fill_Format_Combo(*static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FORMAT)), true);
    Fill_Folder_Mode_Combo(*static_cast<CComboBox*>(GetDlgItem(IDC_BP1_FOLDER_MODE)));
    GetDlgItem(IDC_BP1_PROGRESS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_BP1_ABORT)->ShowWindow(SW_HIDE);
    // These values arrive after the base class's exchange, so the check boxes show them only once
    // an UpdateData(FALSE) has run. The first two come from the global configuration, the
    // signatures switch from this dialog's options.
    Merge_Pdf = g_BPlot_Config.Merge_Pdf;
    Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    Print_Signatures = Options.Print_Signatures;
    Init_Margin_Combo();
    return TRUE;
}

BOOL Dlg_BPlot1::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The output controls see each command first; one they handle never reaches the message map.
    if (m_Output.On_Command(wParam, lParam))
        return TRUE;
    return CAcUiDialog::OnCommand(wParam, lParam);
}

// Copies members, not controls, so an UpdateData(TRUE) must come first for the latest choices to
// count. Merge_Pdf and Save_As_Block are not part of this copy.
void Dlg_BPlot1::Take_Controls() {
    Options.Output_Format = Format_Choice;
    Options.Output_Folder_Mode = Folder_Mode_Choice;
    Options.Print_Signatures = Print_Signatures;
}

bool Dlg_BPlot1::Point_In_Control(int id, CPoint point) const {
    RECT rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Takes client coordinates. The left, top and bottom edges lie outside and the right edge
    // inside: for x from 10 to 50, 10 misses and 50 hits.
    return point.x > rect.left && point.x <= rect.right && point.y > rect.top && point.y < rect.bottom;
}
