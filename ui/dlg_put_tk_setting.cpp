/*
 * Manages a folder of frame files and the settings for inserting them. Frames and the list run in
 * parallel: row i shows Frames[i], and adding, deleting and renaming change the file on disk
 * first, then the object and the row, so a failed file operation leaves the list as it was. The
 * selected row decides what OnPaint draws in the preview. The settings are copied from
 * g_BPlot_Config at opening, edited in members, and copied back by OnOK, which OnCancel calls as
 * well.
 */
#include "ui/dlg_put_tk_setting.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/gui/message_map.h"
#include "host/os/path.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/selection.h"
#include "shell/spaces_entities.h"
#include "tklib/frame_analysis.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_pos_select.h"
#include "ui/dlg_str.h"
#include "ui/path_label.h"

#include <algorithm>
#include <memory>

// Cleared while a selection of the scale-step combo is handled, so that the focus it loses meanwhile
// does not read the combo's text as typed.
Adesk::UInt8 g_Scale_Combo_Ready = 1;

namespace {

// These indices must match the order of the InsertColumn calls in OnInitDialog; column 0 holds the
// row number and does not react to clicks.
constexpr int kCol_Name = 1;
constexpr int kCol_Delete = 2;
constexpr int kCol_Redefine = 3;
constexpr const wchar_t* kFrame_Extension = L".dxf";

void Information(CWnd* owner, const CString& text, const CString& caption) {
    host::gui::ShowMessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

CString With_Path(const wchar_t* format, const CString& path) {
    CString text;
    text.Format(format, path);
    return text;
}

// "文件 … 无法重新生成 !" followed by the cause the last error of the failed write gives.
CString Not_Written_Message(const CString& path) {
    // The error code is read first, before the text formatting below can make calls that change
    // it. Callers reset it to ERROR_SUCCESS before the write.
    const CString cause = File_Error_Cause(path, GetLastError());
    CString text = With_Path(L"文件\n\n%s\n\n无法重新生成 !", path);
    if (!cause.IsEmpty())
        text += CString(L"\n\n原因：") + cause + L" !";
    return text;
}

// "文件 … 无法重新生成 !" for a frame file whose name another file (not a listed frame) or a
// folder already takes.
CString Taken_Name_Message(const CString& path) {
    // Kind 2 is the folder case, whose cause comes from File_Error_Cause; any other kind is
    // reported as an existing file that is not overwritten.
    const CString cause = g_File_Helper.Path_Kind(path) == 2
                              ? File_Error_Cause(path, ERROR_SUCCESS)
                              : CString(L"已有同名文件（不是列出的图框），不覆盖");
    return With_Path(L"文件\n\n%s\n\n无法重新生成 !", path) + CString(L"\n\n原因：") + cause + L" !";
}

// Sets the flag back when the handler is left, however it is left.
class Combo_Busy {
public:
    Combo_Busy() { g_Scale_Combo_Ready = 0; }
    ~Combo_Busy() { g_Scale_Combo_Ready = 1; }
    // Copying is barred because the destructor of a copy would set the flag back while the handler
    // is still running.
    Combo_Busy(const Combo_Busy&) = delete;
    Combo_Busy& operator=(const Combo_Busy&) = delete;
};

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Put_TK_Setting, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_PTK_LIST, &Dlg_Put_TK_Setting::OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_PTK_LIST, &Dlg_Put_TK_Setting::OnListDoubleClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PTK_LIST, &Dlg_Put_TK_Setting::OnListItemChanged)
ON_BN_CLICKED(IDC_PTK_ADD, &Dlg_Put_TK_Setting::Add_Frame)
ON_BN_CLICKED(IDC_PTK_LABEL_POSITION, &Dlg_Put_TK_Setting::Pick_Label_Position)
ON_STN_CLICKED(IDC_PTK_FOLDER, &Dlg_Put_TK_Setting::OnFolderClick)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PTK_MODE_CENTRE, IDC_PTK_MODE_FIT, &Dlg_Put_TK_Setting::OnMode)
ON_CBN_SELCHANGE(IDC_PTK_STEP, &Dlg_Put_TK_Setting::OnStepSelect)
ON_CBN_KILLFOCUS(IDC_PTK_STEP, &Dlg_Put_TK_Setting::OnStepKillFocus)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Put_TK_Setting::Dlg_Put_TK_Setting(CWnd* parent) : CAcUiDialog(IDD_DLG_PUT_TK_SETTING, parent) {}

