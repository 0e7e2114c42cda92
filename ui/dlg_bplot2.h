#pragma once
// The modeless dialog of the frame-type batch to files (dialog 806 "批打印至文件"). One row per
// title-block frame found in the drawing, with its file name, paper, plot scale and the texts of
// the drawing number, revision and date; duplicate numbers, file names and titles are marked red.
// The rows are edited in place (texts written back into the title blocks), the output options are
// chosen below the list, a catalogue table can be drawn into the drawing, and OK hands the sheets
// to "Plot_Temp2" (DWG output is exported by the dialog itself).

#include "host/base/acarray.h"
#include "host/gui/acui_dialog.h"
#include "host/gui/controls.h"
#include "host/gui/list_ctrl.h"
#include "ranges/frame_sheets.h"
#include "shell/dwg_plot_setting.h"
#include "ui/batch_windows.h"

#include <utility>
#include <vector>

class Dlg_BPlot2 : public CAcUiDialog, public Batch_Dialog_Hooks {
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

    // What the editors of the cells do once their dialog was accepted.
    void Apply_File_Name(int row, CString text);
    void Apply_Number(int row, const CString& text);
    void Apply_Renumbering(const AcArray<int>& rows, const CString& prefix, int start, const CString& suffix,
                           int digits);
    // Field 1 (B, revision) or 3 (D, date): every listed row whose text is set and differs.
    void Apply_Field_To_Rows(int field, const AcArray<int>& rows, const CString& text);
    void Apply_Scale(const AcArray<int>& rows, double scale);
    // The sheet order (by position or by priority and number, reading order 1..9) and the serial
    // numbering of the file names (the library's switch, prefix, start, suffix and digits).
    void Apply_Numbering_And_Order(int by_position, int order, int serial_on, const CString& prefix,
                                   int start, const CString& suffix, int digits);
    void Resort_After_Number_Edit(const std::vector<Plot_Drawing2*>& edited);

    // Output options.
    void Apply_Format(bool recompute, bool refresh);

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
    int Style_Choice = -1;
    int Format_Choice = 0;
    int Margin_Choice = 0;
    int Folder_Mode_Choice = 1;
    CString Folder_Text;
    int Merge_Pdf = 0;
    int Save_As_Block = 1;
    int Print_Signatures = 1;
    int Print_Stamps = 1;
    bool Stamp_Ranges = false;
    bool Style_Notice_Shown = false;
    bool Plotted = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    void OnListClick(NMHDR* header, LRESULT* result);
    void OnHeaderClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnFormatChange();
    void OnFolderModeChange();
    void OnMarginChange();
    void OnStyleChange();
    void OnMergeClick();
    void OnSaveAsBlockClick();
    void OnAbort();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    LRESULT OnKeepFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    Plot_Drawing2* Sheet(int row) const;
    int Row_Count() const;
    void Set_Column_Sets();
    void Fit_Column(int column);
    void Fit_All_Columns();
    void Set_Red(int row, int column, bool red);
    void Remove_Row(int row, bool erase);
    void Show_Row(int row);
    void Show_Paper_And_Scale(int row);
    bool Rule_Has(const Plot_Drawing2& sheet, wchar_t letter) const;
    // The rows a click on a cell stands for: the row, and every selected row when the column
    // acts on several rows and the row is selected.
    AcArray<int> Click_Rows(int row, int column) const;
    void Select_Rows(const AcArray<int>& rows);
    void Deselect_All();
    void Show_Folder_Text();
    void Enable_Options_By_Format();
    // Writes the options, erases the markers, puts the layout's plot state back, and hides.
    void Close_Without_Plot();
    bool Check_Before_Plot();
    bool Choose_Stamps();
    void Take_Options();
    // Controls live while a batch plots: the abort button (and painting).
    void Enable_While_Plotting(bool plotting);

    CListCtrl m_List;
    CProgressCtrl m_Progress;
    std::vector<std::pair<int, int>> m_Red_Cells;
    AcArray<int> m_Clickable;
    AcArray<int> m_Multi_Row;
    AcArray<int> m_Grey;
    bool m_Plotting = false;
    std::vector<int> m_Waiting_Deletions;
    int m_Previous_Margin_Choice = 0;
};

extern Dlg_BPlot2* g_Dlg_BPlot2;
