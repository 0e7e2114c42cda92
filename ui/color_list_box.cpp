/*
 * Draws list box lines in colours of their own. Add_String and Insert_String store a colour as
 * item data, which the list box hands back to DrawItem with each line. Set_Item_Height fixes the
 * line height in which DrawItem centres the text. Background_Colour is read at every paint, while
 * Text_Height is measured once and then kept.
 */
#include "ui/color_list_box.h"

#include "host/gui/sys_colors.h"

#include <algorithm>
#include <cstdlib>

CColorListBox::CColorListBox() : Background_Colour(GetSysColor(COLOR_WINDOW)) {}

int CColorListBox::Add_String(const CString& text, COLORREF colour) {
    const int index = AddString(text.GetString());
    // A negative index is the list box's error value; there is no line to colour then.
    if (index >= 0)
        SetItemData(index, colour);
    return index;
}

int CColorListBox::Insert_String(int index, const CString& text, COLORREF colour) {
    // The returned index is used for the colour because an index of -1 appends, so the line's
    // place may differ from the argument.
    const int at = InsertString(index, text.GetString());
    if (at >= 0)
        SetItemData(at, colour);
    return at;
}

void CColorListBox::Set_Item_Height(double factor) {
    CFont* font = GetFont();
    if (font == nullptr)
        return;
    LOGFONT lf{};
    font->GetLogFont(&lf);
    // lfHeight is negative when it gives the character height, hence the absolute value. With
    // factor 1.5, -16 gives lines of 24 pixels, and -9 is raised to 12 and gives 18.
    const long height = std::max(12L, static_cast<long>(std::labs(lf.lfHeight)));
    SetItemHeight(0, static_cast<UINT>(factor * static_cast<double>(height)));
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    const int item = static_cast<int>(drawItem->itemID);
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect r(drawItem->rcItem);
    // An empty list sends item -1, which draws nothing; a mere focus change skips the text.
    if (item >= 0 && (drawItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        const int item_height = GetItemHeight(item);
        const bool enabled = IsWindowEnabled() != FALSE;
        COLORREF text_colour = enabled ? static_cast<COLORREF>(drawItem->itemData) : RGB(128, 128, 128);
        COLORREF back_colour = Background_Colour;
        // A disabled list shows its selected line in grey without the highlight.
        if (enabled && (drawItem->itemState & ODS_SELECTED)) {
            text_colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            back_colour = GetSysColor(COLOR_HIGHLIGHT);
        }
        // Zero means not measured yet; after a change of font it must be set back to 0 for a new
        // measurement.
        if (Text_Height == 0) {
            TEXTMETRIC metrics{};
            dc->GetTextMetrics(&metrics);
            Text_Height = metrics.tmHeight;
        }
        const COLORREF old_text = dc->SetTextColor(text_colour);
        const COLORREF old_back = dc->SetBkColor(back_colour);
        CString text;
        GetText(item, text);
        // ETO_OPAQUE fills the whole line behind the text. A 16-pixel text in a 24-pixel line
        // starts 4 pixels down; text taller than the line starts at its top.
        dc->ExtTextOut(r.left, r.top + std::max(0, (item_height - Text_Height) / 2), ETO_OPAQUE, &r, text);
        // The empty space under the last line takes the background colour too.
        const CRect below(r.left, r.top + GetCount() * item_height, r.right, 1000);
        dc->FillSolidRect(&below, Background_Colour);
        dc->SetBkColor(old_back);
        dc->SetTextColor(old_text);
    }
    // DrawFocusRect inverts pixels, so drawing the same frame a second time removes it.
    if (item >= 0 && (drawItem->itemAction & ODA_FOCUS))
        dc->DrawFocusRect(&r);
}
