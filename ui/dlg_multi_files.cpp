// Dialog 827, the batch's options under the list: output format, PDF merging, background colour,
// margin and output folder; opening and acceptance.
#include "ui/dlg_multi_files.h"

#include "host/gui/common_dialogs.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/mouse_input.h"
#include "host/os/path.h"
#include "plot/multi_drawing.h"
#include "plot/multi_drawing_batch.h"
#include "plot/output_paths.h"
#include "plot/plot_settings_context.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "ui/background_swatch.h"
#include "ui/dialog_dressing.h"
#include "ui/dialog_helpers.h"
#include "ui/output_option_combos.h"
#include "ui/path_dialog.h"
#include "ui/path_label.h"

namespace {

// Indexed by Merge_Mode: 0 one PDF per drawing, 1 one for the whole batch, 2 no merging.
const int kMerge_Pictures[3] = {IDB_MERGE_EACH, IDB_MERGE_ALL, IDB_MERGE_NONE};

} // namespace

BEGIN_MESSAGE_MAP(Dlg_MultiFiles, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_MULTI_LIST, &Dlg_MultiFiles::OnListClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_MULTI_LIST, &Dlg_MultiFiles::OnColumnClick)
ON_BN_CLICKED(IDC_MULTI_ADD_FILES, &Dlg_MultiFiles::OnAddFiles)
ON_BN_CLICKED(IDC_MULTI_ADD_FOLDER, &Dlg_MultiFiles::OnAddFolder)
ON_BN_CLICKED(IDC_MULTI_COUNT, &Dlg_MultiFiles::OnCount)
ON_CBN_SELCHANGE(IDC_MULTI_FORMAT, &Dlg_MultiFiles::OnFormatChange)
ON_CBN_SELCHANGE(IDC_MULTI_FOLDER_MODE, &Dlg_MultiFiles::OnFolderModeChange)
ON_BN_CLICKED(IDC_MULTI_MERGE_EACH, &Dlg_MultiFiles::OnMergeMode)
ON_BN_CLICKED(IDC_MULTI_MERGE_ALL, &Dlg_MultiFiles::OnMergeMode)
ON_BN_CLICKED(IDC_MULTI_MERGE_NONE, &Dlg_MultiFiles::OnMergeMode)
ON_MESSAGE(WM_LIST_DROP_FILES, &Dlg_MultiFiles::OnListDrop)
ON_WM_DROPFILES()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_MultiFiles::Dlg_MultiFiles(CWnd* parent, Dwg_Plot_Setting& options, const CString& copy_folder)
    : CAcUiDialog(IDD_DLG_MULTI_FILES, parent), m_Options(options), m_Copy_Folder(copy_folder) {}

// Defined here because destroying the unique_ptr in Run needs the complete Multi_Drawing_Run,
// which the header only declares.
Dlg_MultiFiles::~Dlg_MultiFiles() = default;

// The two combos and the radio group are exchanged as zero-based indexes, so the order of their
// entries is what the modes mean. The first radio button stands for the whole merge group.
void Dlg_MultiFiles::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MULTI_PROGRESS, m_Progress);
    DDX_Control(dx, IDC_MULTI_LIST, m_List);
    DDX_CBIndex(dx, IDC_MULTI_FORMAT, Format_Index);
    DDX_Radio(dx, IDC_MULTI_MERGE_EACH, Merge_Mode);
    DDX_CBIndex(dx, IDC_MULTI_FOLDER_MODE, Folder_Mode);
    DDX_Text(dx, IDC_MULTI_FOLDER, Folder_Text);
}

