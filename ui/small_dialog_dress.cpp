/*
 * Gives a dialog its window icon and turns OK and Cancel into picture buttons. The icon is loaded
 * on the first Apply and destroyed with this object, which therefore has to live as long as the
 * dialog shows it.
 */
#include "ui/small_dialog_dress.h"

#include "host/gui/cdialog.h"
#include "host/gui/module_instance.h"
#include "res/resource.h"

namespace {

void Dress_Button(Pic_Button& button, CDialog& dialog, int id, int hover_icon, int rest_icon) {
    // If the control cannot be subclassed, for instance because the dialog lacks it, it is left as
    // it is.
    if (!button.SubclassDlgItem(id, &dialog))
        return;
    button.Set_Icons(hover_icon, rest_icon, 32);
    button.Set_Cursor(IDCR_HAND);
    button.Set_Text_Colour(RGB(255, 0, 0), 0);
}

} // namespace

Small_Dialog_Dress::~Small_Dialog_Dress() {
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

void Small_Dialog_Dress::Apply(CDialog& dialog) {
    if (m_icon == nullptr)
        m_icon = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16,
                           LR_DEFAULTCOLOR);
    dialog.SetIcon(m_icon, FALSE);
    Dress_Button(Ok, dialog, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Button(Cancel, dialog, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
}
