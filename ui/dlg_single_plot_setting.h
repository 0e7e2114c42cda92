#pragma once
// The single plot's settings (dialog 715 "打印设置"), opened by S while the single plot waits for
// its pick: output format, plot style, margin, scale, background colour, signatures, and the two
// global switches "自主选择文件存储" and "DWG拆分时保存为图块". Every way of closing it validates the
// options and writes them into the drawing; it has no cancel.

#include "host/gui/acui_dialog.h"
#include "shell/dwg_plot_setting.h"
#include "ui/dialog_dressing.h"
#include "ui/output_option_controls.h"

#include <optional>

class Dlg_SinglePlot_Setting : public CAcUiDialog {
public:
    explicit Dlg_SinglePlot_Setting(CWnd* parent = nullptr);

    int Format_Index = 0;
    double Plot_Scale = 100.0;
    int Auto_Scale = 1;
    int Own_File_Location = 0;
    int Save_As_Block = 1;
    int Print_Signatures = 1;
    // This drawing's options, the block in force while the dialog is open.
    Dwg_Plot_Setting Options;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    void OnFormatChange();
    void OnAutoScaleClick();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Enables and shows the controls the format allows.
    void Apply_Format_State();
    RECT Swatch_Rect() const;
    bool Over_Swatch(CPoint point) const;

    Dialog_Icon m_Icon;
    Pic_Button m_Ok;
    Output_Option_Controls m_Output;
    bool m_Swatch_Hovered = false;
    // Options in force while the dialog is open; the block in force before goes back when it closes.
    std::optional<Options_In_Force_Scope> m_In_Force;
};

// Runs the dialog modally with the plug-in's resources, the single plot's prompt flag down while it
// is open; the prompt then goes on.
void Show_Single_Plot_Settings();
