#pragma once
// The flat button of the plug-in's dialogs: an icon and a text on a plain face that lights up
// (raised edge, hover icon, hover text colour) while the mouse is over it and looks sunken while
// pressed. Dialogs dress OK as icons 295/296, Cancel 298/297, close buttons 711/710 and other
// actions mostly 212/210 (hover icon first), size 32, cursor 709, hover text red.

#include "ui/hover_button.h"

class Pic_Button : public Hover_Button {
public:
    Pic_Button();

    // Each stores the colour and repaints only when `repaint` is 1.
    void Set_Text_Colour(COLORREF colour, int repaint);
    void Set_Face_Colour(COLORREF colour, int repaint);
    void Set_Hover_Colour(COLORREF colour, int repaint);
    // A 1-pixel RGB(0, 0, 200) frame at rest.
    void Set_Border(BYTE on);

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    BYTE Border = 0;
    COLORREF Hover_Text_Colour;
    COLORREF Face_Colour;
    COLORREF Hover_Face_Colour;
};

// The small icon-only button (the lineweight button beside a plot-style combo, icons 667/666).
class Ico_Button : public Hover_Button {
public:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};
