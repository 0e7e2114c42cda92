#pragma once
// The look the small modal dialogs share: the window icon 674 and OK and Cancel as flat picture
// buttons (icons 295/296 and 298/297 at 32 pixels, the hand cursor 709, red text while hovered).
// A dialog holds one as a member and applies it in OnInitDialog; the icon is freed with it.

#include "host/gui/icons.h"
#include "ui/pic_button.h"

class CDialog;

class Small_Dialog_Dress {
public:
    Small_Dialog_Dress() = default;
    ~Small_Dialog_Dress();
    Small_Dialog_Dress(const Small_Dialog_Dress&) = delete;
    Small_Dialog_Dress& operator=(const Small_Dialog_Dress&) = delete;

    void Apply(CDialog& dialog);

    Pic_Button Ok;
    Pic_Button Cancel;

private:
    HICON m_icon = nullptr;
};
