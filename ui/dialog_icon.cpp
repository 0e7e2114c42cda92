/*
 * Shares one caption icon among dialogs.
 */
#include "ui/dialog_icon.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/cwnd.h"
#include "host/gui/icons.h"
#include "res/resource.h"

void Set_Dialog_Icon(CWnd* dialog) {
    // Static because windows keep using the handle; a failed load leaves it null and is tried
    // again at the next call.
    static HICON icon = nullptr;
    if (icon == nullptr)
        icon = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16,
                         LR_DEFAULTCOLOR);
    if (dialog != nullptr && icon != nullptr)
        dialog->SetIcon(icon, FALSE);
}
