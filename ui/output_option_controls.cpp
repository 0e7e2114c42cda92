/*
 * Runs the option controls of an output dialog and puts the user's choices into its options block.
 * Attach must come first: the handlers reach the controls through the stored dialog and ids and
 * the block through a stored pointer, so both must stay alive while the object is used. On_Command
 * routes notifications to the handlers. Margins are written to the block as they change and
 * reported through Margin_Changed, while the chosen style is written by Accept. The two index
 * members hold the last known selection for comparing or going back.
 */
#include "ui/output_option_controls.h"

#include "plot/batch_dialog_services.h"
#include "plot/plot_style_tables.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/string_utils.h"
#include "ui/default_plot_style.h"
#include "ui/dlg_margins.h"
#include "ui/output_option_combos.h"
#include "ui/plot_style_notice.h"

BYTE g_Margin_Combo_Idle = 1;

namespace {

// Clears the idle flag for the life of a margin selection, on every way out.
class Margin_Selection_Busy {
public:
    // These objects must not be nested: the destructor sets 1 instead of restoring the earlier
    // value, so an inner one would end the busy state too soon.
    Margin_Selection_Busy() { g_Margin_Combo_Idle = 0; }
    ~Margin_Selection_Busy() { g_Margin_Combo_Idle = 1; }
    Margin_Selection_Busy(const Margin_Selection_Busy&) = delete;
    Margin_Selection_Busy& operator=(const Margin_Selection_Busy&) = delete;
};

} // namespace

void Output_Option_Controls::Attach(CDialog& dialog, const Output_Option_Ids& ids, Dwg_Plot_Setting& block) {
    m_Dialog = &dialog;
    m_Ids = ids;
    m_Block = &block;
    Notice_Shown = false;
    // The handle test lets Attach run again without subclassing a button that is already attached.
    if (ids.Style_Lineweight != 0 && Lineweight_Button.GetSafeHwnd() == nullptr &&
        Lineweight_Button.SubclassDlgItem(static_cast<UINT>(ids.Style_Lineweight), &dialog)) {
        Lineweight_Button.Set_Icons(IDI_LINEWEIGHT_HOVER, IDI_LINEWEIGHT, 32);
        Lineweight_Button.Set_Cursor(IDCR_HAND);
        Lineweight_Button.Set_No_Capture(1);
    }
}

void Output_Option_Controls::Track_Hover() {
    if (Lineweight_Button.GetSafeHwnd() != nullptr)
        Lineweight_Button.Track_Hover();
}

CComboBox* Output_Option_Controls::Combo(int id) const {
    if (m_Dialog == nullptr || id == 0)
        return nullptr;
    return static_cast<CComboBox*>(m_Dialog->GetDlgItem(id));
}

void Output_Option_Controls::Init_Format(bool with_dwg) {
    CComboBox* combo = Combo(m_Ids.Format);
    if (combo == nullptr)
        return;
    Fill_Format_Combo(*combo, with_dwg);
    combo->SetCurSel(m_Block->Output_Format);
}

void Output_Option_Controls::Init_Margin() {
    Show_Margin();
}

void Output_Option_Controls::Show_Margin() {
    CComboBox* combo = Combo(m_Ids.Margin);
    if (combo == nullptr)
        return;
    // The entries are rebuilt each time because a margin outside the steps needs its extra entry,
    // and one left from an earlier margin has to go. Selecting comes after, as the refill empties
    // the combo.
    Fill_Margin_Combo(*combo, m_Margin_Index, m_Block->Margin_Mm, m_Block->Unequal_Margins);
    combo->SetCurSel(m_Margin_Index);
}

void Output_Option_Controls::Init_Plot_Style() {
    CComboBox* combo = Combo(m_Ids.Style);
    if (combo == nullptr)
        return;
    int index = 0;
    Fill_Plot_Style_Combo(*combo, index);
    // Entry 0 is the default entry, so table i stands at i + 1. In a combo of four entries index 2
    // selects entry 3, while index 3 would be past the end and falls back to entry 0.
    m_Style_Index = index + 1 < combo->GetCount() ? index + 1 : 0;
    combo->SetCurSel(m_Style_Index);
}

bool Output_Option_Controls::On_Command(WPARAM wParam, [[maybe_unused]] LPARAM lParam) {
    if (m_Dialog == nullptr)
        return false;
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Absent controls have id 0 in m_Ids, so a command with id 0 would match them and reach
    // handlers that have no combo.
    if (id == 0)
        return false;
    if (id == m_Ids.Margin && code == CBN_SELCHANGE) {
        On_Margin_Selected();
        return true;
    }
    if (id == m_Ids.Margin && code == CBN_KILLFOCUS) {
        On_Margin_Left();
        return true;
    }
    if (id == m_Ids.Style && code == CBN_SELCHANGE) {
        On_Style_Selected();
        return true;
    }
    if (id == m_Ids.Style && code == CBN_DROPDOWN) {
        Check_Plot_Style_Notice(*m_Block, Notice_Shown);
        return true;
    }
    if (id == m_Ids.Style_Lineweight && code == BN_CLICKED) {
        On_Lineweight();
        return true;
    }
    return false;
}

