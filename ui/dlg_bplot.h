#pragma once
// The old batch to paper (dialog 574 "批打印到纸张（旧版）"), modal: the printer and paper come from
// the host's page setup; the user chooses how the areas are found (five kinds), the block or layer
// names of the first two kinds, the plot order (nine pictured orders), copies, PLT output,
// automatic rotation and the margin around picked object sets. The options live in the embedded
// job, which collects the areas and plots them after OK.

#include "host/gui/acui_dialog.h"
#include "plot/area_plot_job.h"
#include "ui/color_list_box.h"
#include "ui/dialog_dressing.h"
#include "ui/pic_ctrl.h"

class Dlg_BPlot : public CAcUiDialog {
public:
    explicit Dlg_BPlot(CWnd* parent = nullptr);

    Area_Plot_Job Job;
    int Plot_Order = 1;
    int Auto_Rotate = 1;
    int Area_Kind = 0;
    int Copies = 1;
    int To_Plt = 0;
    double Extension = 0.0;
    CString Printer_Text;
    CString Paper_Text;
    int List_Index = -1;
    // Set while the last OK was refused for want of a paper or a printer that prints on paper: a
    // dialog closed then has plotted nothing it was asked to, and its command ends as failed.
    bool Refused_For_Device = false;

    // Hides and shows the controls of the area kind and shows the layout's printer and paper.
    void Refresh_Mode_Controls();
    // The candidate names of kind 0 or 1, chosen ones first and ticked.
    void Fill_Name_List();
    // Shows the picture of the plot order (clamped to 1..9).
    void Show_Order_Picture();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    void OnNameSelected();
    void OnKindClick();
    void OnObjectsKindClick();
    void OnPickBlocks();
    void OnPickLayers();
    void OnPageSetup();
    void OnPltClick();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    Dialog_Icon m_Icon;
    Pic_Button m_Page_Setup;
    Pic_Button m_Ok;
    Pic_Button m_Cancel;
    Pic_Button m_Pick_Blocks;
    Pic_Button m_Pick_Layers;
    CColorListBox m_Names;
    Pic_Ctrl m_Order_Picture;
};

// Runs the dialog over the host's main window, then collects the areas of the chosen kind, plots
// them and stores the options in the drawing when the run sent its plots. The dialog closed after
// its OK was refused for want of a paper or a printer ends the command as failed.
void Run_Old_Batch_To_Paper();
