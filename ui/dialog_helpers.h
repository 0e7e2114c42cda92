#pragma once
// What the small modal dialogs of the signatures and stamps share: opening centred on the mouse
// cursor and kept on the monitor, and refusing a value in OnOK.

#include "host/base/cstring.h"

class CDialog;

// Centres the dialog's window on the cursor and moves it onto the monitor.
void Place_Dialog_At_Cursor(CDialog& dialog);
// Shows the message (information icon, owner the dialog, caption "Zenkor" unless another is
// given), gives the edit the focus with its characters 0 to select_end selected (-1: all) and the
// caret scrolled into view.
void Refuse_Edit_Value(CDialog& dialog, int edit_id, const CString& message, int select_end = 10,
                       const CString& caption = CString(L"Zenkor"));
