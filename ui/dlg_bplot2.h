#pragma once
// The modeless dialog of the frame-type batch to files (dialog 806 "批打印至文件"). One row per
// title-block frame found in the drawing, with its file name, paper, plot scale and the texts of
// the drawing number, revision and date; duplicate numbers, file names and titles are marked red.
// The rows are edited in place (texts written back into the title blocks), the output options are
// chosen below the list, a catalogue table can be drawn into the drawing, and OK hands the sheets
// to "Plot_Temp2" as one run (DWG output is exported by the dialog itself).

#include "host/base/acarray.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/controls.h"
#include "host/gui/list_ctrl.h"
#include "plot/batch_run.h"
#include "ranges/frame_sheets.h"
#include "shell/dwg_plot_setting.h"
#include "ui/batch_windows.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/list_ctrl_rudav_uriz.h"
#include "ui/output_option_controls.h"
#include "ui/pic_button.h"
#include "ui/run_panel.h"

#include <vector>

class Dlg_BPlot2 : public CAcUiDialog, public Batch_Dialog_Hooks, public Batch_Progress {
public:
    // Columns of the sheet list.
    enum Column {
        Col_Number,
        Col_Preview,
        Col_File_Name,
        Col_Delete,
        Col_Paper,
        Col_Scale,
        Col_Drawing_Number,
        Col_Revision,
        Col_Date,
        Col_Remark,
        Column_Count
    };

    explicit Dlg_BPlot2(CWnd* parent = nullptr);
    // The pointers into the dialog (the block in force, the sheet set, the dialog pointer) are
    // cleared before anything the dialog owns goes.
    ~Dlg_BPlot2() override;

    // Filling, in the order the opening command calls them.
    void Init_Plot_Style_Combo();
    void Fill_List();
    void Init_Path_Mode();
    void Init_Format();
    void Init_Margin_Combo();

    // Papers of every sheet (the paper list rebuilt when `recompute`), shown with their scales.
    void Assign_Papers_To_List(bool recompute);
    // The row's file name from its naming rule and the library's serial numbering.
    void Name_File(Plot_Drawing2& sheet, int row);
    void Name_All_Files();
    void Check_Duplicate_Numbers();
    void Check_Duplicate_Names();
    void Check_Titles();

    // Deletes the rows of the list (ascending) when it holds more than one, else `row`; with
    // `erase` the markers are erased too (not when the user erased them in the drawing). Asked
    // while a batch plots, the deletion waits until the run has ended.
    void Delete_Rows(int row, bool erase, AcArray<int>& rows) override;
    // The sheets listed.
    int Row_Count() const override;

    // Editors of the cells: the row clicked, and the rows the click stands for.
    void Preview_Row(int row);
    void Edit_File_Name(int row);
    void Edit_Number(int row);
    void Renumber_Rows(AcArray<int> rows);
    void Edit_Revision(int row, const AcArray<int>& rows);
    void Edit_Date(int row, const AcArray<int>& rows);
    void Change_Paper(int row, const AcArray<int>& rows);
    void Change_Scale(int row, const AcArray<int>& rows);
    void Set_Numbering_And_Order();

    // What the editors do once their dialog was accepted.
    void Apply_File_Name(int row, CString text);
    void Apply_Number(int row, const CString& text);
    void Apply_Renumbering(const AcArray<int>& rows, const CString& prefix, int start, const CString& suffix,
                           int digits);
    // Field 1 (B, revision) or 3 (D, date): every listed row whose text is set and differs.
    void Apply_Field_To_Rows(int field, const AcArray<int>& rows, const CString& text);
    void Apply_Scale(const AcArray<int>& rows, double scale);
    // The paper entry chosen: 0..9 a paper type fitted to each row, from 10 on the papers listed
    // after them (`own`); `added` tells whether a paper joined the paper list.
    void Apply_Paper(int chosen, const std::vector<MyPaper*>& own, const AcArray<int>& rows, bool added);
    // The sheet order (by position or by priority and number, reading order 1..9) and the serial
    // numbering of the file names (the library's switch, prefix, start, suffix and digits).
    void Apply_Numbering_And_Order(int by_position, int order, int serial_on, const CString& prefix,
                                   int start, const CString& suffix, int digits);
    void Resort_After_Number_Edit(const std::vector<Plot_Drawing2*>& edited);

    // Output options, reports and the paper statistics (standard 1 A4 .. 5 A0).
    void Apply_Format(bool recompute, bool refresh);
    void Count_Papers(int standard);
    void Insert_Catalogue();

    // Engine hooks.
    void Show_Progress(int low, int high) override;
    void Step_Progress() override;
    void Hide_Progress() override;
    void Close_After_Plot() override;

    // The texts of a row's cells, as the list shows them.
    CString Cell_Text(int row, int column) const;
    bool Is_Red(int row, int column) const;

    Frame_Sheet_Set Sheet_Set;
    Dwg_Plot_Setting Options;
    int Format_Choice = 0;
    int Folder_Mode_Choice = 1;
    CString Folder_Text;
    int Merge_Pdf = 0;
    int Save_As_Block = 1;
    int Print_Signatures = 1;
    int Print_Stamps = 1;
    bool Stamp_Ranges = false;
    // From OK, which handed a batch over, until the run has closed the dialog; and while OK writes
    // the sheets of a DWG batch.
    bool Plotted = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnHeaderClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnFormatChange();
    void OnFolderModeChange();
    void OnMergeClick();
    void OnSaveAsBlockClick();
    void OnAbort();
    void OnNumbering();
    void OnCatalogue();
    void OnMenu(UINT id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    LRESULT OnKeepFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    Plot_Drawing2* Sheet(int row) const;
    void Set_Column_Sets();
    void Fit_Column(int column);
    void Set_Red(int row, int column, bool red);
    void Remove_Row(int row, bool erase);
    void Show_Row(int row);
    void Show_Paper_And_Scale(int row);
    bool Rule_Has(const Plot_Drawing2& sheet, wchar_t letter) const;
    void Select_Rows(const AcArray<int>& rows);
    void Deselect_All();
    void Show_Folder_Text();
    void Enable_Options_By_Format();
    // Writes the options, erases the markers, puts the layout's plot state back, and hides.
    void Close_Without_Plot();
    bool Check_Before_Plot();
    bool Choose_Stamps();
    // A field editor of revision (field 1) or date (field 3).
    void Edit_Field(int field, int row, const AcArray<int>& rows);
    CRect Control_Rect(int id) const;
    // Whether every row is in the list: the editors then title their dialogs "统一修改...".
    bool All_Rows(const AcArray<int>& rows) const;
    void Take_Options();

    ListCtrl_RudavUriz m_List;
    CGradientProgressCtrl m_Progress;
    Pic_Button m_Ok;
    Pic_Button m_Cancel;
    Pic_Button m_Numbering;
    Pic_Button m_Catalogue;
    Pic_Button m_Abort;
    Ico_Button m_Style_Editor;
    Output_Option_Controls m_Output;
    // The bar and the abort button over the action buttons while the batch plots.
    Run_Panel m_Run_Panel;
    bool m_Swatch_Hover = false;
    HICON m_Icon = nullptr;
    CFont m_Bold_Font;
};

extern Dlg_BPlot2* g_Dlg_BPlot2;
