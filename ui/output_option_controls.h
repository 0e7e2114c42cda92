#pragma once
// The output option controls of an output dialog, attached to the dialog's own controls by id:
// the format combo, the margin combo (entries of ui/output_option_combos.h, " 不等边留白" opening
// the margins dialog), the plot-style combo (ui/default_plot_style.h, " --默认设置--" opening the
// default-style dialog, the named-plot-style notice before its first drop-down) and the lineweight
// button beside it, which they dress as an Ico_Button (the dialog does not subclass it itself).
// They edit the dialog's options block.
//
// A dialog wires them in five places:
//   OnInitDialog:  m_Output.Attach(*this, {IDC_FORMAT, IDC_MARGIN, IDC_STYLE, IDC_LINEWEIGHT}, Options);
//   opening:       m_Output.Init_Format(with_dwg); m_Output.Init_Margin(); and, once the block is
//                  g_Active_Dwg_Plot_Setting, m_Output.Init_Plot_Style();
//   OnCommand:     if (m_Output.On_Command(wParam, lParam)) return TRUE; (before the base's)
//   OnOK:          m_Output.Accept();
//   WM_MOUSEMOVE:  m_Output.Track_Hover(); (with the dialog's own buttons)
// Margin_Changed runs after the margin or the per-side margins changed (papers are fitted again).

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "shell/dwg_plot_setting.h"
#include "ui/pic_button.h"

#include <functional>

// 1 while no margin selection is being handled: the margin combo's focus loss reads the typed text
// only then.
extern BYTE g_Margin_Combo_Idle;

// Control ids of the dialog's option controls; 0 for a control the dialog does not have.
struct Output_Option_Ids {
    int Format = 0;
    int Margin = 0;
    int Style = 0;
    int Style_Lineweight = 0;
};

class Output_Option_Controls {
public:
    void Attach(CDialog& dialog, const Output_Option_Ids& ids, Dwg_Plot_Setting& block);

    // The lineweight button's hover, for the dialog's WM_MOUSEMOVE.
    void Track_Hover();

    // Fills the format combo and selects the block's format.
    void Init_Format(bool with_dwg);
    // Fills the margin combo from the block's margin and per-side switch.
    void Init_Margin();
    // Fills the style combo and selects the default rule's table.
    void Init_Plot_Style();

    // Handles the notifications of the attached controls; true when the command was one of theirs.
    bool On_Command(WPARAM wParam, LPARAM lParam);

    // The format combo's choice (the format number), -1 when none.
    int Format_Choice() const;
    // The style combo's choice: 0 the default entry, i + 1 style table i; -1 when none.
    int Style_Choice() const;
    // On accepting the dialog: a chosen table becomes the last plot style and the block's style;
    // g_Plot_Style_Index = the style-list index.
    void Accept();

    std::function<void()> Margin_Changed;
    Ico_Button Lineweight_Button;
    // Whether the named-plot-style notice was shown for this dialog.
    bool Notice_Shown = false;

private:
    CComboBox* Combo(int id) const;
    void Show_Margin();
    void On_Margin_Selected();
    void On_Margin_Left();
    void On_Style_Selected();
    void On_Lineweight();

    CDialog* m_Dialog = nullptr;
    Output_Option_Ids m_Ids;
    Dwg_Plot_Setting* m_Block = nullptr;
    int m_Margin_Index = -1;
    int m_Style_Index = -1;
};
