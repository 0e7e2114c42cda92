#pragma once
// The modal dialog of the multi-drawing batch (dialog 827 "多文件打印"): the user collects drawing
// files that are not open (chosen, from a folder with its subfolders, or dropped), gives each its
// range, plot style, paper, small-frame filter, signature switch and sheet order, has the frames of
// every file counted, sets the batch's output format, PDF merging, background colour, margin and
// output folder, and starts the batch. The rows are the records of g_Multi_Drawing_List, edited in
// place; the options are those of the block in force, which the opener set to a block of its own.

#include "host/base/cstring_array.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/dc/gdi_objects.h"
#include "ui/dialog_dressing.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/list_ctrl_rudav_uriz.h"
#include "ui/output_option_controls.h"
#include "ui/pic_button.h"
#include "ui/pic_ctrl.h"

#include <array>
#include <memory>

class Dwg_Plot_Setting;
class Multi_Drawing_Run;
class Single_Dwg;

// One byte per list column: whether the next header click sorts that column ascending.
extern std::array<BYTE, 10> g_Multi_File_Sort_Ascending;

// The paper code of a drawing as its cell shows it: for a long side other than 0 the display name
// of that size snapped to a standard one; for a long side of 0 "A4或A4加长" .. "A0或A0加长" by the
// short side (empty for another).
CString Drawing_Paper_Text(int long_side, int short_side);
// The filter cell: "0" below 0.001, else "%.1f%%".
CString Filter_Percent_Text(double percent);

class Dlg_MultiFiles : public CAcUiDialog {
public:
    // The block in force holds the batch's options; copies of the drawings are made in
    // `copy_folder` when their frames are counted.
    Dlg_MultiFiles(CWnd* parent, Dwg_Plot_Setting& options, const CString& copy_folder);
    ~Dlg_MultiFiles() override;

    // Appends a record for each drawing file not listed yet (paths compared without regard to
    // case; other files are skipped), with the defaults and the options remembered for its path.
    // The list is not refilled.
    void Add_Drawing_Files(const CStringArray& paths);
    // The files named, and the files of the folders named with their subfolders, then the list.
    void Add_Dropped(const CStringArray& names);
    void Fill_List();
    // Counts the frames of every drawing not counted yet; drawings that cannot be counted go, and
    // the user is told which and why.
    void Count_Sheets();
    // The columns' actions for the clicked row and the rows it stands for.
    void Column_Action(int column, int row, AcArray<int>& rows);
    // Shows the controls of the output format (merge choice for PDF, colour swatch for DWF, JPG
    // and PNG, the folder label in folder mode 2); refills the list when asked.
    void Apply_Format(bool refill);

    int Format_Index = 0;
    int Merge_Mode = 0;
    int Folder_Mode = 1;
    CString Folder_Text;
    // The file of the batch's one PDF (merge mode 1), asked for at OK.
    CString Merge_Target;
    // The batch as OK hands it over: the kept frames of the listed drawings and a copy of the
    // options, for the driver.
    std::unique_ptr<Multi_Drawing_Run> Run;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnAddFiles();
    void OnAddFolder();
    void OnCount();
    void OnFormatChange();
    void OnFolderModeChange();
    void OnMergeMode();
    LRESULT OnListDrop(WPARAM, LPARAM lParam);
    void OnDropFiles(HDROP__* drop);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    void Delete_Rows(int row, AcArray<int>& rows);
    void Edit_Range(int row, const AcArray<int>& rows);
    void Edit_Style(int row, const AcArray<int>& rows);
    void Edit_Paper(int row, const AcArray<int>& rows);
    void Edit_Filter(int row, const AcArray<int>& rows);
    void Toggle_Signatures(int row, const AcArray<int>& rows);
    void Edit_Order(int row, const AcArray<int>& rows);
    // Column 9 and its red cell for the record at `row`.
    void Show_Sheet_Count(int row);
    // Filters a counted drawing again and shows its count.
    void Refilter(int row);
    void Fit(int column);
    bool Every_Row(const AcArray<int>& rows) const;
    Single_Dwg& Record(int row) const;
    bool Point_In(int id, CPoint point) const;
    void Show_Count_Progress(int count);
    void Hide_Count_Progress();

    Dwg_Plot_Setting& m_Options;
    Dialog_Icon m_Icon;
    CString m_Copy_Folder;
    Pic_Button m_Buttons[5];
    CGradientProgressCtrl m_Progress;
    ListCtrl_RudavUriz m_List;
    Output_Option_Controls m_Output;
    Pic_Ctrl m_Merge_Picture;
    CFont m_Bold_Font;
    bool m_Swatch_Hover = false;
    // Set while the frames are counted: the list may not change under the count.
    bool m_Counting = false;
    // The drawings whose remembered plot style was told to have moved to another table.
    CStringArray m_Style_Told;
};