// The stored options are brought into range and copied to the dialog's fields first; UpdateData
// then shows them, and Apply_Format sets the visibility of the dependent controls and fills the
// list.
BOOL Dlg_MultiFiles::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    const int ids[5] = {IDOK, IDCANCEL, IDC_MULTI_ADD_FILES, IDC_MULTI_ADD_FOLDER, IDC_MULTI_COUNT};
    const int hover[5] = {IDI_OK_HOVER, IDI_CANCEL_HOVER, IDI_ACTION_HOVER, IDI_ACTION_HOVER,
                          IDI_ACTION_HOVER};
    const int rest[5] = {IDI_OK, IDI_CANCEL, IDI_ACTION, IDI_ACTION, IDI_ACTION};
    for (int i = 0; i < 5; ++i)
        Dress_Picture_Button(*this, m_Buttons[i], ids[i], hover[i], rest[i]);
    m_Progress.Set_Font_From(this, IDOK);
    m_Progress.Text_Mode = kProgress_Text_Files;
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Files may be dropped on the list or on the dialog around it, and each window has to accept
    // drops for itself.
    m_List.DragAcceptFiles(TRUE);
    DragAcceptFiles(TRUE);
    m_Merge_Picture.SubclassDlgItem(IDC_MULTI_PICTURE, this);
    m_Output.Attach(*this, Output_Option_Ids{IDC_MULTI_FORMAT, IDC_MULTI_MARGIN, 0, 0}, m_Options);
    m_Output.Init_Margin();
    // The format is corrected in the block itself, before the format combo is set up and before
    // Format_Index is taken from it.
    if (m_Options.Output_Format < 0 || m_Options.Output_Format > 5)
        m_Options.Output_Format = 0;
    m_Output.Init_Format(false);
    Fill_Folder_Mode_Combo(*static_cast<CComboBox*>(GetDlgItem(IDC_MULTI_FOLDER_MODE)));
    Format_Index = m_Options.Output_Format;
    // A stored mode out of range reads as one PDF per drawing.
    const int merge = g_BPlot_Config.Multi_Drawing_Merge_Mode;
    Merge_Mode = merge >= 0 && merge <= 2 ? merge : 0;
    // An unknown folder mode is read as 1, but the block keeps its old value until the user
    // changes the mode or presses OK.
    Folder_Mode = m_Options.Output_Folder_Mode >= 0 && m_Options.Output_Folder_Mode <= 2
                      ? m_Options.Output_Folder_Mode
                      : 1;
    Folder_Text = m_Options.Other_Output_Folder;
    UpdateData(FALSE);
    Apply_Format(true);
    return TRUE;
}

// The shared output controls see a command first and may consume it. During a count they are
// bypassed, so they cannot change the options then.
BOOL Dlg_MultiFiles::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!m_Counting && m_Output.On_Command(wParam, lParam))
        return TRUE;
    return CAcUiDialog::OnCommand(wParam, lParam);
}

// UpdateData(FALSE) here overwrites the controls with the fields, so a handler must read the
// controls with UpdateData(TRUE) before calling this, or the user's last choice is lost.
void Dlg_MultiFiles::Apply_Format(bool refill) {
    GetDlgItem(IDC_MULTI_COLOUR)
        ->ShowWindow(Format_Has_Background(Format_Of(Format_Index)) ? SW_SHOW : SW_HIDE);
    const int pdf = Format_Index == 0 ? SW_SHOW : SW_HIDE;
    for (const int id : {IDC_MULTI_MERGE_EACH, IDC_MULTI_MERGE_ALL, IDC_MULTI_MERGE_NONE, IDC_MULTI_PICTURE})
        GetDlgItem(id)->ShowWindow(pdf);
    // The index is checked again because a radio group with no button selected is read as -1.
    m_Merge_Picture.Set_Bitmap(kMerge_Pictures[Merge_Mode >= 0 && Merge_Mode <= 2 ? Merge_Mode : 0]);
    // During a count the folder label's visibility is left as it is.
    if (!m_Counting)
        GetDlgItem(IDC_MULTI_FOLDER)->ShowWindow(Folder_Mode == 2 ? SW_SHOW : SW_HIDE);
    // The folder combo is handled before UpdateData, which then sets its selection from
    // Folder_Mode.
    Show_Format_In_Folder_Modes(*static_cast<CComboBox*>(GetDlgItem(IDC_MULTI_FOLDER_MODE)), Format_Index);
    UpdateData(FALSE);
    Invalidate(FALSE);
    if (refill)
        Fill_List();
}

