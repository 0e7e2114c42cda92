// Dialog 806: its data, opening, the sheet list with its names and checks, row deletion, the link
// between selection and markers, and the plot hand-over with the engine's hooks.

#include "ui/dlg_bplot2.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/gui/module_instance.h"
#include "plot/batch_run.h"
#include "plot/saved_layout_plot_config.h"
#include "ranges/marker_entities.h"
#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"
#include "shell/zero_padded_number.h"
#include "signs/sign_authorisation.h"
#include "ui/batch_hand_over.h"
#include "ui/dlg_bplot1.h"
#include "ui/frame_sheet_checks.h"
#include "ui/output_option_combos.h"
#include "ui/range_rows.h"

#include <algorithm>

namespace {

// The position in this array is the column number, so the headers have to keep the order of the
// Column enum. A header left out would shift the following ones and leave a null pointer at the
// end, which the loop in OnInitDialog would pass to InsertColumn.
const wchar_t* const kColumns[Dlg_BPlot2::Column_Count] = {L"序 号", L"预 览",    L"  文 件 名  ", L"删 除",
                                                           L"纸 张", L"打印比例", L"图 号",        L"版 次",
                                                           L"日 期", L"备 注"};

// Rows count from 0 in the code and from 1 on screen, padded to four places: row 0 gives "   1",
// row 11 gives "  12".
CString Row_Number_Text(int row) {
    CString text;
    text.Format(L"%4d", row + 1);
    return text;
}

// The paper's sides across and up for the sheet's orientation.
double Scale_For_Paper(const Plot_Drawing2& sheet, const MyPaper& paper) {
    // The larger of the two ratios wins, so the whole window fits in both directions. A window of
    // 42000 x 30000 on a landscape paper of 420 x 297 gives 100 and about 101.01, so the scale is
    // 101.01. Sides under 1 count as 1, which avoids a division by zero.
    const double across = sheet.Portrait ? paper.Short_Side : paper.Long_Side;
    const double up = sheet.Portrait ? paper.Long_Side : paper.Short_Side;
    return std::max(sheet.Window_Width() / std::max(across, 1.0), sheet.Window_Height() / std::max(up, 1.0));
}

// The library's serial prefix with "???" standing for the drawing's name.
CString Serial_Prefix() {
    CString prefix = g_TK_Library.Sequence_Prefix;
    if (prefix.Find(L"???") >= 0)
        prefix.Replace(CString(L"???"), Toolkit_Spaces_Entities::Current_Drawing_Name());
    return prefix;
}

} // namespace

Dlg_BPlot2* g_Dlg_BPlot2 = nullptr;

// Every command id from ID_BP2_COUNT_A4 to ID_BP2_EXPORT_CATALOGUE goes to OnMenu, so those ids
// must stay one unbroken block, and an unrelated command numbered between them would end up there
// too.
BEGIN_MESSAGE_MAP(Dlg_BPlot2, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_BP2_LIST, &Dlg_BPlot2::OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_BP2_LIST, &Dlg_BPlot2::OnListRightClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_BP2_LIST, &Dlg_BPlot2::OnHeaderClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_BP2_LIST, &Dlg_BPlot2::OnItemChanged)
ON_CBN_SELCHANGE(IDC_BP2_FORMAT, &Dlg_BPlot2::OnFormatChange)
ON_CBN_SELCHANGE(IDC_BP2_FOLDER_MODE, &Dlg_BPlot2::OnFolderModeChange)
ON_BN_CLICKED(IDC_BP2_MERGE_PDF, &Dlg_BPlot2::OnMergeClick)
ON_BN_CLICKED(IDC_BP2_SAVE_AS_BLOCK, &Dlg_BPlot2::OnSaveAsBlockClick)
ON_BN_CLICKED(IDC_BP2_ABORT, &Dlg_BPlot2::OnAbort)
ON_BN_CLICKED(IDC_BP2_NUMBERING, &Dlg_BPlot2::OnNumbering)
ON_BN_CLICKED(IDC_BP2_CATALOGUE, &Dlg_BPlot2::OnCatalogue)
ON_COMMAND_RANGE(ID_BP2_COUNT_A4, ID_BP2_EXPORT_CATALOGUE, &Dlg_BPlot2::OnMenu)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &Dlg_BPlot2::OnKeepFocus)
END_MESSAGE_MAP()

