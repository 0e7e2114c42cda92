/*
 * Lets the user edit one line of text whose rules depend on the caller's mode. The caller sets
 * m_Mode, m_All_Rows and m_Text before showing the dialog and reads m_Text after IDOK. The mode
 * picks the caption on opening and, on OK, decides the cleaning and the empty check.
 */
#include "ui/dlg_str.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"

Dlg_Str::Dlg_Str(CWnd* parent) : CDialog(IDD_DLG_STR, parent) {}

CString Dlg_Str::Caption_Of(int mode, int all_rows) {
    switch (mode) {
    case Sheet_Number:
        return CString(L"修改图号");
    case Revision:
        return CString(all_rows == 1 ? L"统一修改版次" : L"修改版次");
    case Date:
        return CString(all_rows == 1 ? L"统一修改日期" : L"修改日期");
    case Person_Name:
        return CString(L"修改姓名");
    case Stamp_Name:
        return CString(L"修改印章名");
    case Frame_Name:
        return CString(L"修改图框名");
    case New_Frame_Name:
        return CString(L"图框名");
    case Attribute_Value:
        return CString(L"属性值");
    default:
        return CString();
    }
}

void Dlg_Str::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_STR_EDIT, m_Text);
}

BOOL Dlg_Str::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    const CString caption = Caption_Of(m_Mode, m_All_Rows);
    if (!caption.IsEmpty())
        SetWindowText(caption);
    return TRUE;
}

void Dlg_Str::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_Mode == Frame_Name || m_Mode == New_Frame_Name)
        Sanitize_File_Name(m_Text, true);
    // Trimming comes before the empty check, so a text of three spaces counts as empty.
    Trim_Spaces(m_Text);
    // Puts the cleaned text back in the box, so after a refusal the user sees what was tested.
    UpdateData(FALSE);
    if (m_Mode != Attribute_Value && m_Text.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_STR_EDIT, CString(L"不能为空 !"), 15);
        return;
    }
    EndDialog(IDOK);
}
