/*
 * Gives a dialog its caption icon and subclasses its OK and Cancel controls as picture buttons.
 */
#include "ui/dialog_buttons.h"

#include "host/gui/cdialog.h"
#include "host/gui/icons.h"
#include "host/gui/module_instance.h"
#include "res/resource.h"

Dialog_Buttons::~Dialog_Buttons() {
    // The window does not take over the icon, so it is destroyed here; this object must outlive
    // the dialog's window.
    if (m_Icon != nullptr)
        DestroyIcon(m_Icon);
}

void Dialog_Buttons::Dress(CDialog& dialog) {
    if (m_Icon == nullptr)
        m_Icon = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16,
                           LR_DEFAULTCOLOR);
    dialog.SetIcon(m_Icon, FALSE);
    const struct {
        Pic_Button& button;
        int id, hover, rest;
    } buttons[] = {{Ok, IDOK, IDI_OK_HOVER, IDI_OK}, {Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL}};
    for (const auto& b : buttons) {
        // A control that cannot be subclassed is left plain, and the other is still dressed.
        if (!b.button.SubclassDlgItem(static_cast<UINT>(b.id), &dialog))
            continue;
        b.button.Set_Icons(b.hover, b.rest, 32);
        b.button.Set_Cursor(IDCR_HAND);
        b.button.Set_Text_Colour(RGB(255, 0, 0), 0);
    }
}
