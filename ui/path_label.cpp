/*
 * Colours a path label for its owner's paint message and, under the mouse, selects a bold font
 * that the caller keeps between calls.
 */
#include "ui/path_label.h"

#include "host/gui/dc/cdc.h"

void Colour_Path_Label(CWnd& owner, CDC* dc, CFont& bold_font, bool hovered) {
    if (!hovered) {
        dc->SetTextColor(RGB(0, 0, 200));
        return;
    }
    // Without an owner font the face stays zeroed apart from its weight.
    if (bold_font.GetSafeHandle() == nullptr) {
        LOGFONT face{};
        if (owner.GetFont() != nullptr)
            owner.GetFont()->GetLogFont(&face);
        face.lfWeight = FW_BOLD;
        bold_font.CreateFontIndirect(&face);
    }
    dc->SelectObject(&bold_font);
    dc->SetTextColor(RGB(0, 0, 255));
}
