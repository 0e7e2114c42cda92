#pragma once
// What the small modal dialogs wear: the window's small icon (674) and OK and Cancel as flat icon
// buttons (OK icons 295 hovered and 296 at rest, Cancel 298 and 297, 32 pixels, the hand cursor
// 709, red text while hovered).

#include "ui/pic_button.h"

class CDialog;

class Dialog_Buttons {
public:
    Dialog_Buttons() = default;
    ~Dialog_Buttons();
    Dialog_Buttons(const Dialog_Buttons&) = delete;
    Dialog_Buttons& operator=(const Dialog_Buttons&) = delete;

    // Called from the dialog's OnInitDialog.
    void Dress(CDialog& dialog);

    Pic_Button Ok;
    Pic_Button Cancel;

private:
    HICON m_Icon = nullptr;
};
