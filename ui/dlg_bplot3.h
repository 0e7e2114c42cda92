#pragma once
// The modeless dialog of the new batch to paper (dialog 830 "批打印至纸张"): it lists the frames
// that frame recognition found, one row per kept range with its copies, its paper on the chosen
// printer and its drawing size, lets the user choose the printer, the papers and copies, the plot
// style, printing or PLT files, collation and signatures, filter small frames out and change the
// order, previews single sheets and counts the papers in a spreadsheet. OK hands the batch over
// as a run to "Plot_Temp3", whose progress it then shows. The dialog stays allocated (hidden) until the
// next run of the command.

#include "host/base/cstring_array.h"
#include "host/gui/acui_dialog.h"
#include "plot/batch_run.h"
#include "ranges/plot_range.h"
#include "ranges/remembered_papers.h"
#include "shell/dwg_plot_setting.h"
#include "ui/batch_windows.h"
#include "ui/dialog_dressing.h"
#include "ui/gradient_progress_ctrl.h"
#include "ui/list_ctrl_rudav_uriz.h"
#include "ui/output_option_controls.h"
#include "ui/pic_button.h"
#include "ui/run_panel.h"

class Dlg_BPlot3 : public CAcUiDialog, public Batch_Dialog_Hooks, public Batch_Progress {
public:
    Dlg_BPlot3();
    // The block in force, the range set and the dialog pointer are cleared first when they are
    // this dialog's.
    ~Dlg_BPlot3() override;

    // Set-up by the opening command once the ranges were found: the switches from the options
    // block, the printers (refilled), the plot styles, the list (sorted), the columns the output
    // kind allows, then the copies and papers the drawing remembers for its frames.
    void Set_Up();

    // Fills the printer combo (when `refill`) and takes the chosen printer's papers; every sheet
    // gets that printer's default paper.
    void Fill_Device_Combo(bool refill);
    // The printer's canonical paper name of a name shown, and the other way; empty when absent.
    CString Canonical_Paper_Name(const CString& display) const;
    CString Display_Paper_Name(const CString& canonical) const;
    // The default paper of the printer: the one remembered for it when the printer offers it, else
    // its first; empty without papers.
    CString Default_Paper() const;
    // Rebuilds the rows from the kept ranges (ordered and numbered again when `sort`).
    void Fill_List(bool sort);
    // Columns 2 (copies) and 4 (paper) again; with `assign` every sheet first takes the default
    // paper.
    void Refresh_Paper_Columns(bool assign);
    // Which columns can be clicked and are grey for the output kind; collation only to paper.
    void Set_Output_Columns();
    void Restore_Remembered_Rows();
    void Save_Remembered_Rows();

    // List actions.
    void Preview_Row(int row);
    void Choose_Copies(int row, AcArray<int>& rows);
    void Choose_Paper(int row, AcArray<int>& rows);
    void Delete_Rows(int row, bool erase, AcArray<int>& rows) override;
    int Row_Count() const override;
    // The papers to print and how many sheets go on each, as the spreadsheet shows them.
    void Paper_Count_Report();

    void Show_Progress(int low, int high) override;
    void Step_Progress() override;
    void Hide_Progress() override;
    void Close_After_Plot() override;

    Plot_Range_Set Range_Set;
    Frame_Paper_Store Paper_Store;
    Dwg_Plot_Setting Options;
    CString Device_Name;
    int Device_Index = -1;
    // The printer's papers as the host shows them, and their canonical media names, same order.
    CStringArray Display_Papers;
    CStringArray Canonical_Papers;
    // 0 to the printer, 1 PLT files.
    int Output_Kind = 0;
    int Auto_Rotate = 1;
    int Collate = 1;
    int Plot_Signatures = 1;
    bool Plotted = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnKeepFocus(WPARAM, LPARAM);
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnDeviceChange();
    void OnOutputKind();
    void OnFilter();
    void OnOrder();
    void OnAbort();
    void OnCountPapers();
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The switches of the dialog into the options block (not the plot style).
    void Take_Switches();
    void Fit_Column(int column);
    void Select_Rows(const AcArray<int>& rows);
    void Deselect_All();
    // Writes the options (and, when asked, the rows' copies and papers) to the drawing and erases
    // the markers, under the drawing's lock.
    void Store_And_Erase_Markers(bool remember_rows);
    // Previews one row; returns the next row to preview, or -1.
    int Preview_One(int row);
    // The pixel width of a text in the dialog's font.
    int Text_Width(const CString& text);

    ListCtrl_RudavUriz m_List;
    CGradientProgressCtrl m_Progress;
    // The bar and the abort button over the buttons while the batch plots.
    Run_Panel m_Run_Panel;
    Pic_Button m_Buttons[5];
    Output_Option_Controls m_Output;
    Dialog_Icon m_Icon;
};

extern Dlg_BPlot3* g_Dlg_BPlot3;
