/*
 * Draws a bitmap resource stretched over a static control. Only the resource id is kept; the
 * bitmap is loaded for each paint and released after it.
 */
#include "ui/pic_ctrl.h"

#include "host/gui/window_styles.h"

void Pic_Ctrl::Set_Bitmap(int bitmap_id) {
    Bitmap_Id = bitmap_id;
    Invalidate(TRUE);
}

void Pic_Ctrl::PreSubclassWindow() {
    // DrawItem is called only for an owner-drawn static, so this replaces whatever type the
    // control was created with.
    ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW);
    CStatic::PreSubclassWindow();
}

void Pic_Ctrl::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    if (Bitmap_Id == 0)
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(Bitmap_Id)))
        return;
    BITMAP size{};
    bitmap.GetBitmap(&size);
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect client;
    GetClientRect(&client);
    const int old_mode = dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, size.bmWidth,
                   size.bmHeight, SRCCOPY);
    dc->SetStretchBltMode(old_mode);
    // The bitmap is deselected first, since one still selected into a device context can't be
    // deleted.
    memory.SelectObject(old);
    memory.DeleteDC();
}