Dlg_Put_TK_Setting::~Dlg_Put_TK_Setting() {
    // Frames holds plain pointers to objects this dialog owns. OnOK already clears them; this
    // covers a dialog destroyed without passing through it.
    Clear_Frame_Files(Frames);
}

void Dlg_Put_TK_Setting::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PTK_LIST, m_List);
    DDX_Text(dx, IDC_PTK_FOLDER, Folder);
    // Mode is the zero-based index within the radio group that starts at IDC_PTK_MODE_CENTRE, so 0
    // to 2 are its usable values.
    DDX_Radio(dx, IDC_PTK_MODE_CENTRE, Mode);
}

BOOL Dlg_Put_TK_Setting::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Dress_Picture_Button(*this, m_Close, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    Dress_Picture_Button(*this, m_Add, IDC_PTK_ADD, IDI_ADD_HOVER, IDI_ADD);
    Dress_Picture_Button(*this, m_Label, IDC_PTK_LABEL_POSITION, IDI_ACTION_HOVER, IDI_ACTION);
    Attach_List_Tip(m_Tip, *this, &m_List, CString(L"双击空白处录入新图框"));
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT client{};
    m_List.GetClientRect(&client);
    // The columns take 2 + 6 + 2 + 2 = 12 of 12.5 units, leaving half a unit free. With a client
    // width of 500, u is 40, the columns are 80, 240, 80 and 80 wide, and 20 pixels remain.
    const double u = (client.right - client.left) / 12.5;
    m_List.InsertColumn(0, L"序 号", LVCFMT_CENTER, static_cast<int>(2 * u));
    m_List.InsertColumn(1, L" 图    框 ", LVCFMT_CENTER, static_cast<int>(6 * u));
    m_List.InsertColumn(2, L"删 除", LVCFMT_CENTER, static_cast<int>(2 * u));
    m_List.InsertColumn(3, L"重定义", LVCFMT_CENTER, static_cast<int>(2 * u));

    const BPlot_Config& config = g_BPlot_Config;
    Folder = config.Frame_Library_Folder;
    // A configured value outside 0..2 has no radio button, so it falls back to 2.
    Mode = config.Frame_Insert_Mode >= 0 && config.Frame_Insert_Mode <= 2 ? config.Frame_Insert_Mode : 2;
    Step = config.Frame_Scale_Modulus;
    Custom_Percent = config.Frame_Scale_Percent;
    Label_Position = config.Frame_Scale_Text_Position;
    Fill_Scale_Steps();
    // Must come before Refill_List, which starts by reading the controls back: otherwise the
    // folder and mode just taken from the configuration would be replaced by what the controls
    // held at creation.
    UpdateData(FALSE);
    Refill_List();
    SetDlgItemText(IDC_PTK_LABEL_POSITION, Label_Position_Name(Label_Position));
    return TRUE;
}

BOOL Dlg_Put_TK_Setting::PreTranslateMessage(MSG* msg) {
    // The tip control sees mouse messages only when they are relayed, and this has to happen
    // before the dialog handles them.
    m_Tip.RelayEvent(msg);
    return CAcUiDialog::PreTranslateMessage(msg);
}

// Rebuilds the combo from Step and Custom_Percent. Step is the index of the selected row, and
// Scale_Step_Items may give a new one along with the items, so it is assigned before the selection
// is set.
void Dlg_Put_TK_Setting::Fill_Scale_Steps() {
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PTK_STEP));
    if (combo == nullptr)
        return;
    CStringArray items;
    Step = Scale_Step_Items(Step, Custom_Percent, items);
    combo->ResetContent();
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        combo->AddString(items[i]);
    // An index past the end of the items selects row 1 instead.
    combo->SetCurSel(Step < items.GetSize() ? Step : 1);
}

