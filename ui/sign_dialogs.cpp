/*
 * Runs the dialog that names a signature and the one that only shows it. The signature belongs to
 * the caller, who sets m_Sign before the dialog opens. Dlg_Sign loads name and code into its own
 * fields and writes them back only from OnOK, once both are accepted. Both dialogs paint through
 * Paint_Signature_Frame, which leaves the frame black when there is no signature.
 */
#include "ui/sign_dialogs.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "signs/library_names.h"
#include "signs/sign_library.h"
#include "signs/stored_code.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_psd.h"

void Paint_Signature_Frame(CDialog& dialog, const ZK_Sign* sign) {
    // Constructed before the early return: it validates the paint region, and without that Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(&dialog);
    CWnd* frame = dialog.GetDlgItem(IDC_SIGNS_PREVIEW);
    if (frame == nullptr)
        return;
    RECT rect{};
    frame->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while the dc draws in the dialog's client
    // coordinates.
    dialog.ScreenToClient(&rect);
    dc.FillSolidRect(&rect, RGB(0, 0, 0));
    if (sign != nullptr)
        sign->Paint_Preview(dc, rect);
}

BEGIN_MESSAGE_MAP(Dlg_Sign, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Sign::Dlg_Sign(CWnd* parent) : CDialog(IDD_DLG_SIGN, parent) {}

void Dlg_Sign::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SIGN_NAME, m_Name);
    DDX_Text(dx, IDC_SIGN_CODE, m_Code);
}

BOOL Dlg_Sign::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    if (m_Sign != nullptr) {
        m_Name = m_Sign->name;
        m_Code = m_Sign->code;
    }
    // The base OnInitDialog has already filled the controls from the empty fields, so they must be
    // filled again.
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_Sign::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const CString name = Clean_Library_Name(m_Name);
    // The cleaned name is tested, so input that cleans down to nothing is refused too.
    if (name.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_SIGN_NAME, CString(L"姓名不能为空 !"));
        return;
    }
    if (!Is_Valid_Code(m_Code)) {
        Refuse_Edit_Value(*this, IDC_SIGN_CODE, CString(Code_Range_Message));
        return;
    }
    // Reached only after both checks, so a refused OK leaves the signature unchanged.
    if (m_Sign != nullptr) {
        m_Sign->name = name;
        m_Sign->code = m_Code;
    }
    CDialog::OnOK();
}

void Dlg_Sign::OnPaint() {
    Paint_Signature_Frame(*this, m_Sign);
}

HBRUSH Dlg_Sign::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    // Comes after the base handler, so its settings on the dc are the last ones made.
    Colour_Code_Notes(dc, control);
    return brush;
}

BEGIN_MESSAGE_MAP(Dlg_SignView, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

Dlg_SignView::Dlg_SignView(CWnd* parent) : CDialog(IDD_DLG_SIGN_VIEW, parent) {}

BOOL Dlg_SignView::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Close, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    return TRUE;
}

void Dlg_SignView::OnPaint() {
    Paint_Signature_Frame(*this, m_Sign);
}
