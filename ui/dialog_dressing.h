#pragma once
// How the plug-in's dialogs dress themselves: the window icon in the caption, and flat picture
// buttons (hover icon first, rest icon second, 32 pixels, the hand cursor, red text while hovered).

#include "host/gui/cdialog.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/icons.h"
#include "host/gui/tooltip.h"
#include "ui/pic_button.h"

// The small window icon of a dialog, kept alive while the dialog shows it.
class Dialog_Icon {
public:
    Dialog_Icon() = default;
    ~Dialog_Icon();
    Dialog_Icon(const Dialog_Icon&) = delete;
    Dialog_Icon& operator=(const Dialog_Icon&) = delete;
    // Loads icon 674 at 16 pixels from the current resources and shows it in the dialog's caption.
    void Apply(CDialog& dialog);

private:
    HICON m_Icon = nullptr;
};

// Attaches the button to the dialog's control and dresses it.
void Dress_Picture_Button(CDialog& dialog, Pic_Button& button, int id, int hover_icon, int rest_icon);

// The look the small modal dialogs share: the window icon and OK and Cancel as picture buttons
// (icons 295/296 and 298/297). A dialog holds one as a member and applies it in OnInitDialog.
class Small_Dialog_Dress {
public:
    void Apply(CDialog& dialog);

    Pic_Button Ok;
    Pic_Button Cancel;

private:
    Dialog_Icon m_icon;
};

// The tip of a list: shown after 1000 ms, text colour RGB(0, 64, 64).
void Attach_List_Tip(CToolTipCtrl& tip, CDialog& dialog, CWnd* list, const CString& text);
