// WM_CTLCOLOR applied to controls: before a static, group box, check box, radio button or edit
// paints, its dialog's OnCtlColor is asked; the text colour, background mode, brush and font it
// leaves become the widget's palette and font.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/dc/cdc_internal.h"
#include "host/gui/window_impl.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace host::gui::detail {
namespace {

// The WM_CTLCOLOR type a control asks with, or -1 for controls that keep their own colours.
int CtlColorType(const HWND__* h) {
    switch (h->kind) {
    case ControlKind::Static:
        return CTLCOLOR_STATIC;
    case ControlKind::Button: {
        // The button kinds are numbers within the mask, not separate bits, so the style is masked
        // and compared as a whole. Check boxes, radio buttons and group boxes are what remains,
        // and they ask as statics.
        const DWORD type = h->style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW)
            return -1;
        return CTLCOLOR_STATIC;
    }
    case ControlKind::Edit:
        // A read-only or disabled edit asks as a static, as on the platform. An edit without a
        // widget counts as disabled.
        return (h->style & ES_READONLY) || !(h->widget && h->widget->isEnabled()) ? CTLCOLOR_STATIC
                                                                                  : CTLCOLOR_EDIT;
    case ControlKind::ListBox:
        return CTLCOLOR_LISTBOX;
    default:
        return -1;
    }
}

} // namespace

// Runs the dialog's colour handler against a throwaway one-pixel DC and reads back what it left
// there. Defaults are returned if the control keeps its own colours, or if it or its parent has no
// attached object.
automation::ControlColors AskCtlColor(HWND__* h) {
    automation::ControlColors out;
    const int type = h && h->widget ? CtlColorType(h) : -1;
    if (type < 0 || !h->parent || !h->parent->wnd || !h->wnd)
        return out;
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    dc.AttachToImage(&image);
    CFont* initialFont = dc.GetCurrentFont();
    // Noted before the handler runs, because a font counts as chosen only when the handle selected
    // afterwards differs from this one.
    const HGDIOBJ initialFontHandle = initialFont ? initialFont->m_hObject : nullptr;
    const HBRUSH brush = h->parent->wnd->CtlColor(&dc, h->wnd, static_cast<UINT>(type));
    out.textColor = dc.GetTextColor();
    out.transparent = dc.GetBkMode() == TRANSPARENT;
    out.backColor = dc.GetBkColor();
    CFont* font = dc.GetCurrentFont();
    out.hasFont = font && font->m_hObject != initialFontHandle && font->GetLogFont(&out.font);
    LOGBRUSH lb{};
    // Only a solid brush can be turned into a palette colour. A patterned one leaves hasBrush
    // false but still counts as an answer in hooked.
    if (CBrush* b = brush ? CBrush::FromHandle(brush) : nullptr;
        b && b->GetLogBrush(&lb) && lb.lbStyle == BS_SOLID) {
        out.hasBrush = true;
        out.brushColor = lb.lbColor;
    }
    // An answer is recognised by its departure from the defaults: opaque black text with no brush
    // and no new font reads as no answer, even if the handler also changed the background colour.
    out.hooked = brush != nullptr || out.textColor != RGB(0, 0, 0) || out.transparent || out.hasFont;
    dc.DeleteDC();
    return out;
}

void ApplyCtlColor(HWND__* h) {
    if (!h || !h->widget || CtlColorType(h) < 0)
        return;
    QWidget* w = h->widget;
    // The original look is saved once and each call starts from it. Otherwise a red text colour
    // would stay after the handler stopped asking for it.
    if (!w->property("basePalette").isValid()) {
        w->setProperty("basePalette", w->palette());
        w->setProperty("baseFont", w->font());
    }
    const automation::ControlColors c = AskCtlColor(h);
    QPalette palette = w->property("basePalette").value<QPalette>();
    QFont font = w->property("baseFont").value<QFont>();
    if (c.hooked) {
        const QColor text = host::gui::dc::ToQColor(c.textColor);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, text);
        if (c.hasBrush) {
            palette.setColor(QPalette::Window, host::gui::dc::ToQColor(c.brushColor));
            palette.setColor(QPalette::Base, host::gui::dc::ToQColor(c.brushColor));
        }
        if (c.hasFont)
            font = host::gui::dc::ResolveFont(c.font).font;
    }
    // Set only on a real change, so that asking again before a paint does not cause another
    // repaint.
    if (w->palette() != palette)
        w->setPalette(palette);
    if (w->font() != font)
        w->setFont(font);
    // A static does not paint its own background, so Qt is told to fill it; this goes off again
    // once the handler returns no solid brush.
    const bool fill = c.hooked && c.hasBrush && h->kind == ControlKind::Static;
    if (w->autoFillBackground() != fill)
        w->setAutoFillBackground(fill);
}

} // namespace host::gui::detail

namespace host::gui::automation {

// Returns an empty string on success and otherwise a message saying what was not found; colors is
// reset first, so it holds defaults on failure.
std::string GetControlColors(CDialog& dialog, int controlId, ControlColors& colors) {
    colors = ControlColors{};
    if (!dialog.m_hWnd)
        return "dialog " + std::to_string(dialog.GetTemplateId()) + " is not open";
    HWND__* h = dialog.m_hWnd->Child(controlId);
    if (!h)
        return "dialog " + std::to_string(dialog.GetTemplateId()) + " has no control " +
               std::to_string(controlId);
    // Applying asks the handler once and the next line asks again for the report, so OnCtlColor
    // runs twice here and should give the same answer both times.
    detail::ApplyCtlColor(h);
    colors = detail::AskCtlColor(h);
    return {};
}

} // namespace host::gui::automation
