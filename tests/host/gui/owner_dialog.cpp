// Message maps of the owner-drawn sample dialog and its list.

#include "owner_dialog.h"

// The list handles its own mouse, leave and drop messages, while the dialog receives the list's
// notifications, the forwarded drop message 0x8100 and the colour requests of its controls.
BEGIN_MESSAGE_MAP(RecordingList, CListCtrl)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(OwnerDialog, CDialog)
ON_NOTIFY(NM_CLICK, IDC_LIST, &OwnerDialog::OnClick)
ON_NOTIFY(NM_DBLCLK, IDC_LIST, &OwnerDialog::OnDblClick)
ON_NOTIFY(NM_RCLICK, IDC_LIST, &OwnerDialog::OnRClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, &OwnerDialog::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &OwnerDialog::OnItemChanged)
ON_MESSAGE(0x8100, &OwnerDialog::OnDrop)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
