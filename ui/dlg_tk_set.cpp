/*
 * Fills in one title-block record through buttons that send the user to the drawing to pick
 * rectangles. Each range has a slot number, which links its button, its range in the record and
 * its marker in Markers. Picks go straight into Record, which must be set before DoModal; the
 * priority follows only on OK. After a change the handlers write members to controls and call
 * Refresh_Controls, which reads them back and works out enabling and borders. The destructor
 * erases the markers.
 */
#include "ui/dlg_tk_set.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/main_window.h"
#include "host/gui/message_box.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "tklib/tk_library_edit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_tk_name.h"
#include "ui/record_paper_popup.h"

#include <iterator>

namespace {

// Also serves as a state: captions are compared with it to choose enabling and colour, so it must
// stay equal to the captions' initial text in the class.
constexpr const wchar_t* kUndefined = L"未定义";

// The range buttons by marker slot, with their captions without the mark, and the record's range
// kind of each slot.
struct Range_Slot {
    int Button;
    const wchar_t* Caption;
    int Kind;
};
// The position in this table is the slot number. Slots 1 to 6 must stay the fields A to F in
// order, since Refresh_Controls computes their buttons from the letter.
constexpr Range_Slot kSlots[kRange_Marker_Slots] = {
    {IDC_TKS_PLOT_RANGE, L"调整图框打印范围", kTk_Plot_Range},
    {IDC_TKS_RANGE_A, L"点取图号(A)范围", kTk_Field_A},
    {IDC_TKS_RANGE_B, L"点取版次(B)范围", kTk_Field_A + 1},
    {IDC_TKS_RANGE_C, L"点取图名(C)范围", kTk_Field_A + 2},
    {IDC_TKS_RANGE_D, L"点取日期(D)范围", kTk_Field_A + 3},
    {IDC_TKS_RANGE_E, L"点取信息1(E)范围", kTk_Field_A + 4},
    {IDC_TKS_RANGE_F, L"点取信息2(F)范围", kTk_Field_F},
    {IDC_TKS_STAMP_REGISTRATION, L"点取注册章放置范围", kTk_Stamp_Registration},
    {IDC_TKS_STAMP_ISSUE, L"点取出图章放置范围", kTk_Stamp_Issue},
    {IDC_TKS_STAMP_PROJECT, L"点取项目章放置范围", kTk_Stamp_Project},
    {IDC_TKS_STAMP_AS_BUILT, L"点取竣工章放置范围", kTk_Stamp_As_Built},
};

// The picture buttons besides the range buttons, the copy button first; the range buttons follow
// them in slot order.
constexpr int kOther_Buttons[] = {IDC_TKS_COPY, IDOK, IDCANCEL, IDC_TKS_PAPER, IDC_TKS_RULE};
constexpr int kOther_Button_Count = static_cast<int>(std::size(kOther_Buttons));
// m_Buttons has 16 places, filled by a running index. The five buttons above take 0 to 4, so slot
// 0 sits at 5 and slot 4 at 9.
static_assert(kOther_Button_Count + kRange_Marker_Slots == 16, "one picture button per control");

// The controls besides the range buttons that wait for a frame block.
constexpr int kBlock_Controls[] = {
    IDOK,          IDC_TKS_PAPER,      IDC_TKS_RULE,      IDC_TKS_PRIORITY,
    IDC_TKS_BLOCK, IDC_TKS_PAPER_TEXT, IDC_TKS_RULE_TEXT, IDC_TKS_PRIORITY_LABEL};

// Returns -1 for an id that is not in the table, which OnRangeButton takes as nothing to do.
int Slot_Of_Button(UINT id) {
    for (int slot = 0; slot < kRange_Marker_Slots; ++slot)
        if (static_cast<UINT>(kSlots[slot].Button) == id)
            return slot;
    return -1;
}

void Question(const CString& text) {
    Show_Message(text, CString(L"Zenkor"), MB_OK | MB_ICONQUESTION);
}

} // namespace

