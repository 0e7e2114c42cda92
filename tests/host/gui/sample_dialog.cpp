// The message map of the sample dialog.

#include "sample_dialog.h"

BEGIN_MESSAGE_MAP(SampleDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, &SampleDialog::OnNameChange)
ON_EN_KILLFOCUS(IDC_NAME, &SampleDialog::OnNameKillFocus)
ON_BN_CLICKED(IDC_CHECK, &SampleDialog::OnCheckClicked)
ON_BN_CLICKED(IDC_APPLY, &SampleDialog::OnApply)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO1, IDC_RADIO3, &SampleDialog::OnRadio)
ON_CBN_DROPDOWN(IDC_LIST_COMBO, &SampleDialog::OnPaperDropDown)
ON_CBN_SELCHANGE(IDC_LIST_COMBO, &SampleDialog::OnPaperChange)
ON_LBN_SELCHANGE(IDC_LISTBOX, &SampleDialog::OnListChange)
ON_STN_CLICKED(IDC_LINK, &SampleDialog::OnLink)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &SampleDialog::OnTab)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &SampleDialog::OnKeepFocus)
END_MESSAGE_MAP()
