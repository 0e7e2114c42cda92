#pragma once
// A list box (owner-drawn, fixed line height, with strings) whose lines carry their own text
// colours, kept as the lines' item data.

#include "host/gui/controls.h"

class CColorListBox : public CListBox {
public:
    CColorListBox();

    // Append or insert a line of that colour; the new index, or the list box's error value.
    int Add_String(const CString& text, COLORREF colour);
    int Insert_String(int index, const CString& text, COLORREF colour);
    // Lines `factor` times the font's height (at least 12 pixels) high; nothing without a font.
    void Set_Item_Height(double factor);

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    COLORREF Background_Colour;
    int Text_Height = 0;
};