// ON_CONTROL_RANGE sends every id between its two ends to OnRangeButton, so the field buttons and
// the stamp buttons each need ids that run in sequence.
BEGIN_MESSAGE_MAP(Dlg_TK_Set, CAcUiDialog)
ON_BN_CLICKED(IDC_TKS_PAPER, &Dlg_TK_Set::OnPaper)
ON_BN_CLICKED(IDC_TKS_RULE, &Dlg_TK_Set::OnRule)
ON_BN_CLICKED(IDC_TKS_COPY, &Dlg_TK_Set::OnCopy)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TKS_RANGE_A, IDC_TKS_RANGE_F, &Dlg_TK_Set::OnRangeButton)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TKS_STAMP_REGISTRATION, IDC_TKS_STAMP_AS_BUILT, &Dlg_TK_Set::OnRangeButton)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_TK_Set::Dlg_TK_Set(CWnd* parent) : CAcUiDialog(IDD_DLG_TK_SET, parent) {
    // The layer is prepared here so that its id is ready for the first marker, made in
    // OnInitDialog.
    m_Marker_Layer = Prepare_Marker_Layer();
}

Dlg_TK_Set::~Dlg_TK_Set() {
    // Erasing markers changes the drawing, so the document stays locked until the destructor ends.
    const Current_Document_Lock lock;
    Erase_Range_Markers(Markers);
}

void Dlg_TK_Set::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TKS_BLOCK, m_Block_Caption);
    DDX_Text(dx, IDC_TKS_PAPER_TEXT, m_Paper_Caption);
    DDX_Text(dx, IDC_TKS_RULE_TEXT, m_Rule_Caption);
    DDX_CBIndex(dx, IDC_TKS_PRIORITY, m_Priority);
}

BOOL Dlg_TK_Set::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    m_Icon.Apply(*this);
    for (int k = 0; k < kOther_Button_Count + kRange_Marker_Slots; ++k) {
        // The first five turns take the other buttons and the rest take the slots, so k = 5 is
        // slot 0.
        const int id = k < kOther_Button_Count ? kOther_Buttons[k] : kSlots[k - kOther_Button_Count].Button;
        const bool copy = id == IDC_TKS_COPY;
        const int hover = copy             ? IDI_COPY_HOVER
                          : id == IDOK     ? IDI_OK_HOVER
                          : id == IDCANCEL ? IDI_CANCEL_HOVER
                                           : IDI_ACTION_HOVER;
        const int rest = copy ? IDI_COPY : id == IDOK ? IDI_OK : id == IDCANCEL ? IDI_CANCEL : IDI_ACTION;
        Dress_Picture_Button(*this, m_Buttons[k], id, hover, rest);
    }
    if (CComboBox* priority = static_cast<CComboBox*>(GetDlgItem(IDC_TKS_PRIORITY))) {
        for (const wchar_t* item : {L"  1", L"  2", L"  3", L"  4", L"  5", L"  6", L"  7", L"  8", L"  9"})
            priority->AddString(item);
    }
    TK_Customization& record = *Record;
    // The list shows 1 to 9 for stored values 0 to 8. A stored value outside that span is shown as
    // the first entry and becomes 0 on OK.
    m_Priority = record.Sort_Priority >= 0 && record.Sort_Priority <= 8 ? record.Sort_Priority : 0;
    m_Block_Caption = CString(L"图框对应的图块：") + record.Block_Name;
    m_Paper_Caption = record.Paper.Display_Name(false, false);
    // Entry starts without field ranges, stamp ranges or a rule, whatever the record brought
    // along. Its paper and plot range are not reset here.
    for (AcDbExtents& range : record.Field_Ranges)
        range = Zero_Extents();
    record.Stamp_Registration = record.Stamp_Issue = record.Stamp_Project = record.Stamp_As_Built =
        Zero_Extents();
    record.Naming_Rule.Empty();
    m_Rule_Caption = kUndefined;
    {
        const Current_Document_Lock lock;
        // Slot 0 first shows the outline of the frame; a valid plot-range pick later puts the
        // picked range in its place.
        Make_Range_Marker(Markers, 0, record.Outline, record.Sample_Centre, m_Marker_Layer);
    }
    CWnd* note = GetDlgItem(IDC_TKS_DYNAMIC_NOTE);
    CWnd* block = GetDlgItem(IDC_TKS_BLOCK);
    if (record.Dynamic) {
        note->ShowWindow(SW_SHOW);
    } else if (note != nullptr && block != nullptr) {
        // Without the note, the block caption takes over the note's left edge and size and sits
        // halfway between the two tops: tops of 20 and 40 give 30.
        note->ShowWindow(SW_HIDE);
        CRect note_rect;
        CRect block_rect;
        note->GetWindowRect(&note_rect);
        block->GetWindowRect(&block_rect);
        ScreenToClient(&note_rect);
        ScreenToClient(&block_rect);
        const int top = (block_rect.top + note_rect.top) / 2;
        block->MoveWindow(note_rect.left, top, note_rect.Width(), note_rect.Height(), TRUE);
    }
    GetDlgItem(IDC_TKS_COPY)->EnableWindow(g_TK_Library.Records.IsEmpty() ? FALSE : TRUE);
    // The members must reach the controls first, because Refresh_Controls begins by reading the
    // controls and would otherwise overwrite them.
    UpdateData(FALSE);
    Refresh_Controls();
    return TRUE;
}