void Dlg_Put_TK_Setting::OnStepSelect() {
    const Combo_Busy busy;
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PTK_STEP));
    const int selected = combo->GetCurSel();
    // Choosing the row already in force changes nothing, and -1 means that no row is selected.
    if (selected < 0 || selected == Step)
        return;
    CString text;
    // The text is taken from the chosen row, because the edit part of a combo still shows the old
    // text when CBN_SELCHANGE arrives.
    combo->GetLBText(selected, text);
    Parse_Scale_Step(text, Step, Custom_Percent);
    Fill_Scale_Steps();
}

// Takes typed text when the focus leaves the combo. The refill then shows the value as parsed, not
// as typed.
void Dlg_Put_TK_Setting::OnStepKillFocus() {
    if (g_Scale_Combo_Ready == 0)
        return;
    CString text;
    GetDlgItemText(IDC_PTK_STEP, text);
    Parse_Scale_Step(text, Step, Custom_Percent);
    Fill_Scale_Steps();
}

void Dlg_Put_TK_Setting::OnMode(UINT) {
    // Reads the clicked radio button into Mode at once.
    UpdateData(TRUE);
}

// Frames[row] must exist already and row must be the next free list index, which keeps the two in
// step. The shown number is one higher: row 0 shows 1.
void Dlg_Put_TK_Setting::Add_Row(int row) {
    CString number;
    number.Format(L"%2d", row + 1);
    m_List.InsertItem(row, number);
    m_List.SetItemText(row, kCol_Name, Frames[row]->Shown_Name());
    m_List.SetItemText(row, kCol_Delete, L"DEL");
    m_List.SetItemText(row, kCol_Redefine, L"REDEFINE");
}

// Reads the folder from its control, lists its frame files anew and rebuilds every row. Callers
// that set Folder in code must therefore write it to the control first.
void Dlg_Put_TK_Setting::Refill_List() {
    UpdateData(TRUE);
    List_Frame_Files(Folder, Frames);
    m_List.DeleteAllItems();
    m_List.Clickable_Columns.setLogicalLength(0);
    for (const int column : {kCol_Name, kCol_Delete, kCol_Redefine})
        m_List.Clickable_Columns.append(column);
    for (int row = 0; row < Frames.GetSize(); ++row)
        Add_Row(row);
    // Selecting the first row gives the preview a frame to draw; an empty folder leaves it black.
    if (!Frames.IsEmpty())
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void Dlg_Put_TK_Setting::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // A click outside the rows reports item -1 and must not reach the row actions.
    if (cell->iItem < 0 || cell->iSubItem < 0 || cell->iItem >= Frames.GetSize())
        return;
    switch (cell->iSubItem) {
    case kCol_Name:
        Rename_Frame(cell->iItem);
        break;
    case kCol_Delete:
        Delete_Frame(cell->iItem);
        break;
    case kCol_Redefine:
        Redefine_Frame(cell->iItem);
        break;
    default:
        break;
    }
}

void Dlg_Put_TK_Setting::OnListDoubleClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // Adds a frame only when the double click hit no row and no row is selected.
    if (cell->iItem < 0 && m_List.First_Selected_Row() < 0)
        Add_Frame();
}

// Asks for a repaint of the preview area alone; OnPaint finds the selected row itself. The
// arguments are not used, which lets Redefine_Frame call this with null pointers.
void Dlg_Put_TK_Setting::OnListItemChanged(NMHDR*, LRESULT*) {
    CRect preview;
    GetDlgItem(IDC_PTK_PREVIEW)->GetWindowRect(&preview);
    ScreenToClient(&preview);
    InvalidateRect(&preview, TRUE);
}