void Output_Option_Controls::On_Margin_Selected() {
    // The margins dialog opened below takes the focus from the combo. The flag makes
    // On_Margin_Left ignore that loss, which would otherwise read the text and refill the combo in
    // the middle of this selection.
    Margin_Selection_Busy busy;
    CComboBox* combo = Combo(m_Ids.Margin);
    const int previous = m_Margin_Index;
    m_Margin_Index = combo->GetCurSel();
    // Tested before the comparison with the previous entry, so choosing per-side margins again
    // still opens their dialog.
    if (m_Margin_Index == 0) {
        if (Edit_Side_Margins(*m_Block) == IDOK && Margin_Changed)
            Margin_Changed();
        return;
    }
    if (m_Margin_Index < 0 || m_Margin_Index == previous)
        return;
    // Kept because the reading reports no change when only the switch goes off: with a margin of 5
    // and per-side margins on, choosing " + 05 mm" returns false, yet the effective margins differ
    // and Margin_Changed must run.
    const int was_unequal = m_Block->Unequal_Margins;
    const bool changed = Read_Margin_Choice(*combo, m_Block->Margin_Mm, m_Block->Unequal_Margins, true);
    Show_Margin();
    if ((changed || was_unequal != m_Block->Unequal_Margins) && Margin_Changed)
        Margin_Changed();
}

void Output_Option_Controls::On_Margin_Left() {
    if (g_Margin_Combo_Idle == 0)
        return;
    CComboBox* combo = Combo(m_Ids.Margin);
    const int was_unequal = m_Block->Unequal_Margins;
    const bool changed =
        Accept_Typed_Margin(*combo, m_Margin_Index, m_Block->Margin_Mm, m_Block->Unequal_Margins);
    // The refill emptied the combo, so the entry is selected again even when the typed text was
    // refused.
    combo->SetCurSel(m_Margin_Index);
    if ((changed || was_unequal != m_Block->Unequal_Margins) && Margin_Changed)
        Margin_Changed();
}

void Output_Option_Controls::On_Style_Selected() {
    CComboBox* combo = Combo(m_Ids.Style);
    const int previous = m_Style_Index;
    m_Style_Index = combo->GetCurSel();
    if (m_Style_Index != 0)
        return;
    int index = 0;
    // The dialog works with table indexes, one less than combo entries; a previous entry 0 is
    // passed as -1.
    Choose_Default_Plot_Style(index, previous - 1);
    m_Style_Index = index + 1 < combo->GetCount() ? index + 1 : 0;
    combo->SetCurSel(m_Style_Index);
}

void Output_Option_Controls::On_Lineweight() {
    CComboBox* combo = Combo(m_Ids.Style);
    if (combo == nullptr)
        return;
    m_Style_Index = combo->GetCurSel();
    CString name;
    combo->GetLBText(m_Style_Index, name);
    // The editor gets a copy of all entries, the default one included, and may change that list.
    CStringArray items;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString item;
        combo->GetLBText(i, item);
        items.Add(item);
    }
    int index = m_Style_Index - 1;
    Edit_Style_Lineweight(name, items, index);
    // A changed count is taken as the sign that the list changed, and the combo is then rebuilt
    // from it. This must precede the index check below, which uses the combo's new count.
    if (items.GetSize() != combo->GetCount()) {
        combo->ResetContent();
        for (int i = 0; i < items.GetSize(); ++i)
            combo->AddString(items[i]);
    }
    m_Style_Index = index + 1 >= 0 && index + 1 < combo->GetCount() ? index + 1 : 0;
    combo->SetCurSel(m_Style_Index);
}

int Output_Option_Controls::Format_Choice() const {
    const CComboBox* combo = Combo(m_Ids.Format);
    return combo != nullptr ? combo->GetCurSel() : -1;
}

int Output_Option_Controls::Style_Choice() const {
    const CComboBox* combo = Combo(m_Ids.Style);
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void Output_Option_Controls::Accept() {
    CComboBox* combo = Combo(m_Ids.Style);
    if (combo == nullptr)
        return;
    m_Style_Index = combo->GetCurSel();
    // The default entry, or no selection, leaves the last plot style and the block's style as they
    // were.
    if (m_Style_Index > 0 && m_Style_Index < combo->GetCount()) {
        CString name;
        combo->GetLBText(m_Style_Index, name);
        Trim_Left_Spaces(name);
        g_BPlot_Config.Last_Plot_Style = name;
        m_Block->Plot_Style_Name = name;
    }
    // The default entry is stored as -1.
    g_Plot_Style_Index = m_Style_Index - 1;
}