Dlg_BPlot2::Dlg_BPlot2(CWnd* parent)
    : CAcUiDialog(IDD_DLG_BPLOT2, parent),
      // The bar and the abort button take the action buttons' place; the list and the options sleep
      // while the batch plots.
      m_Run_Panel(*this, m_Progress, IDC_BP2_ABORT, {IDC_BP2_NUMBERING, IDC_BP2_CATALOGUE, IDOK, IDCANCEL},
                  {IDC_BP2_LIST, IDC_BP2_STYLE, IDC_BP2_STYLE_EDITOR, IDC_BP2_MARGIN, IDC_BP2_FORMAT,
                   IDC_BP2_MERGE_PDF, IDC_BP2_SAVE_AS_BLOCK, IDC_BP2_SIGNATURES, IDC_BP2_STAMPS,
                   IDC_BP2_FOLDER_MODE}) {}

// Each global is compared with this dialog's own address before it is cleared, because by now it
// may point at the data of another dialog, which has to stay in force.
Dlg_BPlot2::~Dlg_BPlot2() {
    if (g_Active_Dwg_Plot_Setting == &Options)
        g_Active_Dwg_Plot_Setting = nullptr;
    if (g_Frame_Sheet_Set == &Sheet_Set)
        g_Frame_Sheet_Set = nullptr;
    if (g_Dlg_BPlot2 == this)
        g_Dlg_BPlot2 = nullptr;
    m_List.Sheet_Set = nullptr;
    // The icon was loaded without LR_SHARED, so the dialog owns it and has to destroy it. It is
    // still null when OnInitDialog never ran or the load failed.
    if (m_Icon != nullptr)
        DestroyIcon(m_Icon);
}

// The first pass also binds the control members to their windows, so m_List, m_Progress and the
// buttons can't be used before it. Later passes carry the choices: UpdateData(TRUE) has to run
// before code relies on members such as Format_Choice or Print_Stamps.
void Dlg_BPlot2::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BP2_LIST, m_List);
    DDX_Control(dx, IDC_BP2_PROGRESS, m_Progress);
    DDX_Control(dx, IDOK, m_Ok);
    DDX_Control(dx, IDCANCEL, m_Cancel);
    DDX_Control(dx, IDC_BP2_NUMBERING, m_Numbering);
    DDX_Control(dx, IDC_BP2_CATALOGUE, m_Catalogue);
    DDX_Control(dx, IDC_BP2_ABORT, m_Abort);
    DDX_Control(dx, IDC_BP2_STYLE_EDITOR, m_Style_Editor);
    DDX_CBIndex(dx, IDC_BP2_FORMAT, Format_Choice);
    DDX_CBIndex(dx, IDC_BP2_FOLDER_MODE, Folder_Mode_Choice);
    DDX_Text(dx, IDC_BP2_FOLDER, Folder_Text);
    DDX_Check(dx, IDC_BP2_MERGE_PDF, Merge_Pdf);
    DDX_Check(dx, IDC_BP2_SAVE_AS_BLOCK, Save_As_Block);
    DDX_Check(dx, IDC_BP2_SIGNATURES, Print_Signatures);
    DDX_Check(dx, IDC_BP2_STAMPS, Print_Stamps);
}

