#pragma once
// The data behind drawing-object handles. Private to host/gui: it includes Qt.

#include "host/gui/dc/gdi_objects.h"

#include <QImage>

#include <memory>

enum class GdiKind { Pen, Brush, Font, Bitmap };

struct HGDIOBJ__ : std::enable_shared_from_this<HGDIOBJ__> {
    explicit HGDIOBJ__(GdiKind k) : kind(k) {}
    virtual ~HGDIOBJ__() = default;

    GdiKind kind;
    bool stock = false;
    CGdiObject* owner = nullptr;         // the object that owns the handle, if any
    std::unique_ptr<CGdiObject> wrapper; // answered by FromHandle when there is no owner
    std::shared_ptr<HGDIOBJ__> selfRef;  // keeps a free-function handle alive until DeleteObject
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONT font{};
    QImage image; // a bitmap's pixels
};

struct HPEN__ : HGDIOBJ__ {
    HPEN__() : HGDIOBJ__(GdiKind::Pen) {}
};
struct HBRUSH__ : HGDIOBJ__ {
    HBRUSH__() : HGDIOBJ__(GdiKind::Brush) {}
};
struct HFONT__ : HGDIOBJ__ {
    HFONT__() : HGDIOBJ__(GdiKind::Font) {}
};
struct HBITMAP__ : HGDIOBJ__ {
    HBITMAP__() : HGDIOBJ__(GdiKind::Bitmap) {}
};

namespace host::gui::dc {

using GdiRef = std::shared_ptr<HGDIOBJ__>;

GdiRef MakePen(const LOGPEN& pen);
GdiRef MakeBrush(const LOGBRUSH& brush);
GdiRef MakeFont(const LOGFONT& font);
GdiRef MakeBitmap(QImage image);
// The stock object with this index, or null for an unknown index.
GdiRef StockObject(int index);
GdiRef RefOf(HGDIOBJ handle);

} // namespace host::gui::dc
