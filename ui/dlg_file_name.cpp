#include "ui/dlg_file_name.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"

Dlg_FileName::Dlg_FileName(CWnd* parent) : CDialog(IDD_DLG_FILENAME, parent) {}

void Dlg_FileName::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FILENAME_EDIT, Name);
}

BOOL Dlg_FileName::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    return TRUE;
}

void Dlg_FileName::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Name.Trim();
    UpdateData(FALSE);
    if (Name.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_FILENAME_EDIT, CString(L"文件名不能为空 !"), -1);
        return;
    }
    // The plot names its file with the characters a file name can hold; a name left empty by
    // that would give a file without a name.
    CString usable = Name;
    Sanitize_File_Name(usable, true);
    Trim_Spaces(usable);
    if (usable.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_FILENAME_EDIT, CString(L"文件名不能只由 < > \\ | * \" ? : 等字符组成 !"),
                          -1);
        return;
    }
    EndDialog(IDOK);
}
