/*
 * Keeps the example of a numbering scheme in step with its edit fields, and swaps the current
 * drawing's name in the prefix for a mark and back. A stored mark thus yields the name of
 * whichever drawing is current when it is shown. The text handlers do nothing until m_ready is
 * set.
 */
#include "ui/numbering_dialog.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/spaces_entities.h"
#include "ui/numbering_fields.h"

namespace {

constexpr const wchar_t* Drawing_Name_Mark = L"???";

} // namespace

BEGIN_MESSAGE_MAP(Numbering_Dialog, CDialog)
ON_CBN_SELCHANGE(IDC_NAMING_DIGITS, &Numbering_Dialog::OnDigitsChange)
ON_EN_CHANGE(IDC_NAMING_PREFIX, &Numbering_Dialog::OnTextChange)
ON_EN_CHANGE(IDC_NAMING_START, &Numbering_Dialog::OnStartChange)
ON_EN_CHANGE(IDC_NAMING_SUFFIX, &Numbering_Dialog::OnTextChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Numbering_Dialog::Numbering_Dialog(UINT resource_id, CWnd* parent) : CDialog(resource_id, parent) {}

void Numbering_Dialog::Show_Drawing_Name_Mark() {
    if (m_prefix.CompareNoCase(CString(Drawing_Name_Mark)) == 0)
        m_prefix = Toolkit_Spaces_Entities::Current_Drawing_Name();
}

void Numbering_Dialog::Store_Drawing_Name_Mark() {
    // An empty prefix stays empty even for a drawing without a name.
    const CString drawing = Toolkit_Spaces_Entities::Current_Drawing_Name();
    if (!drawing.IsEmpty() && m_prefix.CompareNoCase(drawing) == 0)
        m_prefix = Drawing_Name_Mark;
}

void Numbering_Dialog::OnDigitsChange() {
    Update_Example();
}

void Numbering_Dialog::OnTextChange() {
    if (!m_ready)
        return;
    // UpdateData overwrites the members, so the old values are copied first to tell a real change.
    const CString prefix = m_prefix;
    const CString suffix = m_suffix;
    if (!UpdateData(TRUE))
        return;
    if (m_prefix != prefix || m_suffix != suffix)
        Update_Example();
}

void Numbering_Dialog::OnStartChange() {
    // Tested before UpdateData, so a start number that is unreadable while being typed leaves
    // m_start and the example alone.
    if (!m_ready || !Start_Text_Is_Readable(*this, IDC_NAMING_START))
        return;
    const int previous = m_start;
    if (UpdateData(TRUE) && m_start != previous)
        Update_Example();
}

HBRUSH Numbering_Dialog::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    // The base class goes first, so its text colour does not replace the blue.
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && control->GetDlgCtrlID() == IDC_NAMING_EXAMPLE)
        dc->SetTextColor(RGB(0, 0, 200));
    return brush;
}