BOOL Dlg_BPlot2::OnInitDialog() {
    // The base class runs the first data exchange, which attaches the controls used in the rest of
    // this method, so it has to come first.
    CAcUiDialog::OnInitDialog();
    m_Icon = static_cast<HICON>(
        LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    SetIcon(m_Icon, FALSE);
    m_Ok.Set_Icons(IDI_OK_HOVER, IDI_OK, 32);
    m_Cancel.Set_Icons(IDI_CANCEL_HOVER, IDI_CANCEL, 32);
    for (Pic_Button* button : {&m_Numbering, &m_Catalogue, &m_Abort})
        button->Set_Icons(IDI_ACTION_HOVER, IDI_ACTION, 32);
    for (Pic_Button* button : {&m_Ok, &m_Cancel, &m_Numbering, &m_Catalogue, &m_Abort}) {
        button->Set_Cursor(IDCR_HAND);
        button->Set_Text_Colour(RGB(255, 0, 0), 0);
        button->Set_No_Capture(1);
    }
    m_Style_Editor.Set_Icons(IDI_LINEWEIGHT_HOVER, IDI_LINEWEIGHT, 32);
    m_Style_Editor.Set_Cursor(IDCR_HAND);
    m_Style_Editor.Set_No_Capture(1);
    m_Progress.Set_Font_From(this, IDOK);
    m_List.Sheet_Set = &Sheet_Set;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The columns start one pixel wide; their real widths come from Auto_Fit_All_Columns at the
    // end of Fill_List, once there is text to measure.
    for (int column = 0; column < Column_Count; ++column)
        m_List.InsertColumn(column, kColumns[column], column == Col_File_Name ? LVCFMT_LEFT : LVCFMT_CENTER,
                            1);
    m_Output.Attach(*this, {IDC_BP2_FORMAT, IDC_BP2_MARGIN, IDC_BP2_STYLE, IDC_BP2_STYLE_EDITOR}, Options);
    // With Unequal_Margins at 0 a new margin makes the paper list and all scales be worked out
    // again. With any other value the papers stay as they are.
    m_Output.Margin_Changed = [this] {
        if (Options.Unequal_Margins == 0)
            Assign_Papers_To_List(true);
    };
    Fill_Format_Combo(*static_cast<CComboBox*>(GetDlgItem(IDC_BP2_FORMAT)), true);
    Fill_Folder_Mode_Combo(*static_cast<CComboBox*>(GetDlgItem(IDC_BP2_FOLDER_MODE)));
    m_Progress.ShowWindow(SW_HIDE);
    m_Abort.ShowWindow(SW_HIDE);
    Merge_Pdf = g_BPlot_Config.Merge_Pdf;
    Save_As_Block = g_BPlot_Config.Dwg_Save_As_Block;
    Print_Signatures = Options.Print_Signatures;
    Print_Stamps = Options.Print_Stamps;
    // This has to follow the filling of the combos, since DDX_CBIndex selects an entry by its
    // index and needs the entry to exist. The check boxes take the values just copied from the
    // configuration and the options.
    UpdateData(FALSE);
    Init_Margin_Combo();
    return TRUE;
}

// The output option controls see each command first; what they handle does not reach the base
// class or the message map.
BOOL Dlg_BPlot2::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_Output.On_Command(wParam, lParam))
        return TRUE;
    return CAcUiDialog::OnCommand(wParam, lParam);
}

// AutoCAD asks a modeless dialog with this message whether it wants to keep the focus. TRUE keeps
// the keyboard here instead of giving it back to the drawing window.
LRESULT Dlg_BPlot2::OnKeepFocus(WPARAM, LPARAM) {
    return TRUE;
}

// Gives null for a row outside the list, such as -1. Methods that receive a row from elsewhere
// test for that; loops bounded by Row_Count() use the result directly.
Plot_Drawing2* Dlg_BPlot2::Sheet(int row) const {
    return row >= 0 && row < Sheet_Set.Sheets.GetSize() ? Sheet_Set.Sheets.GetAt(row) : nullptr;
}

int Dlg_BPlot2::Row_Count() const {
    return static_cast<int>(Sheet_Set.Sheets.GetSize());
}

CString Dlg_BPlot2::Cell_Text(int row, int column) const {
    return m_List.GetItemText(row, column);
}

bool Dlg_BPlot2::Is_Red(int row, int column) const {
    return m_List.Is_Red_Cell(row, column);
}

// The checks call this for every row with either outcome, so a mark left by an earlier check
// disappears once its reason is gone.
void Dlg_BPlot2::Set_Red(int row, int column, bool red) {
    if (red)
        m_List.Add_Red_Cell(row, column);
    else
        m_List.Remove_Red_Cell(row, column);
}

