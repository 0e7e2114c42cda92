#pragma once
// The data behind a device-context handle and the painter set-up every drawing call uses.
// Private to host/gui: it includes Qt. The window layer may use PaintWith to draw what the context
// itself does not offer (icons, disabled-state images) under the context's origins and clip.

#include "host/gui/dc/cdc.h"
#include "host/gui/dc/font_map.h"
#include "host/gui/dc/gdi_handles.h"

#include <QColor>
#include <QFontMetrics>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

struct DcState {
    host::gui::dc::GdiRef pen;
    host::gui::dc::GdiRef brush;
    host::gui::dc::GdiRef font;
    host::gui::dc::GdiRef bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    QPoint position;
    QPoint windowOrg;
    QPoint viewportOrg;
    std::optional<QRegion> clip; // in device coordinates; none: the whole target
};

struct HDC__ {
    CDC* owner = nullptr;         // the object that made the context
    std::unique_ptr<CDC> wrapper; // answered by CDC::FromHandle when there is no owner
    DcState state;
    std::vector<DcState> saved;
    QImage* image = nullptr;     // AttachToImage
    QPainter* painter = nullptr; // AttachToPainter
    bool memory = false;         // CreateCompatibleDC: draws into the selected bitmap
    // Objects answered by SelectObject whose owners are gone, kept for the context's life so the
    // answered pointer stays valid until the caller selects it back.
    std::vector<host::gui::dc::GdiRef> answered;
};

namespace host::gui::dc {

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline COLORREF ToColorRef(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The logical-to-device offset: viewport origin minus window origin.
inline QPoint Offset(const HDC__& dc) {
    return dc.state.viewportOrg - dc.state.windowOrg;
}

// The image the context draws into, or null (a painter on another device, or nothing attached).
QImage* TargetImageOf(const HDC__& dc);

// The size of what the context draws on, in device pixels.
QSize DeviceSize(const HDC__& dc);

// Runs draw with a painter in logical coordinates: clip, origins, no anti-aliasing for shapes,
// the background mode and colour, no pen and no brush. False when there is nowhere to draw.
bool PaintWith(HDC dc, const std::function<void(QPainter&)>& draw);

// The selected font, resolved.
ResolvedFont CurrentFont(const HDC__& dc);

// The text's advance in the font, counted among what has been measured (text_measures.h).
int MeasureText(const QFontMetrics& metrics, const QString& text);

} // namespace host::gui::dc
