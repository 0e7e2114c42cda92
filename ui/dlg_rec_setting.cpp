/*
 * Loads the stored outer-frame settings into the dialog's members, lets the controls change them,
 * and stores a fresh settings object on OK. DoDataExchange carries the members to and from the
 * controls, and the margin mode read there decides which edits accept typing.
 */
#include "ui/dlg_rec_setting.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "tools/outer_frame.h"
#include "ui/dialog_helpers.h"

BEGIN_MESSAGE_MAP(Dlg_Rec_Setting, CDialog)
ON_BN_CLICKED(IDC_REC_NO_MARGIN, &Dlg_Rec_Setting::Update_Margin_Edits)
ON_BN_CLICKED(IDC_REC_FIXED_MARGIN, &Dlg_Rec_Setting::Update_Margin_Edits)
ON_BN_CLICKED(IDC_REC_PERCENT_MARGIN, &Dlg_Rec_Setting::Update_Margin_Edits)
END_MESSAGE_MAP()

Dlg_Rec_Setting::Dlg_Rec_Setting(CWnd* parent) : CDialog(IDD_DLG_REC_SETTING, parent) {}

void Dlg_Rec_Setting::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_REC_NO_MARGIN, Mode);
    DDX_Text(dx, IDC_REC_DISTANCE, Distance);
    DDX_Text(dx, IDC_REC_PERCENT, Percent);
    DDX_Check(dx, IDC_REC_NORMALISE, Normalise);
}

BOOL Dlg_Rec_Setting::OnInitDialog() {
    const Outer_Frame_Settings settings = Outer_Frame_Settings_Now();
    // A stored mode outside 0 to 2 opens as 0. The members are filled before the base call because
    // that call copies them into the controls.
    Mode = settings.Mode >= 0 && settings.Mode <= 2 ? settings.Mode : 0;
    Distance = settings.Margin;
    Percent = settings.Percent;
    Normalise = settings.Normalise != 0 ? 1 : 0;
    CDialog::OnInitDialog();
    m_Dress.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    Update_Margin_Edits();
    return TRUE;
}

void Dlg_Rec_Setting::Update_Margin_Edits() {
    // Text that is not a number fails the transfer, but the radio group is read first, so Mode
    // already holds the clicked choice; writing back restores the edits' last good values.
    if (!UpdateData(TRUE))
        UpdateData(FALSE);
    GetDlgItem(IDC_REC_DISTANCE)->EnableWindow(Mode == 1);
    GetDlgItem(IDC_REC_PERCENT)->EnableWindow(Mode == 2);
    GetDlgItem(IDC_REC_PERCENT_LABEL)->EnableWindow(Mode == 2);
}

void Dlg_Rec_Setting::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Outer_Frame_Settings settings;
    settings.Mode = Mode;
    settings.Margin = Distance;
    settings.Percent = Percent;
    settings.Normalise = Normalise;
    Store_Outer_Frame_Settings(settings);
    EndDialog(IDOK);
}
