/*
 * Paints a block's background colour and lets the user change it. Painting only reads the three
 * channels; Pick_Background_Colour writes them on OK and does not redraw, so showing the new
 * colour is up to the caller.
 */
#include "ui/background_swatch.h"

#include "host/gui/common_dialogs.h"
#include "host/gui/dc/cdc.h"

void Paint_Background_Swatch(CDC& dc, CDialog& dialog, const RECT& swatch, const Dwg_Plot_Setting& block,
                             bool hovered) {
    dc.FillSolidRect(&swatch, RGB(block.Background_Red, block.Background_Green, block.Background_Blue));
    if (!hovered)
        return;
    // Each channel is taken from 255: a background of (200, 30, 0) gives (55, 225, 255).
    const COLORREF inverse =
        RGB(255 - block.Background_Red, 255 - block.Background_Green, 255 - block.Background_Blue);
    CPen pen(PS_SOLID, 5, inverse);
    CPen* old_pen = dc.SelectObject(&pen);
    // The null brush keeps Rectangle from painting over the fill.
    CGdiObject* old_brush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&swatch);
    LOGFONT font{};
    if (dialog.GetFont() != nullptr)
        dialog.GetFont()->GetLogFont(&font);
    // The dialog font's other attributes stay, but the size follows the swatch: 33 pixels high
    // gives characters 23 high and 11 wide.
    const int height = swatch.bottom - swatch.top;
    font.lfHeight = static_cast<LONG>(height * 0.7);
    font.lfWidth = static_cast<LONG>(height * 0.35);
    font.lfWeight = FW_NORMAL;
    CFont text_font;
    text_font.CreateFontIndirect(&font);
    CFont* old_font = dc.SelectObject(&text_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(inverse);
    RECT text = swatch;
    dc.DrawText(CString(L"底 色"), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old objects go back before the local font and pen are destroyed, since GDI objects must
    // not be deleted while selected.
    dc.SelectObject(old_font);
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
}

bool Pick_Background_Colour(CDialog& dialog, Dwg_Plot_Setting& block) {
    CColorDialog colours(RGB(block.Background_Red, block.Background_Green, block.Background_Blue), 0,
                         &dialog);
    if (colours.DoModal() != IDOK)
        return false;
    const COLORREF colour = colours.GetColor();
    block.Background_Red = GetRValue(colour);
    block.Background_Green = GetGValue(colour);
    block.Background_Blue = GetBValue(colour);
    return true;
}
