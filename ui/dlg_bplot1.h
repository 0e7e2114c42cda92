#pragma once
// The modeless dialog of the generic batch to files (dialog 712 "批打印至文件"): it lists the
// ranges that frame recognition found, one row per kept range with its file name, paper, plot
// scale and drawing size, lets the user change papers, scales, names and the output options, and
// on OK exports DWG files at once or hands the batch over to "Plot_Temp1" as one run, whose
// progress it then shows. The dialog stays allocated (hidden) until the next run of the command.

#include "host/gui/acui_dialog.h"
#include "host/gui/controls.h"
#include "host/gui/icons.h"
#include "host/gui/list_ctrl.h"
#include "plot/batch_run.h"
#include "ranges/plot_range.h"
#include "ranges/remembered_papers.h"
#include "shell/dwg_plot_setting.h"
#include "ui/batch_windows.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/list_ctrl_rudav_uriz.h"
#include "ui/output_option_controls.h"
#include "ui/pic_button.h"
#include "ui/run_panel.h"

#include <utility>
#include <vector>

class Dlg_BPlot1 : public CAcUiDialog, public Batch_Dialog_Hooks, public Batch_Progress {
public:
    Dlg_BPlot1();
    // The block in force, the range set and the dialog pointer are cleared first when they are
    // this dialog's.
    ~Dlg_BPlot1() override;

    // Set-up by the opening command once the ranges were found: the plot style combo, the list
    // (Fill_List(true)), the folder mode, the format, the margin combo, then the remembered papers.
    void Init_Plot_Style_Combo();
    void Init_Path_Mode();
    void Init_Format();
    void Init_Margin_Combo();
    // Papers and scales the drawing remembers for frames at the same corners.
    void Restore_Row_Papers();

    // Rebuilds the rows from the kept ranges (ordered and numbered again when `resort`).
    void Fill_List(bool resort);
    // Fits every kept range's paper to the block's plot scale and shows paper, scale and remark.
    void Refit_All_Papers(bool regenerate);
    // Names every row from the block's prefix, start number, digits and suffix.
    void Rename_All_Rows();
    void Build_Row_Name(Plot_Drawing1& range, int row, CString base, bool several);
    // Rows whose output names are equal (ignoring case) get red names.
    void Mark_Duplicate_Names();
    // A warning for a paper too large or too small for the format; marks the row's cells red.
    CString Row_Remark(int row, const MyPaper* paper);
    void Set_Row_Paper(const MyPaper& paper, Plot_Drawing1& range, int row);

    // List actions.
    void Preview_Row(int row);
    void Edit_Row_Name(int row);
    void Delete_Rows(int row, bool erase, AcArray<int>& rows) override;
    // The kept ranges.
    int Row_Count() const override;
    void Choose_Row_Papers(int row, AcArray<int>& rows);
    void Choose_Row_Scale(int row, AcArray<int>& rows);
    void Paper_Statistics(int standard);

    // The output format from the combo: device files regenerated when `refit`, controls shown or
    // hidden for the format.
    void Apply_Format(bool regenerate, bool refit);
    // The rows' papers and scales written to the drawing for the next run.
    void Save_Frame_Papers();

    void Show_Progress(int low, int high) override;
    void Step_Progress() override;
    void Hide_Progress() override;
    void Close_After_Plot() override;

    Plot_Range_Set Range_Set;
    Frame_Paper_Store Paper_Store;
    Dwg_Plot_Setting Options;
    int Format_Choice = 0;
    int Folder_Mode_Choice = 1;
    CString Folder_Text;
    int Merge_Pdf = 0;
    int Save_As_Block = 1;
    int Print_Signatures = 1;
    // From OK, which handed a batch over, until the run has closed the dialog; and while OK writes
    // the sheets of a DWG batch.
    bool Plotted = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT OnKeepFocus(WPARAM, LPARAM);
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnNaming();
    void OnScaleFilter();
    void OnFormatChange();
    void OnFolderModeChange();
    void OnMergeCheck();
    void OnBlockCheck();
    void OnAbort();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    // The format, folder mode and signatures switch into the options block.
    void Take_Controls();
    // The papers of the kept ranges, in list order (null where a paper is not listed).
    std::vector<const MyPaper*> Row_Papers() const;
    void Show_Folder();
    void Set_Column_Sets();
    // Numbers and names again after deletions from `first_row` on.
    void Renumber_After_Deletion(int first_row);
    // The statistics menu's command (32786 A4 .. 32796 A0).
    void OnStatistics(UINT id);
    void Fit_Column(int column);
    void Fit_Paper_Columns();
    void Select_Rows(const AcArray<int>& rows);
    void Deselect_All();
    bool Point_In_Control(int id, CPoint point) const;
    // The folder picker for the other folder (folder mode 2).
    void Pick_Folder();

    ListCtrl_RudavUriz m_List;
    CGradientProgressCtrl m_Progress;
    Pic_Button m_Buttons[5];
    Ico_Button m_Style_Editor;
    Output_Option_Controls m_Output;
    // The bar and the abort button over the buttons and the folder row while the batch plots.
    Run_Panel m_Run_Panel;
    RECT m_Merge_Place{};
    RECT m_Signatures_Place{};
    bool m_Folder_Hovered = false;
    bool m_Swatch_Hovered = false;
    CFont m_Bold_Font;
    HICON m_Icon = nullptr;
};

extern Dlg_BPlot1* g_Dlg_BPlot1;

// Drawing size text of a range: whole units from 10 up, more decimals for smaller ranges.
CString Drawing_Size_Text(double width, double height);
// "1:100" for 100, "2:1" for 0.5 ("1:1e+20" from 1e15 on); empty for a scale not above 1e-5.
CString Plot_Scale_Text(double scale);
// The paper's remark for a format: too large (not for DWF), too small, or empty; always empty for DWG.
CString Paper_Remark(int format, const MyPaper& paper);
// What the user is told when a plot scale chosen for some sheets would give them a paper beyond
// any paper (Beyond_Any_Paper): those sheets keep their papers and scales.
CString Beyond_Any_Paper_Text(int sheets);
// The plot scale that fits a range onto a paper (portrait ranges have the short side across).
double Range_Scale_On(const Plot_Drawing1& range, const MyPaper& paper);