// Callers that changed a member have to run UpdateData(FALSE) beforehand, or the read at the start
// brings back the old control contents.
void Dlg_TK_Set::Refresh_Controls() {
    if (!UpdateData(TRUE))
        return;
    const bool has_block = Record != nullptr && !Record->Block_Name.IsEmpty();
    for (const int id : kBlock_Controls) {
        BOOL enable = has_block ? TRUE : FALSE;
        // The caption texts are greyed while they still read as undefined, even when a block is
        // present.
        if (has_block && id == IDC_TKS_BLOCK)
            enable = m_Block_Caption != kUndefined;
        else if (has_block && id == IDC_TKS_PAPER_TEXT)
            enable = m_Paper_Caption != kUndefined;
        else if (has_block && id == IDC_TKS_RULE_TEXT)
            enable = m_Rule_Caption != kUndefined;
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    }
    for (const Range_Slot& slot : kSlots)
        if (CWnd* button = GetDlgItem(slot.Button))
            button->EnableWindow(has_block ? TRUE : FALSE);
    const CString rule = Record != nullptr ? Record->Naming_Rule : CString();
    for (int letter = 0; letter < 6; ++letter) {
        // Slot 0 is the plot range, slots 1 to 6 the fields A to F.
        Pic_Button& button = m_Buttons[kOther_Button_Count + 1 + letter];
        // The border shows which fields the rule uses. With a rule that uses A and C, m_Buttons[6]
        // and m_Buttons[8] get one and the other four field buttons lose theirs.
        button.Set_Border(Rule_Uses_Field(rule, static_cast<wchar_t>(L'A' + letter)) ? 1 : 0);
    }
    UpdateData(FALSE);
}

// A filled square after the caption marks a range that is set, an empty one a range that is not.
void Dlg_TK_Set::Set_Slot_Caption(int slot, bool picked) {
    SetDlgItemText(kSlots[slot].Button, CString(kSlots[slot].Caption) + (picked ? L" ■" : L" □"));
}

void Dlg_TK_Set::Show_Paper() {
    m_Paper_Caption = Record->Paper.Display_Name(false, false);
    SetDlgItemText(IDC_TKS_PAPER_TEXT, m_Paper_Caption);
    // The text colour depends on the paper, so the control is repainted to let OnCtlColor choose
    // it anew.
    if (CWnd* caption = GetDlgItem(IDC_TKS_PAPER_TEXT))
        caption->Invalidate();
}