bool Dlg_Put_TK_Setting::Pick_Entities(const CString& prompt, AcDbObjectIdArray& ids) {
    BeginEditorCommand();
    const bool picked = Toolkit_Selection::Select_Entities(prompt, ids, false, false);
    // Ends the editor command whether or not something was picked, so the dialog returns after a
    // cancelled selection too.
    CompleteEditorCommand(TRUE);
    return picked;
}

// Letter case is ignored as Windows does for file names, so "A1.dxf" and "a1.DXF" clash. A rename
// passes its own row as except_row; -1 leaves out no row.
bool Dlg_Put_TK_Setting::Name_Listed(const CString& file_name, int except_row) const {
    for (int row = 0; row < Frames.GetSize(); ++row)
        if (row != except_row && Frames[row]->File_Name.CompareNoCase(file_name) == 0)
            return true;
    return false;
}

// Picks the entities, asks for a name, checks it against the list and then the disk, and writes
// the file. The row is added only after the write succeeded, so each earlier return leaves the
// list unchanged.
void Dlg_Put_TK_Setting::Add_Frame() {
    UpdateData(TRUE);
    AcDbObjectIdArray ids;
    if (!Pick_Entities(CString(L"\n选择图框："), ids))
        return;
    Dlg_Str name_dialog(this);
    name_dialog.m_Mode = Dlg_Str::New_Frame_Name;
    if (name_dialog.DoModal() != IDOK)
        return;
    const CString file_name = name_dialog.m_Text + kFrame_Extension;
    if (Name_Listed(file_name, -1)) {
        Information(this, CString(L"图框重名 !"), CString(L"图框重名报错"));
        return;
    }
    // Held by a unique_ptr so that the error returns below free it; release hands it to Frames
    // once the file exists.
    auto frame = std::make_unique<Single_TK>();
    frame->File_Name = file_name;
    frame->Path = host::os::PathJoin(Folder, file_name);
    // A file of that name that is not listed (no frame block in it, or a folder) is never replaced:
    // the frame file cannot be made there, as a failed write says.
    if (g_File_Helper.Path_Kind(frame->Path) != 0) {
        Information(this, Taken_Name_Message(frame->Path), CString(L"文件报错"));
        return;
    }
    // Clears any older error code, so that a failure is not explained by an unrelated earlier
    // call.
    SetLastError(ERROR_SUCCESS);
    if (!Toolkit_Spaces_Entities::Export_Selection_To_Dwg(ids, frame->Path, CString(L"Z_TK_BK"))) {
        Information(this, Not_Written_Message(frame->Path), CString(L"文件报错"));
        return;
    }
    const int row = static_cast<int>(Frames.GetSize());
    Frames.Add(frame.release());
    Add_Row(row);
    // OnPaint draws the first selected row, so the others are deselected; a row above that stayed
    // selected would keep its own preview.
    for (int other = 0; other < row; ++other)
        m_List.SetItemState(other, 0, LVIS_SELECTED);
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void Dlg_Put_TK_Setting::Delete_Frame(int row) {
    UpdateData(TRUE);
    if (row < 0 || row >= Frames.GetSize())
        return;
    Single_TK* frame = Frames[row];
    // The file goes first. If it cannot be deleted, the row and the object stay, still matching
    // the folder.
    if (!g_File_Helper.Delete_File(frame->Path)) {
        Information(this, With_Path(L"文件\n\n%s\n\n无法删除 !", frame->Path), CString(L"文件删除报错"));
        return;
    }
    m_List.DeleteItem(row);
    Frames.RemoveAt(row);
    delete frame;
    // Rows below the deleted one move up and need new numbers: deleting row 1 of four leaves rows
    // 1 and 2, which now show 2 and 3.
    for (int following = row; following < m_List.GetItemCount(); ++following) {
        CString number;
        number.Format(L"%2d", following + 1);
        m_List.SetItemText(following, 0, number);
    }
    m_List.Invalidate();
}

// Writes a new selection over the file of an existing frame. Its name, path and row stay the same,
// so only the preview has to be refreshed.
void Dlg_Put_TK_Setting::Redefine_Frame(int row) {
    UpdateData(TRUE);
    if (row < 0 || row >= Frames.GetSize())
        return;
    AcDbObjectIdArray ids;
    if (!Pick_Entities(CString(L"\n选择用来重新定义图框的图形："), ids))
        return;
    const CString path = Frames[row]->Path;
    SetLastError(ERROR_SUCCESS);
    if (!Toolkit_Spaces_Entities::Export_Selection_To_Dwg(ids, path, CString(L"Z_TK_BK"))) {
        Information(this, Not_Written_Message(path), CString(L"文件报错"));
        return;
    }
    OnListItemChanged(nullptr, nullptr);
}

void Dlg_Put_TK_Setting::Rename_Frame(int row) {
    UpdateData(TRUE);
    if (row < 0 || row >= Frames.GetSize())
        return;
    Single_TK* frame = Frames[row];
    Dlg_Str name_dialog(this);
    name_dialog.m_Mode = Dlg_Str::Frame_Name;
    name_dialog.m_Text = frame->Shown_Name();
    if (name_dialog.DoModal() != IDOK)
        return;
    const CString file_name = name_dialog.m_Text + kFrame_Extension;
    // The frame's own name, in any letter case, counts as no change. Without this return the disk
    // check below would find the frame's own file and report an error.
    if (file_name.CompareNoCase(frame->File_Name) == 0)
        return;
    if (Name_Listed(file_name, row)) {
        Information(this, CString(L"图框重名 !"), CString(L"图框重名报错"));
        return;
    }
    // Any other file of that name, in any letter case, is never replaced: the rename fails as the
    // move onto an existing file does.
    const CString path = host::os::PathJoin(Folder, file_name);
    if (g_File_Helper.Path_Kind(path) != 0 || !g_File_Helper.Rename_File(frame->Path, path)) {
        Information(this, With_Path(L"文件\n\n%s\n\n无法修改文件名 !", frame->Path),
                    CString(L"文件改名报错"));
        return;
    }
    // The name and path are updated only after the file has moved, so they keep pointing at the
    // existing file when the rename fails.
    frame->File_Name = file_name;
    frame->Path = path;
    m_List.SetItemText(row, kCol_Name, frame->Shown_Name());
}

void Dlg_Put_TK_Setting::Pick_Label_Position() {
    const int chosen = Choose_Label_Position(CString(L"选择文字位置"), Label_Position);
    // A negative result means nothing was chosen, and the position stays.
    if (chosen < 0)
        return;
    Label_Position = chosen;
    SetDlgItemText(IDC_PTK_LABEL_POSITION, Label_Position_Name(Label_Position));
}

void Dlg_Put_TK_Setting::OnFolderClick() {
    UpdateData(TRUE);
    g_Last_Browse_Folder = Folder;
    CString chosen;
    if (!g_File_Helper.Browse_For_Folder(this, CString(L"请选择图框文件所在文件夹..."), chosen))
        return;
    Folder = chosen;
    // Shows the new folder before Refill_List reads the control; without it the old text would be
    // read back over Folder.
    UpdateData(FALSE);
    Refill_List();
}

void Dlg_Put_TK_Setting::OnMouseMove(UINT flags, CPoint point) {
    CRect label;
    GetDlgItem(IDC_PTK_FOLDER)->GetWindowRect(&label);
    ScreenToClient(&label);
    const bool over = label.PtInRect(point) != FALSE;
    // Repaints the label only when the cursor crosses its edge, not at every move. OnCtlColor
    // reads the flag during that repaint and colours the text by it.
    if (over != (g_Path_Label_Hover != 0)) {
        g_Path_Label_Hover = over ? 1 : 0;
        GetDlgItem(IDC_PTK_FOLDER)->Invalidate();
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

HBRUSH Dlg_Put_TK_Setting::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control == nullptr || control->GetDlgCtrlID() != IDC_PTK_FOLDER)
        return brush;
    Colour_Path_Label(*this, dc, m_Bold_Font, g_Path_Label_Hover != 0);
    return brush;
}

// Fills the preview black, then draws the selected frame's segments scaled to fit and centred. The
// paint DC is created before any return because it validates the window; otherwise WM_PAINT would
// keep coming.
void Dlg_Put_TK_Setting::OnPaint() {
    CPaintDC dc(this);
    CRect area;
    GetDlgItem(IDC_PTK_PREVIEW)->GetWindowRect(&area);
    ScreenToClient(&area);
    dc.FillSolidRect(&area, RGB(0, 0, 0));
    const int row = m_List.First_Selected_Row();
    if (row < 0 || row >= Frames.GetSize())
        return;
    AcGePoint2dArray starts;
    AcGePoint2dArray ends;
    if (!Frame_File_Segments(Frames[row]->Path, starts, ends, nullptr) || starts.isEmpty())
        return;
    // The bounds need both ends of every segment, so the two arrays are joined for measuring.
    AcGePoint2dArray points = starts;
    points.append(ends);
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    Toolkit_Spaces_Entities::Point2d_Array_Bounds(points, min_x, max_x, min_y, max_y);
    area.DeflateRect(5, 5);
    // A drawing without width or height, such as a single horizontal line, gets 1.0 for that
    // direction instead of a division by zero.
    const double kx = max_x - min_x > 0.0 ? area.Width() / (max_x - min_x) : 1.0;
    const double ky = max_y - min_y > 0.0 ? area.Height() / (max_y - min_y) : 1.0;
    // The smaller factor keeps the proportions and fits both ways: a 420 x 300 drawing in a 210 x
    // 200 area gives 0.5 and 0.667, so 0.5 is used and it covers 210 x 150 pixels.
    const double k = std::min(kx, ky);
    // x0, y0 is the pixel of the drawing's lower left corner. Drawing y grows upwards and pixel y
    // downwards, so half the height is added here and y is subtracted below.
    const int x0 = static_cast<int>((area.left + area.right) / 2 - (max_x - min_x) / 2.0 * k);
    const int y0 = static_cast<int>((area.top + area.bottom) / 2 + (max_y - min_y) / 2.0 * k);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&pen);
    for (int i = 0; i < starts.length() && i < ends.length(); ++i) {
        dc.MoveTo(static_cast<int>((starts[i].x - min_x) * k + x0),
                  static_cast<int>(y0 - (starts[i].y - min_y) * k));
        dc.LineTo(static_cast<int>((ends[i].x - min_x) * k + x0),
                  static_cast<int>(y0 - (ends[i].y - min_y) * k));
    }
    // The old pen goes back before the new one is destroyed, since a GDI pen must not be deleted
    // while selected in a DC.
    dc.SelectObject(old);
}

// Copies the members to g_BPlot_Config and closes. Step, Custom_Percent and Label_Position have no
// data exchange of their own; their handlers have kept them current.
void Dlg_Put_TK_Setting::OnOK() {
    if (!UpdateData(TRUE))
        return;
    BPlot_Config& config = g_BPlot_Config;
    config.Frame_Library_Folder = Folder;
    config.Frame_Insert_Mode = Mode;
    config.Frame_Scale_Modulus = Step;
    config.Frame_Scale_Percent = Custom_Percent;
    config.Frame_Scale_Text_Position = Label_Position;
    Clear_Frame_Files(Frames);
    EndDialog(IDOK);
}

void Dlg_Put_TK_Setting::OnCancel() {
    // Closing by Escape or the caption button therefore keeps the settings too; the dialog has no
    // way to discard them.
    OnOK();
}

void Run_Frame_Insert_Settings() {
    // Stays in scope for the whole dialog, so the template and the other resources are looked up
    // in this module.
    CAcModuleResourceOverride resources;
    Dlg_Put_TK_Setting dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.DoModal();
}
