/*
 * Changes the code held by a signature or a stamp after checking the old one. Stored_Code chooses
 * the target, OnInitDialog uses it to decide whether the old code can be typed, and OnOK checks
 * both entries before it writes to the target in memory.
 */
#include "ui/dlg_psd.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "signs/sign_library.h"
#include "signs/stamp_library.h"
#include "signs/stored_code.h"
#include "ui/dialog_helpers.h"

const wchar_t* const Code_Range_Message =
    L"授权码超出范围 !\n\n授权码范围: 0 - 999999\n\n输入 0 表示无需授权";

bool Colour_Code_Notes(CDC* dc, CWnd* control) {
    // A null control gets id 0, which matches neither note, so the text colour is left alone.
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id != IDC_SIGNS_RANGE_NOTE && id != IDC_SIGNS_ZERO_NOTE)
        return false;
    dc->SetTextColor(RGB(0, 0, 150));
    return true;
}

BEGIN_MESSAGE_MAP(Dlg_Psd, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Psd::Dlg_Psd(CWnd* parent) : CDialog(IDD_DLG_PSD, parent) {}

void Dlg_Psd::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PSD_OLD_CODE, m_Old_Code);
    DDX_Text(dx, IDC_PSD_NEW_CODE, m_New_Code);
}

int Dlg_Psd::Stored_Code() const {
    if (m_Sign != nullptr)
        return m_Sign->code;
    return m_Stamp != nullptr ? m_Stamp->code : 0;
}

BOOL Dlg_Psd::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    UpdateData(FALSE);
    if (Stored_Code() == 0) {
        GetDlgItem(IDC_PSD_OLD_LABEL)->EnableWindow(FALSE);
        GetDlgItem(IDC_PSD_OLD_CODE)->EnableWindow(FALSE);
    }
    return TRUE;
}

void Dlg_Psd::OnOK() {
    // Text that does not convert to a number fails here, and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    const int stored = Stored_Code();
    // With 1234 stored, typing 123 is refused and the target keeps 1234; with 0 stored the old
    // code is not compared.
    if (stored > 0 && stored != m_Old_Code) {
        Refuse_Edit_Value(*this, IDC_PSD_OLD_CODE, CString(L"原始授权码有误 !"));
        return;
    }
    if (!Is_Valid_Code(m_New_Code)) {
        Refuse_Edit_Value(*this, IDC_PSD_NEW_CODE, CString(Code_Range_Message));
        return;
    }
    if (m_Sign != nullptr)
        m_Sign->code = m_New_Code;
    else if (m_Stamp != nullptr)
        m_Stamp->code = m_New_Code;
    CDialog::OnOK();
}

HBRUSH Dlg_Psd::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    Colour_Code_Notes(dc, control);
    return brush;
}