// The numbers are values of Column. A DWG batch greys preview, paper, scale and remark and takes
// no clicks there; the other formats grey nothing, which works because all three sets are emptied
// first. The file name (2) is clickable but never a multi-row column, so names are edited one at a
// time.
void Dlg_BPlot2::Set_Column_Sets() {
    m_List.Clickable_Columns.removeAll();
    m_List.Multi_Row_Columns.removeAll();
    m_List.Grey_Columns.removeAll();
    if (Options.Format() == Plot_Format::Dwg) {
        for (const int c : {2, 3, 6, 7, 8})
            m_List.Clickable_Columns.append(c);
        for (const int c : {3, 6, 7, 8})
            m_List.Multi_Row_Columns.append(c);
        for (const int c : {1, 4, 5, 9})
            m_List.Grey_Columns.append(c);
        return;
    }
    for (const int c : {1, 2, 3, 4, 5, 6, 7, 8})
        m_List.Clickable_Columns.append(c);
    for (const int c : {3, 4, 5, 6, 7, 8})
        m_List.Multi_Row_Columns.append(c);
}

void Dlg_BPlot2::Fit_Column(int column) {
    m_List.Auto_Fit_Column(column, this);
}

void Dlg_BPlot2::Init_Plot_Style_Combo() {
    m_Output.Init_Plot_Style();
}

void Dlg_BPlot2::Init_Margin_Combo() {
    m_Output.Init_Margin();
}

// Builds the list anew from Sheet_Set. The sheets are sorted before the first row is inserted,
// because row i stands for sheet i everywhere in the dialog. Papers are assigned before the files
// are named, since a name whose rule has the letter T depends on the paper. Column widths come
// last, when all texts are in place.
void Dlg_BPlot2::Fill_List() {
    m_List.DeleteAllItems();
    // The red cells are stored by row and column apart from the items, so deleting the items alone
    // would leave old marks on the new rows.
    m_List.Red_Cell_Rows.setLogicalLength(0);
    m_List.Red_Cell_Columns.setLogicalLength(0);
    Set_Column_Sets();
    Sort_Sheets(Sheet_Set.Sheets, Options.Frame_Sheet_Order != 0, Options.Sheet_Order);
    {
        // The dialog is modeless and works outside a command, so the document has to be locked
        // while the markers in the drawing are changed.
        Current_Document_Lock lock;
        for (int i = 0; i < Row_Count(); ++i) {
            Plot_Drawing2* sheet = Sheet(i);
            // The marker gets the number shown in its row, counted from 1. The second argument is
            // the selection state, and -1 is passed here because this call only concerns the
            // number.
            sheet->Set_Marker_State(i + 1, -1);
            m_List.InsertItem(i, Row_Number_Text(i));
            m_List.SetItemText(i, Col_Preview, L"EYE");
            m_List.SetItemText(i, Col_Delete, L"DEL");
            m_List.SetItemText(i, Col_Drawing_Number, sheet->Texts[0]);
            m_List.SetItemText(i, Col_Revision, sheet->Texts[1]);
            m_List.SetItemText(i, Col_Date, sheet->Texts[3]);
        }
    }
    GetDlgItem(IDOK)->EnableWindow(Row_Count() > 0 ? TRUE : FALSE);
    Assign_Papers_To_List(true);
    Name_All_Files();
    Check_Duplicate_Numbers();
    Check_Titles();
    m_List.Auto_Fit_All_Columns(this);
}

// Shows the scale the sheet already holds, while Assign_Papers_To_List computes it afresh. The row
// has to be valid; it is not tested here.
void Dlg_BPlot2::Show_Paper_And_Scale(int row) {
    Plot_Drawing2* sheet = Sheet(row);
    MyPaper paper;
    sheet->Compute_Paper(paper);
    m_List.SetItemText(row, Col_Paper, paper.Display_Name(true, sheet->Portrait));
    m_List.SetItemText(row, Col_Scale, Plot_Scale_Text(sheet->Plot_Scale));
}

// Papers are settled for the whole set first, then each row gets the scale at which its window
// fits its paper. That scale is stored in the sheet and replaces one set earlier through
// Apply_Scale.
void Dlg_BPlot2::Assign_Papers_To_List(bool recompute) {
    Sheet_Set.Assign_Papers(recompute);
    for (int i = 0; i < Row_Count(); ++i) {
        Plot_Drawing2* sheet = Sheet(i);
        MyPaper paper;
        sheet->Compute_Paper(paper);
        m_List.SetItemText(i, Col_Paper, paper.Display_Name(true, sheet->Portrait));
        sheet->Plot_Scale = Scale_For_Paper(*sheet, paper);
        m_List.SetItemText(i, Col_Scale, Plot_Scale_Text(sheet->Plot_Scale));
    }
    Fit_Column(Col_Paper);
    Fit_Column(Col_Scale);
}

