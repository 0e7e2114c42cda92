/*
 * Positions small dialogs and sends the user back to a field whose value was refused.
 */
#include "ui/dialog_helpers.h"

#include "host/gui/cdialog.h"
#include "host/gui/message_box.h"
#include "host/gui/mouse_input.h"
#include "shell/window_placement.h"

void Place_Dialog_At_Cursor(CDialog& dialog) {
    RECT rect{};
    dialog.GetWindowRect(&rect);
    POINT cursor{};
    GetCursorPos(&cursor);
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // A dialog 300 wide with the cursor at x = 500 spans 350 to 650 before the fit to the monitor.
    LONG left = cursor.x - width / 2;
    LONG top = cursor.y - height / 2;
    LONG right = left + width;
    LONG bottom = top + height;
    Fit_Rect_To_Monitor(left, top, right, bottom);
    // Size is taken from the fitted sides, so any change the fit makes to them is kept.
    dialog.MoveWindow(left, top, right - left, bottom - top);
}

void Refuse_Edit_Value(CDialog& dialog, int edit_id, const CString& message, int select_end,
                       const CString& caption) {
    host::gui::ShowMessageBox(&dialog, message, caption, MB_OK | MB_ICONINFORMATION);
    CWnd* edit = dialog.GetDlgItem(edit_id);
    if (edit == nullptr)
        return;
    // Focus comes after the message box, which takes it while open.
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, select_end);
    edit->SendMessage(EM_SCROLLCARET);
}