// Gives the editor to the user for one rectangle and writes it directly into the record's range
// for the slot. What was typed is read into the members first.
bool Dlg_TK_Set::Pick_Slot(int slot) {
    if (!UpdateData(TRUE))
        return false;
    BeginEditorCommand();
    const bool picked = Pick_Title_Range(Record->Range_Of_Kind(kSlots[slot].Kind), Record->Sample_Centre);
    // Begin and Complete must pair up after a cancelled pick too, so the result is kept and
    // returned only once the dialog is back.
    CompleteEditorCommand(TRUE);
    return picked;
}

void Dlg_TK_Set::OnRangeButton(UINT id) {
    const int slot = Slot_Of_Button(id);
    if (slot < 0)
        return;
    // The plot range also has to yield a valid paper, so it takes its own path.
    if (slot == 0) {
        Pick_Plot_Range();
        return;
    }
    // A cancelled pick leaves the caption and the marker as they were.
    if (!Pick_Slot(slot))
        return;
    Set_Slot_Caption(slot, true);
    // The lock is taken only after the interactive pick and covers the marker change.
    const Current_Document_Lock lock;
    Make_Range_Marker(Markers, slot, Record->Range_Of_Kind(kSlots[slot].Kind), Record->Sample_Centre,
                      m_Marker_Layer);
    UpdateData(FALSE);
    Refresh_Controls();
}

// Picks the plot range and tests whether its width and height at the configured plot scale give a
// paper. The test works on a copy, so the record's paper changes only after success and only while
// Paper_Fixed is false.
void Dlg_TK_Set::Pick_Plot_Range() {
    if (!Pick_Slot(0))
        return;
    AcDbExtents& range = Record->Plot_Range;
    MyPaper derived(Record->Paper.Long_Side, Record->Paper.Short_Side);
    if (!Paper_From_Range(range.maxPoint().x - range.minPoint().x, range.maxPoint().y - range.minPoint().y,
                          g_BPlot_Config.Plot_Defaults.Plot_Scale, derived)) {
        // Pick_Slot has already replaced the stored range, so a refused one is zeroed through the
        // reference rather than left in the record.
        range = Zero_Extents();
        Question(CString(L"所选范围无效 !"));
        return;
    }
    Set_Slot_Caption(0, true);
    const Current_Document_Lock lock;
    Make_Range_Marker(Markers, 0, range, Record->Sample_Centre, m_Marker_Layer);
    if (!Paper_Fixed) {
        // Only the two sides are taken over; the other properties of the record's paper stay.
        Record->Paper.Long_Side = derived.Long_Side;
        Record->Paper.Short_Side = derived.Short_Side;
        Show_Paper();
    }
    UpdateData(FALSE);
    Refresh_Controls();
}

void Dlg_TK_Set::OnPaper() {
    const bool was_fixed = Paper_Fixed;
    // The outcome decides whether later plot-range picks may still derive the paper. Cancelled
    // keeps the earlier state, Own allows it again, and a type or custom paper forbids it, as does
    // a custom entry that was cancelled. The caption is renewed only where a type or custom paper
    // was chosen.
    switch (Choose_Record_Paper(*Record)) {
    case Record_Paper_Choice::Cancelled:
        Paper_Fixed = was_fixed;
        return;
    case Record_Paper_Choice::Own:
        Paper_Fixed = false;
        return;
    case Record_Paper_Choice::Custom_Cancelled:
        Paper_Fixed = true;
        return;
    case Record_Paper_Choice::Type:
    case Record_Paper_Choice::Custom:
        Paper_Fixed = true;
        Show_Paper();
        return;
    }
}

void Dlg_TK_Set::OnRule() {
    if (!UpdateData(TRUE))
        return;
    // The name dialog gets copies, so cancelling it leaves the record alone. An empty rule makes
    // that dialog propose the library's default.
    CString rule = Record->Naming_Rule;
    int digits = Record->Frame_Sequence_Digits;
    if (!Edit_Naming_Rule(rule, digits))
        return;
    Record->Naming_Rule = rule;
    Record->Frame_Sequence_Digits = digits;
    m_Rule_Caption = rule;
    UpdateData(FALSE);
    Refresh_Controls();
}

