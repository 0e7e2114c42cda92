#pragma once
// The modeless dialog of the generic batch to files (dialog 712 "批打印至文件"): it lists the
// ranges that frame recognition found, one row per kept range with its file name, paper, plot
// scale and drawing size. OK writes the options to the drawing, erases the markers and queues
// "Plot_Temp1"; the dialog stays open for the driver's progress and hides when the run ends.

#include "host/gui/acui_dialog.h"
#include "host/gui/controls.h"
#include "host/gui/list_ctrl.h"
#include "ranges/plot_range.h"
#include "shell/dwg_plot_setting.h"
#include "ui/batch_windows.h"

#include <utility>
#include <vector>

class Dlg_BPlot1 : public CAcUiDialog, public Batch_Dialog_Hooks {
public:
    Dlg_BPlot1();
    // The block in force, the range set and the dialog pointer are cleared first when they are
    // this dialog's.
    ~Dlg_BPlot1() override;

    // Rebuilds the rows from the kept ranges (ordered and numbered again when `resort`).
    void Fill_List(bool resort);
    // Fits every kept range's paper to the block's plot scale and shows paper, scale and remark.
    void Refit_All_Papers(bool regenerate);
    // Names every row from the block's prefix, start number, digits and suffix.
    void Rename_All_Rows();
    void Build_Row_Name(Plot_Drawing1& range, int row, CString base, bool several);
    // The folder mode and the format from the block in force, shown in their combos.
    void Init_Path_Mode();
    void Init_Format();

    void Delete_Rows(int row, bool erase, AcArray<int>& rows) override;

    void Show_Progress(int low, int high) override;
    void Step_Progress() override;
    void Hide_Progress() override;
    void Close_After_Plot() override;

    Plot_Range_Set Range_Set;
    Dwg_Plot_Setting Options;
    int Merge_Pdf = 0;
    int Save_As_Block = 1;
    int Print_Signatures = 1;
    int Format_Choice = 0;
    int Folder_Mode_Choice = 1;
    bool Plotted = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnAbort();
    void OnFolderModeChange();
    DECLARE_MESSAGE_MAP()

private:
    void Show_Folder();
    // One row and its range deleted (the marker erased too with `erase`).
    void Remove_Row(int row, bool erase);
    // Numbers and names again after deletions from `first_row` on.
    void Renumber_After_Deletion(int first_row);
    // The deletions that the reactor asked for while the batch plotted.
    void Apply_Pending_Deletions();
    void Fit_Column(int column);
    void Shift_Red_Cells(int row);
    // The format, folder mode and signatures switch into the options block.
    void Take_Controls();

    CListCtrl m_List;
    CProgressCtrl m_Progress;
    bool m_Plot_Running = false;
    struct Pending_Deletion {
        Plot_Drawing1* Range;
        bool Erase;
    };
    std::vector<Pending_Deletion> m_Pending_Deletions;
    // (row, column) pairs shown in red: duplicate names, papers out of range.
    std::vector<std::pair<int, int>> m_Red_Cells;
};

extern Dlg_BPlot1* g_Dlg_BPlot1;

// Drawing size text of a range: whole units from 10 up, more decimals for smaller ranges.
CString Drawing_Size_Text(double width, double height);
// "1:100" for 100, "2:1" for 0.5; empty for a scale not above 1e-5.
CString Plot_Scale_Text(double scale);
