/*
 * Dresses dialogs with a caption icon, picture buttons and list tips. The icon and tip are created
 * on first use and reused, so the dressing can be applied again to the same dialog.
 */
#include "ui/dialog_dressing.h"

#include "host/gui/ac_extension_module.h"
#include "res/resource.h"

Dialog_Icon::~Dialog_Icon() {
    // The icon was loaded unshared, so its owner must destroy it, and only once the dialog no
    // longer shows it.
    if (m_Icon != nullptr)
        DestroyIcon(m_Icon);
}

void Dialog_Icon::Apply(CDialog& dialog) {
    if (m_Icon == nullptr)
        m_Icon = LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_DIALOG), IMAGE_ICON, 16, 16,
                           LR_DEFAULTCOLOR);
    dialog.SetIcon(m_Icon, FALSE);
}

void Dress_Picture_Button(CDialog& dialog, Pic_Button& button, int id, int hover_icon, int rest_icon) {
    // An already attached button skips the subclassing and just gets its look again.
    if (button.GetSafeHwnd() == nullptr && !button.SubclassDlgItem(static_cast<UINT>(id), &dialog))
        return;
    button.Set_Icons(hover_icon, rest_icon, 32);
    button.Set_Cursor(IDCR_HAND);
    button.Set_Text_Colour(RGB(255, 0, 0), 0);
}

void Small_Dialog_Dress::Apply(CDialog& dialog) {
    m_icon.Apply(dialog);
    Dress_Picture_Button(dialog, Ok, IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(dialog, Cancel, IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
}

void Attach_List_Tip(CToolTipCtrl& tip, CDialog& dialog, CWnd* list, const CString& text) {
    // An existing tip window is reused, so one control can serve several lists through repeated
    // calls.
    if (tip.GetSafeHwnd() == nullptr && !tip.Create(&dialog))
        return;
    tip.SetDelayTime(1000);
    tip.SetTipTextColor(RGB(0, 64, 64));
    tip.Activate(TRUE);
    if (list != nullptr)
        tip.AddTool(list, text);
}