// Makes the name in two steps: the sheet builds its part from the naming rule, then the library's
// serial settings are applied for this row. The result overwrites a name typed by hand. Duplicates
// are not checked here, so callers run Check_Duplicate_Names after their last rename.
void Dlg_BPlot2::Name_File(Plot_Drawing2& sheet, int row) {
    sheet.Make_File_Name();
    TK_Library& library = g_TK_Library;
    const CString saved = library.Sequence_Prefix;
    library.Sequence_Prefix = Serial_Prefix();
    sheet.Output_Name = Compose_Sheet_Output_Name(library, row, sheet.File_Name_By_Rule);
    library.Sequence_Prefix = saved;
    // The two leading spaces belong to the cell only. Output_Name stays without them, and its line
    // joiners are shown as the title separator.
    m_List.SetItemText(row, Col_File_Name,
                       CString(L"  ") + Sheet_Display_Name(sheet.Output_Name, library.Title_Separator));
}

void Dlg_BPlot2::Name_All_Files() {
    for (int i = 0; i < Row_Count(); ++i)
        Name_File(*Sheet(i), i);
    Check_Duplicate_Names();
}

// Compares the numbers held in the sheets, not the cell texts, so Texts[0] has to be up to date
// before the call.
void Dlg_BPlot2::Check_Duplicate_Numbers() {
    std::vector<CString> numbers;
    for (int i = 0; i < Row_Count(); ++i)
        numbers.push_back(Sheet(i)->Texts[0]);
    const std::vector<bool> marked = Duplicate_Rows(numbers);
    for (int i = 0; i < Row_Count(); ++i)
        Set_Red(i, Col_Drawing_Number, marked[static_cast<std::size_t>(i)]);
    m_List.Invalidate();
}

void Dlg_BPlot2::Check_Duplicate_Names() {
    std::vector<CString> names;
    for (int i = 0; i < Row_Count(); ++i)
        names.push_back(Sheet(i)->Output_Name);
    const std::vector<bool> marked = Duplicate_Rows(names);
    for (int i = 0; i < Row_Count(); ++i)
        Set_Red(i, Col_File_Name, marked[static_cast<std::size_t>(i)]);
    m_List.Invalidate();
}

// The remarks come back in sheet order, one for each row. The text is written for rows without a
// remark too, so an old remark does not stay behind.
void Dlg_BPlot2::Check_Titles() {
    const std::vector<Title_Remark> remarks = Title_Remarks(Sheet_Set.Sheets);
    for (int i = 0; i < Row_Count(); ++i) {
        const Title_Remark remark = remarks[static_cast<std::size_t>(i)];
        Set_Red(i, Col_Remark, remark != Title_Remark::None);
        m_List.SetItemText(i, Col_Remark, Title_Remark_Text(remark));
    }
    m_List.Invalidate();
}

// Takes one sheet out of the list, the red marks and the set together, so that row and sheet
// numbers agree again afterwards. The set holds plain pointers, hence the explicit delete at the
// end. Numbers, names and checks are left to Delete_Rows, which does them once for all rows
// removed.
void Dlg_BPlot2::Remove_Row(int row, bool erase) {
    Plot_Drawing2* sheet = Sheet(row);
    if (sheet == nullptr)
        return;
    m_List.DeleteItem(row);
    m_List.Shift_Red_Cells(row);
    Sheet_Set.Sheets.RemoveAt(row);
    if (erase) {
        Current_Document_Lock lock;
        Erase_Marker(sheet->Marker);
    } else {
        // The marker is already gone from the drawing in this case, so only its id is dropped.
        sheet->Marker.setNull();
    }
    delete sheet;
}