void Dlg_TK_Set::OnCopy() {
    if (!UpdateData(TRUE))
        return;
    const int count = static_cast<int>(g_TK_Library.Records.GetSize());
    if (count == 0)
        return;
    CStringArray names;
    // Names are added in record order, so the chosen index serves directly as an index into
    // Records.
    for (int i = 0; i < count; ++i)
        names.Add(g_TK_Library.Records[i]->Block_Name);
    const int columns = Copy_Popup_Columns(count);
    const int chosen = Choose_From_Popup(CString(L"选择图框复制信息"), names, columns - 1, 120 * columns, -1);
    if (chosen < 0 || chosen >= count)
        return;
    Copy_Ranges_From(*Record, *g_TK_Library.Records[chosen]);
    // After the copy, the captions, the priority and the markers are all taken anew from the
    // record, since the members still describe its former state.
    m_Rule_Caption = Record->Naming_Rule.IsEmpty() ? CString(kUndefined) : Record->Naming_Rule;
    m_Priority = Record->Sort_Priority >= 0 && Record->Sort_Priority <= 8 ? Record->Sort_Priority : 0;
    UpdateData(FALSE);
    Refresh_Controls();
    const Current_Document_Lock lock;
    // Starts at 1 because the plot range's marker and caption are not renewed by a copy. For the
    // other slots the marker's success decides the mark, so a slot without a marker shows the
    // empty square.
    for (int slot = 1; slot < kRange_Marker_Slots; ++slot) {
        const bool made = Make_Range_Marker(Markers, slot, Record->Range_Of_Kind(kSlots[slot].Kind),
                                            Record->Sample_Centre, m_Marker_Layer);
        Set_Slot_Caption(slot, made);
    }
}

void Dlg_TK_Set::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The rule itself decides, whatever its caption shows.
    if (Record->Naming_Rule.IsEmpty()) {
        Question(CString(L"文件命名规则未定义 !"));
        return;
    }
    CString message;
    // When the check fails, message carries the reason to show and the dialog stays open.
    if (!Record->Check_Naming_Rule(message, 0)) {
        Question(message);
        return;
    }
    // The chosen priority enters the record only here, while ranges, rule and digits were stored
    // as they were set.
    Record->Sort_Priority = m_Priority;
    EndDialog(IDOK);
}

HBRUSH Dlg_TK_Set::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    switch (control != nullptr ? control->GetDlgCtrlID() : 0) {
    case IDC_TKS_BLOCK:
        if (m_Block_Caption != kUndefined)
            dc->SetTextColor(RGB(0, 0, 200));
        break;
    case IDC_TKS_RULE_TEXT:
        if (m_Rule_Caption != kUndefined)
            dc->SetTextColor(RGB(0, 0, 200));
        break;
    case IDC_TKS_DYNAMIC_NOTE:
        dc->SetTextColor(RGB(0, 0, 200));
        break;
    case IDC_TKS_PAPER_TEXT:
        // The red for an out-of-range paper takes precedence over the blue of a defined caption.
        // Record is tested because colours can be asked for without one.
        if (Record != nullptr && Paper_Out_Of_Range(Record->Paper))
            dc->SetTextColor(RGB(255, 0, 0));
        else if (m_Paper_Caption != kUndefined)
            dc->SetTextColor(RGB(0, 0, 200));
        break;
    case IDC_TKS_BASIC_GROUP:
    case IDC_TKS_FIELD_GROUP:
    case IDC_TKS_STAMP_GROUP:
        dc->SetTextColor(RGB(255, 0, 0));
        break;
    default:
        break;
    }
    return brush;
}

bool Edit_TK_Record(TK_Customization& record) {
    CAcModuleResourceOverride resources;
    // Declared after the resource override, the dialog is destroyed before it. That destruction
    // erases the markers, so they are gone when the caller gets the result.
    Dlg_TK_Set dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.Record = &record;
    return dialog.DoModal() == IDOK;
}
