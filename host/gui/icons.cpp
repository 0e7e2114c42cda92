// Icons from the resource registry, and CDC's icon and state drawing.

#include "host/gui/icons.h"

#include "host/gui/dc/cdc_internal.h"
#include "host/gui/module_resources.h"
#include "host/gui/sys_colors.h"
#include "host/gui/window_impl.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <set>

struct HICON__ {
    QImage image; // at the size it draws
};

namespace {

std::set<HICON>& LiveIcons() {
    static std::set<HICON> icons;
    return icons;
}

bool Valid(HICON icon) {
    return icon && LiveIcons().count(icon) != 0;
}

// The greyed look of a disabled image: grey from the brightness, lightened, alpha kept.
QImage Disabled(const QImage& source) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return out;
}

BOOL DrawImage(HDC dc, QRect target, const QImage& image) {
    return host::gui::dc::PaintWith(dc,
                                    [&](QPainter& p) {
                                        p.setRenderHint(QPainter::SmoothPixmapTransform);
                                        p.drawImage(target, image);
                                    })
               ? TRUE
               : FALSE;
}

} // namespace

HICON LoadImage(void* instance, LPCTSTR name, UINT type, int cx, int cy, UINT) {
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    if (type != IMAGE_ICON || id == 0 || id > 0xFFFF)
        return nullptr;
    const std::string* bytes =
        host::gui::ModuleFileData(instance, host::gui::ResourceType::Icon, static_cast<int>(id));
    QImage image;
    if (!bytes ||
        !image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())))
        return nullptr;
    if (cx > 0 && cy > 0)
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* icon = new HICON__{image};
    LiveIcons().insert(icon);
    return icon;
}

HICON LoadIcon(void* instance, LPCTSTR name) {
    return LoadImage(instance, name, IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
}

BOOL DestroyIcon(HICON icon) {
    if (!LiveIcons().erase(icon))
        return FALSE;
    delete icon;
    return TRUE;
}

CSize GetIconSize(HICON icon) {
    return Valid(icon) ? CSize(icon->image.width(), icon->image.height()) : CSize();
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    if (!m_hWnd)
        return nullptr;
    HICON& slot = m_hWnd->icons[bigIcon ? 1 : 0];
    HICON previous = slot;
    slot = icon;
    // The caption shows the small icon, else the big one.
    HICON shown = m_hWnd->icons[0] != nullptr ? m_hWnd->icons[0] : m_hWnd->icons[1];
    if (m_hWnd->widget)
        m_hWnd->widget->setWindowIcon(Valid(shown) ? QIcon(QPixmap::fromImage(shown->image)) : QIcon());
    return previous;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!m_hDC || !Valid(icon))
        return FALSE;
    return DrawImage(m_hDC, QRect(x, y, icon->image.width(), icon->image.height()), icon->image);
}

BOOL CDC::DrawState(CPoint at, CSize size, HICON icon, UINT flags, HBRUSH) {
    if (!m_hDC || !Valid(icon))
        return FALSE;
    const QSize s = size.cx > 0 && size.cy > 0 ? QSize(size.cx, size.cy) : icon->image.size();
    return DrawImage(m_hDC, QRect(QPoint(at.x, at.y), s),
                     (flags & DSS_DISABLED) ? Disabled(icon->image) : icon->image);
}

BOOL CDC::DrawState(CPoint at, CSize size, LPCTSTR text, UINT flags, BOOL prefixText, int textLength,
                    HBRUSH) {
    if (!m_hDC || !text)
        return FALSE;
    CString s(text);
    if (textLength > 0 && textLength < s.GetLength())
        s = s.Left(textLength);
    const CSize extent = size.cx > 0 && size.cy > 0 ? size : GetTextExtent(s);
    CRect box(at, extent);
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | (prefixText ? 0 : DT_NOPREFIX);
    const int oldMode = SetBkMode(TRANSPARENT);
    COLORREF oldColor = GetTextColor();
    if (flags & DSS_DISABLED) {
        // Embossed: a highlight copy one pixel down and right, the grey text on top.
        SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect shadow(box.left + 1, box.top + 1, box.right + 1, box.bottom + 1);
        DrawText(s, &shadow, format);
        SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    }
    DrawText(s, &box, format);
    SetTextColor(oldColor);
    SetBkMode(oldMode);
    return TRUE;
}