void Dlg_BPlot2::Delete_Rows(int row, bool erase, AcArray<int>& rows) {
    if (m_Run_Panel.Plotting()) {
        m_Run_Panel.Defer_Deletion(Rows_To_Delete(row, rows, Row_Count()), erase);
        return;
    }
    UpdateData(TRUE);
    int first = row;
    if (rows.length() > 1) {
        first = rows[0];
        // Going from the last row to the first keeps the remaining indexes valid. With rows 2 and
        // 5, removing 2 first would turn the old row 5 into row 4.
        for (int i = rows.length() - 1; i >= 0; --i)
            Remove_Row(rows[i], erase);
    } else {
        Remove_Row(row, erase);
    }
    {
        Current_Document_Lock lock;
        // Only rows from the first deleted one on have a new number. After removing rows 2 and 5
        // of eight, rows 2 to 5 are renumbered while 0 and 1 keep theirs.
        for (int i = std::max(first, 0); i < Row_Count(); ++i) {
            Sheet(i)->Set_Marker_State(i + 1, -1);
            m_List.SetItemText(i, Col_Number, Row_Number_Text(i));
        }
    }
    g_Db_Toolkit.Regen_Display();
    // Serial numbers follow the row, so with them on every name is made again. With them off the
    // names stay, typed ones included, and only the duplicate marks can have changed.
    if (g_TK_Library.Sequence_On != 0)
        Name_All_Files();
    else
        Check_Duplicate_Names();
    Fit_Column(Col_File_Name);
    Check_Duplicate_Numbers();
    Fit_Column(Col_Drawing_Number);
    Check_Titles();
    Fit_Column(Col_Remark);
    m_List.Invalidate();
    if (Row_Count() == 0) {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(IDC_BP2_CATALOGUE)->EnableWindow(FALSE);
    }
    // The caller's array is emptied because its row numbers no longer fit the shortened list.
    rows.setLogicalLength(0);
}