// Choosing the current format again changes nothing. The list is not refilled for a new format,
// only the controls that depend on it.
void Dlg_MultiFiles::OnFormatChange() {
    UpdateData(TRUE);
    if (Format_Index == m_Options.Output_Format)
        return;
    m_Options.Output_Format = Format_Index;
    Apply_Format(false);
}

void Dlg_MultiFiles::OnFolderModeChange() {
    UpdateData(TRUE);
    m_Options.Output_Folder_Mode = Folder_Mode;
    Apply_Format(false);
}

// Serves all three merge buttons. The old mode is saved first because UpdateData overwrites
// Merge_Mode, and a click on the selected button would otherwise redo the layout.
void Dlg_MultiFiles::OnMergeMode() {
    const int before = Merge_Mode;
    UpdateData(TRUE);
    if (Merge_Mode == before)
        return;
    g_BPlot_Config.Multi_Drawing_Merge_Mode = Merge_Mode;
    Apply_Format(false);
}

// Acceptance runs in a fixed order: every drawing must be counted, the options are stored, the
// file for a single PDF is chosen, the plot styles are noted, and only then is Run built from all
// of these. A return before that leaves the dialog open; options already stored stay stored.
void Dlg_MultiFiles::OnOK() {
    if (m_Counting || !UpdateData(TRUE))
        return;
    for (const auto& record : g_Multi_Drawing_List) {
        if (!record->Counted) {
            Show_Message(CString(L"请先进行 < 图纸数量计算 > !"), CString(L"Zenkor多文件打印"),
                         MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    m_Options.Output_Format = Format_Index;
    g_BPlot_Config.Multi_Drawing_Merge_Mode = Merge_Mode;
    m_Options.Output_Folder_Mode = Folder_Mode;
    m_Options.Other_Output_Folder = Folder_Text;
    // One PDF for the whole batch: its file is asked for now; Cancel keeps the dialog open.
    if (Format_Index == 0 && Merge_Mode == 1 && !g_Multi_Drawing_List.empty()) {
        // The first drawing supplies the proposed name and, depending on the folder mode, the
        // folder. The empty-list test above is what makes front() valid.
        const Single_Dwg& first = *g_Multi_Drawing_List.front();
        CString target = host::os::PathJoin(
            Output_Folder_Path(Folder_Mode, 0, m_Options.Other_Output_Folder, first.Folder()),
            first.Base_Name() + CString(L".pdf"));
        if (!g_File_Helper.Save_File_Dialog_At(CString(L"保存合并的PDF文件"), target, CString(L"pdf")))
            return;
        Merge_Target = target;
    }
    // Each drawing remembers the table it is plotted with now, a row shown red included.
    {
        // The inner block ends the document lock and the settings context before the run is built.
        Current_Document_Lock lock;
        Plot_Settings_Context context;
        for (const auto& record : g_Multi_Drawing_List) {
            // An index outside the current table list leaves the record's earlier table name in
            // place.
            if (record->Style_Index >= 0 && record->Style_Index < context.Styles.GetSize())
                record->Style_Table = context.Styles[record->Style_Index];
        }
    }
    const Multi_Merge_Mode merge =
        static_cast<Multi_Merge_Mode>(Merge_Mode >= 0 && Merge_Mode <= 2 ? Merge_Mode : 0);
    // Built last, from the stored options and the style tables just noted, so changes made to them
    // after this point would come too late for what has already been copied.
    Run = Make_Multi_Drawing_Run(g_Multi_Drawing_List, m_Options, merge, Merge_Target);
    EndDialog(IDOK);
}

void Dlg_MultiFiles::OnCancel() {
    // The count goes on until its last drawing; the dialog closes only then.
    if (!m_Counting)
        EndDialog(IDCANCEL);
}

// The mouse point is in the dialog's client coordinates, so the control's screen rectangle is
// converted before the comparison.
bool Dlg_MultiFiles::Point_In(int id, CPoint point) const {
    RECT rect;
    GetDlgItem(id)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return point.x > rect.left && point.x <= rect.right && point.y > rect.top && point.y < rect.bottom;
}

// The label and the swatch are repainted only when their hover state changes; repainting on every
// mouse move would make them flicker. The label's state is global and is read again in OnCtlColor
// when the label redraws.
void Dlg_MultiFiles::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button& button : m_Buttons)
        button.Track_Hover();
    const BYTE label = Folder_Mode == 2 && Point_In(IDC_MULTI_FOLDER, point) ? 1 : 0;
    if (label != g_Path_Label_Hover) {
        g_Path_Label_Hover = label;
        GetDlgItem(IDC_MULTI_FOLDER)->Invalidate();
    }
    const bool swatch = Format_Has_Background(Format_Of(Format_Index)) && Point_In(IDC_MULTI_COLOUR, point);
    if (swatch != m_Swatch_Hover) {
        m_Swatch_Hover = swatch;
        Invalidate(FALSE);
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

// The folder label and the colour swatch act as buttons by position: a click counts only while the
// folder mode or the format makes them active. During a count neither reacts.
void Dlg_MultiFiles::OnLButtonDown(UINT flags, CPoint point) {
    if (m_Counting) {
        CAcUiDialog::OnLButtonDown(flags, point);
        return;
    }
    if (Folder_Mode == 2 && Point_In(IDC_MULTI_FOLDER, point)) {
        CPathDialog dialog(L"Zenkor批打印软件", L"请选择放置打印文件的目录：",
                           m_Options.Other_Output_Folder.GetString(), this);
        if (dialog.Browse() == 1) {
            CString folder = dialog.Get_Path();
            // One trailing separator is dropped, so "D:\out\" becomes "D:\out"; a path of a single
            // character is kept.
            if (folder.GetLength() > 1 && (folder.Right(1) == L"\\" || folder.Right(1) == L"/"))
                folder = folder.Left(folder.GetLength() - 1);
            // The block, the field and the control all take the new folder. OnOK reads the control
            // into Folder_Text and copies that to the block, so a control left with the old text
            // would undo the choice.
            m_Options.Other_Output_Folder = folder;
            Folder_Text = folder;
            SetDlgItemText(IDC_MULTI_FOLDER, Folder_Text.GetString());
        }
    } else if (Format_Has_Background(Format_Of(Format_Index)) && Point_In(IDC_MULTI_COLOUR, point)) {
        if (Pick_Background_Colour(*this, m_Options))
            Invalidate(FALSE);
    }
    CAcUiDialog::OnLButtonDown(flags, point);
}

// CPaintDC is created even when there is no swatch to draw, because it validates the window;
// without it Windows would keep sending WM_PAINT.
void Dlg_MultiFiles::OnPaint() {
    CPaintDC dc(this);
    if (!Format_Has_Background(Format_Of(Format_Index)))
        return;
    RECT swatch;
    GetDlgItem(IDC_MULTI_COLOUR)->GetWindowRect(&swatch);
    ScreenToClient(&swatch);
    Paint_Background_Swatch(dc, *this, swatch, m_Options, m_Swatch_Hover);
}

// The base class supplies the brush. The path label's look is applied only in folder mode 2, the
// mode in which the label is shown and can be clicked.
HBRUSH Dlg_MultiFiles::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && control->GetDlgCtrlID() == IDC_MULTI_FOLDER && Folder_Mode == 2)
        Colour_Path_Label(*this, dc, m_Bold_Font, g_Path_Label_Hover != 0);
    return brush;
}