// Copies the selection of the list onto the markers, passing -1 for the number because only the
// state matters here. The list also sends this notification when code calls SetItemState, so
// Select_Rows and Deselect_All reach the markers through it.
void Dlg_BPlot2::OnItemChanged(NMHDR*, LRESULT*) {
    {
        Current_Document_Lock lock;
        for (int i = 0; i < Row_Count(); ++i)
            Sheet(i)->Set_Marker_State(-1,
                                       (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0);
    }
    g_Db_Toolkit.Regen_Display();
}

// Needs an UpdateData(TRUE) before it. Print_Stamps is not taken here: Check_Before_Plot needs it
// earlier, before the stamps are chosen, and OnCancel sets it itself.
void Dlg_BPlot2::Take_Options() {
    Options.Output_Format = Format_Choice;
    Options.Output_Folder_Mode = Folder_Mode_Choice;
    Options.Print_Signatures = Print_Signatures;
}

// Works on the dialog's own members, because OnOK calls Take_Options only after this has
// succeeded. The first check that fails or is declined ends the attempt and leaves the dialog
// open.
bool Dlg_BPlot2::Check_Before_Plot() {
    // A merged PDF is written to one target asked for later, so the sheets' own names may be
    // empty.
    const bool merged = Format_Of(Format_Choice) == Plot_Format::Pdf && g_BPlot_Config.Merge_Pdf != 0;
    if (!merged) {
        for (int i = 0; i < Row_Count(); ++i) {
            CString name = Sheet(i)->Output_Name;
            // A name made up of nothing but line joiners counts as empty.
            name.Replace(CString(kLine_Joiner), CString());
            if (!name.IsEmpty())
                continue;
            CString text;
            text.Format(L"第 %d 个文件的文件名为空，退出 !", i + 1);
            Show_Message(text, CString(L"Zenkor打印"), MB_OK | MB_ICONQUESTION);
            return false;
        }
    }
    if (Format_Of(Format_Choice) != Plot_Format::Dwg) {
        std::vector<const MyPaper*> papers;
        for (int i = 0; i < Row_Count(); ++i)
            papers.push_back(Find_Paper_By_Name(Sheet_Set.Papers, Sheet(i)->Paper_Name));
        if (Refuse_Too_Large_Papers(papers))
            return false;
    }
    // The order of the conditions matters: the drawing is searched only when signatures are to be
    // printed and the format is not DWG, and the question appears only when the search finds one.
    // Any answer but Yes stops the plot.
    if (Print_Signatures != 0 && Format_Of(Format_Choice) != Plot_Format::Dwg &&
        Drawing_Has_Unauthorised_Signature() &&
        Show_Message(CString(L"文件中存在未授权的签名 !\n\n未经授权的签名将无法打印，是否继续打印 ?"),
                     CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    Options.Print_Stamps = Print_Stamps;
    return Choose_Stamps();
}

// DWG sheets are written here and the dialog closes at once. For the other formats the run is
// handed over and the dialog stays open to show progress, until Close_After_Plot ends it.
void Dlg_BPlot2::OnOK() {
    // The batch handed over plots on: Enter does not hand it over twice.
    if (Plotted || !UpdateData(TRUE))
        return;
    if (!Check_Before_Plot())
        return;
    Take_Options();
    m_Output.Accept();
    if (Options.Format() == Plot_Format::Dwg) {
        std::unique_ptr<Batch_Run> run = Frame_Type_Batch_Run(Sheet_Set, Options);
        run->Progress = this;
        {
            Current_Document_Lock lock;
            // While the sheets are written, Esc and the close box ask to stop, as the abort button does.
            Plotted = true;
            Export_Run_To_Dwg(*run);
            Plotted = false;
            Write_Dwg_Plot_Setting(Options);
            Sheet_Set.Erase_Markers();
            Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
        }
        CAcUiDialog::OnOK();
        return;
    }
    CString merge_target;
    // The merge target is asked for before the settings are written and the markers erased, so
    // cancelling the question leaves both as they were.
    if (Merges_Pdf(Options) && !Ask_Merge_Target(Options, merge_target))
        return;
    {
        Current_Document_Lock lock;
        Write_Dwg_Plot_Setting(Options);
        Sheet_Set.Erase_Markers();
    }
    std::unique_ptr<Batch_Run> run = Frame_Type_Batch_Run(Sheet_Set, Options);
    run->Merge_Target = merge_target;
    run->Progress = this;
    // Plotted stays false when the hand-over did not succeed, so OK and Cancel keep working
    // normally.
    Plotted = Hand_Over_Batch(std::move(run));
}

void Dlg_BPlot2::Close_Without_Plot() {
    Current_Document_Lock lock;
    Write_Dwg_Plot_Setting(Options);
    Sheet_Set.Erase_Markers();
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
}

void Dlg_BPlot2::OnCancel() {
    // While the batch plots, Esc and the close box ask to stop it, as the abort button does.
    if (Plotted) {
        Abort_Requested = true;
        return;
    }
    // The choices are saved on Cancel too, so they have to be fetched from the controls before
    // Close_Without_Plot writes the options.
    UpdateData(TRUE);
    Take_Options();
    Options.Print_Stamps = Print_Stamps;
    Close_Without_Plot();
    CAcUiDialog::OnCancel();
}

BOOL Dlg_BPlot2::PreTranslateMessage(MSG* message) {
    if (Plotted && Take_Key_While_Plotting(*this, *message, IDC_BP2_ABORT, *this))
        return TRUE;
    return CAcUiDialog::PreTranslateMessage(message);
}

void Dlg_BPlot2::OnAbort() {
    Abort_Requested = true;
}

void Dlg_BPlot2::Show_Progress(int low, int high) {
    m_Run_Panel.Show(low, high);
}

void Dlg_BPlot2::Step_Progress() {
    m_Run_Panel.Step();
}

// The order counts. The panel is put away first, then the format decides which options are
// enabled, and the deletions that waited come last, because Delete_Rows would put them off again
// while the panel still reports plotting.
void Dlg_BPlot2::Hide_Progress() {
    m_Run_Panel.Hide();
    Enable_Options_By_Format();
    m_Run_Panel.Delete_Waiting_Rows(*this);
}

// Does nothing unless a batch is under way. Plotted is reset before the dialog closes, so that
// later keys and Cancel are no longer taken as a wish to stop.
void Dlg_BPlot2::Close_After_Plot() {
    if (!Plotted)
        return;
    Restore_Plot_State(g_Saved_Layout_Plot_Config, Page_Setup_Owner::Batch_Dialog);
    Plotted = false;
    CAcUiDialog::OnOK();
}
