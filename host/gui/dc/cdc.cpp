/*
 * Holds the state of device contexts and finds the surface each one draws on. A CDC is a thin
 * object around an HDC__, which carries the target, the selected objects, colours, modes, origins,
 * clip and the stack of saved states; m_owns tells whether this CDC must delete it. Setters change
 * only that stored state, and PaintWith applies it to a QPainter anew for each drawing call. A CDC
 * takes a context only while it holds none, so DeleteDC or Detach must come before the next attach
 * or create.
 */
#include "host/gui/dc/cdc.h"

#include "host/gui/dc/cdc_internal.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

using namespace host::gui::dc;

namespace host::gui::dc {

// A memory context answers its selected bitmap and looks no further. A painter counts only when
// its device reports itself as an image, which is what makes the static_cast valid; a painter on a
// widget yields nullptr.
QImage* TargetImageOf(const HDC__& dc) {
    if (dc.memory)
        return dc.state.bitmap ? &dc.state.bitmap->image : nullptr;
    if (dc.image)
        return dc.image;
    if (dc.painter && dc.painter->device() && dc.painter->device()->devType() == QInternal::Image)
        return static_cast<QImage*>(dc.painter->device());
    return nullptr;
}

// A painter on a widget has no image, so its device gives the size. With no target at all the
// result is QSize's default, -1 by -1, which ClipOf turns into an empty region.
QSize DeviceSize(const HDC__& dc) {
    if (const QImage* image = TargetImageOf(dc))
        return image->size();
    if (dc.painter && dc.painter->device())
        return {dc.painter->device()->width(), dc.painter->device()->height()};
    return {};
}

// Returns false without calling `draw` when the handle is null or there is neither a painter nor a
// usable image.
bool PaintWith(HDC dc, const std::function<void(QPainter&)>& draw) {
    if (!dc)
        return false;
    std::optional<QPainter> own;
    QPainter* painter = dc->painter;
    if (!painter) {
        QImage* image = TargetImageOf(*dc);
        if (!image || image->isNull())
            return false;
        // This painter ends when `own` goes out of scope, so no painter stays active on the image
        // between calls; Qt allows one per image at a time.
        own.emplace(image);
        painter = &*own;
    }
    // Paired with restore() below, so a borrowed painter gets its own state back. `draw` must
    // balance any save() it makes itself.
    painter->save();
    // The clip is kept in device pixels, so it has to be set before the translation or the origins
    // would shift it. Intersecting preserves a clip the borrowed painter already has.
    if (dc->state.clip)
        painter->setClipRegion(*dc->state.clip, Qt::IntersectClip);
    painter->translate(Offset(*dc));
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setBackgroundMode(dc->state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    painter->setBackground(ToQColor(dc->state.bkColor));
    // `draw` starts with neither pen nor brush and must set those it needs.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::NoBrush);
    draw(*painter);
    painter->restore();
    return true;
}

ResolvedFont CurrentFont(const HDC__& dc) {
    return ResolveFont(dc.state.font ? dc.state.font->font : DefaultLogFont());
}

} // namespace host::gui::dc

namespace {

// Leaves the bitmap slot empty; CreateCompatibleDC fills it for memory contexts.
DcState InitialState() {
    DcState state;
    state.pen = StockObject(BLACK_PEN);
    state.brush = StockObject(WHITE_BRUSH);
    state.font = StockObject(SYSTEM_FONT);
    return state;
}

// A memory context starts with a 1 x 1 bitmap, as on Windows.
GdiRef StockBitmap() {
    // One bitmap serves every memory context. The stock mark keeps Select from adding it to
    // `answered`.
    static const GdiRef bitmap = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        auto ref = MakeBitmap(std::move(image));
        ref->stock = true;
        return ref;
    }();
    return bitmap;
}

// Returns a reference so that Select can swap the slot in place.
GdiRef& Slot(DcState& state, GdiKind kind) {
    switch (kind) {
    case GdiKind::Pen:
        return state.pen;
    case GdiKind::Brush:
        return state.brush;
    case GdiKind::Font:
        return state.font;
    case GdiKind::Bitmap:
        break;
    }
    return state.bitmap;
}

// Selects a handle and answers the one it replaces, keeping that alive when nothing else does.
HGDIOBJ Select(HDC dc, HGDIOBJ handle) {
    if (!dc || !handle)
        return nullptr;
    // Only a memory context draws into a selected bitmap; the others have their image or painter
    // as target.
    if (handle->kind == GdiKind::Bitmap && !dc->memory)
        return nullptr;
    GdiRef& slot = Slot(dc->state, handle->kind);
    GdiRef old = std::exchange(slot, RefOf(handle));
    // With no owning object and no stock reference, `old` may be the last reference. Storing it
    // keeps the raw handle returned below valid for the caller to select back.
    if (old && !old->owner && !old->stock)
        dc->answered.push_back(old);
    return old.get();
}

// The cast gives nullptr when the object behind the handle is of another class than T.
template <class T> T* Answer(HGDIOBJ old) {
    return old ? dynamic_cast<T*>(CGdiObject::FromHandle(old)) : nullptr;
}

CPoint ToCPoint(QPoint p) {
    return {p.x(), p.y()};
}

} // namespace

CDC::CDC() = default;

CDC::~CDC() {
    DeleteDC();
}

// Prefers the CDC that made the context; otherwise one wrapper is created and reused, so repeated
// calls give the same pointer. The wrapper's m_owns stays false, so destroying it does not delete
// the context.
CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc)
        return nullptr;
    if (hdc->owner)
        return hdc->owner;
    if (!hdc->wrapper) {
        hdc->wrapper = std::make_unique<CDC>();
        hdc->wrapper->m_hDC = hdc;
    }
    return hdc->wrapper.get();
}

// Leaves hdc->owner alone, so FromHandle still answers the maker and not this borrower.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = hdc;
    m_owns = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    // Without this FromHandle would go on answering a CDC that has let the context go.
    if (m_owns && hdc && hdc->owner == this)
        hdc->owner = nullptr;
    m_hDC = nullptr;
    m_owns = false;
    return hdc;
}

// Deletes a context this object made and merely forgets a borrowed one. A second call finds no
// handle and returns FALSE.
BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    if (m_owns)
        delete m_hDC;
    m_hDC = nullptr;
    m_owns = false;
    return TRUE;
}

// The argument is ignored: the new context is the same whatever context it is meant to match.
BOOL CDC::CreateCompatibleDC(CDC*) {
    if (m_hDC)
        return FALSE;
    m_hDC = new HDC__;
    m_hDC->owner = this;
    m_hDC->memory = true;
    m_hDC->state = InitialState();
    m_hDC->state.bitmap = StockBitmap();
    m_owns = true;
    return TRUE;
}

BOOL CDC::AttachToImage(QImage* image) {
    if (!image || m_hDC)
        return FALSE;
    m_hDC = new HDC__;
    m_hDC->owner = this;
    m_hDC->image = image;
    m_hDC->state = InitialState();
    // Ownership covers the HDC__ alone; the image stays the caller's.
    m_owns = true;
    return TRUE;
}

BOOL CDC::AttachToPainter(QPainter* painter) {
    if (!painter || m_hDC)
        return FALSE;
    m_hDC = new HDC__;
    m_hDC->owner = this;
    m_hDC->painter = painter;
    m_hDC->state = InitialState();
    m_owns = true;
    return TRUE;
}

QImage* CDC::TargetImage() const {
    return m_hDC ? TargetImageOf(*m_hDC) : nullptr;
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen ? Answer<CPen>(Select(m_hDC, pen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? Answer<CBrush>(Select(m_hDC, brush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    return font ? Answer<CFont>(Select(m_hDC, font->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? Answer<CBitmap>(Select(m_hDC, bitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return object ? Answer<CGdiObject>(Select(m_hDC, object->m_hObject)) : nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ handle) {
    return Select(m_hDC, handle);
}

CGdiObject* CDC::SelectStockObject(int index) {
    return Answer<CGdiObject>(Select(m_hDC, GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const {
    return m_hDC ? Answer<CPen>(m_hDC->state.pen.get()) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const {
    return m_hDC ? Answer<CBrush>(m_hDC->state.brush.get()) : nullptr;
}

CFont* CDC::GetCurrentFont() const {
    return m_hDC ? Answer<CFont>(m_hDC->state.font.get()) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const {
    return m_hDC ? Answer<CBitmap>(m_hDC->state.bitmap.get()) : nullptr;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return m_hDC ? std::exchange(m_hDC->state.textColor, color) : CLR_INVALID;
}

COLORREF CDC::GetTextColor() const {
    return m_hDC ? m_hDC->state.textColor : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return m_hDC ? std::exchange(m_hDC->state.bkColor, color) : CLR_INVALID;
}

COLORREF CDC::GetBkColor() const {
    return m_hDC ? m_hDC->state.bkColor : CLR_INVALID;
}

// An unknown mode changes nothing and returns 0, which is distinct from both valid modes.
int CDC::SetBkMode(int mode) {
    if (!m_hDC || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(m_hDC->state.bkMode, mode);
}

int CDC::GetBkMode() const {
    return m_hDC ? m_hDC->state.bkMode : 0;
}

UINT CDC::SetTextAlign(UINT flags) {
    return m_hDC ? std::exchange(m_hDC->state.textAlign, flags) : 0;
}

UINT CDC::GetTextAlign() const {
    return m_hDC ? m_hDC->state.textAlign : 0;
}

int CDC::SetPolyFillMode(int mode) {
    if (!m_hDC || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(m_hDC->state.fillMode, mode);
}

int CDC::GetPolyFillMode() const {
    return m_hDC ? m_hDC->state.fillMode : 0;
}

int CDC::SetStretchBltMode(int mode) {
    // The four modes are consecutive, 1 to 4, so a range check is enough.
    if (!m_hDC || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_hDC->state.stretchMode, mode);
}

int CDC::GetStretchBltMode() const {
    return m_hDC ? m_hDC->state.stretchMode : 0;
}

// Stores nothing: MM_TEXT is the one mode, so it is also the previous mode to return.
int CDC::SetMapMode(int mode) {
    return m_hDC && mode == MM_TEXT ? MM_TEXT : 0;
}

int CDC::GetMapMode() const {
    return m_hDC ? MM_TEXT : 0;
}

// Copies the whole state; the level returned is the new stack size, so the first save answers 1.
int CDC::SaveDC() {
    if (!m_hDC)
        return 0;
    m_hDC->saved.push_back(m_hDC->state);
    return static_cast<int>(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
    if (!m_hDC)
        return FALSE;
    const int count = static_cast<int>(m_hDC->saved.size());
    // Negative values count back from the latest save: with three saves, -1 gives 3 and -3 gives
    // 1. Both 0 and -4 end up as level 0 and are refused.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count)
        return FALSE;
    m_hDC->state = m_hDC->saved[static_cast<std::size_t>(level - 1)];
    // Drops the restored save and those above it: after three saves, RestoreDC(1) leaves none. The
    // state must be copied out first.
    m_hDC->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    return m_hDC ? ToCPoint(std::exchange(m_hDC->state.viewportOrg, QPoint(x, y))) : CPoint();
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return m_hDC ? SetViewportOrg(m_hDC->state.viewportOrg.x() + dx, m_hDC->state.viewportOrg.y() + dy)
                 : CPoint();
}

CPoint CDC::GetViewportOrg() const {
    return m_hDC ? ToCPoint(m_hDC->state.viewportOrg) : CPoint();
}

CPoint CDC::SetWindowOrg(int x, int y) {
    return m_hDC ? ToCPoint(std::exchange(m_hDC->state.windowOrg, QPoint(x, y))) : CPoint();
}

CPoint CDC::GetWindowOrg() const {
    return m_hDC ? ToCPoint(m_hDC->state.windowOrg) : CPoint();
}

// The mapping is a pure shift, so DPtoLP undoes it exactly.
void CDC::LPtoDP(LPPOINT points, int count) const {
    if (!m_hDC || !points)
        return;
    const QPoint offset = Offset(*m_hDC);
    for (int i = 0; i < count; ++i) {
        points[i].x += offset.x();
        points[i].y += offset.y();
    }
}

void CDC::DPtoLP(LPPOINT points, int count) const {
    if (!m_hDC || !points)
        return;
    const QPoint offset = Offset(*m_hDC);
    for (int i = 0; i < count; ++i) {
        points[i].x -= offset.x();
        points[i].y -= offset.y();
    }
}

namespace {

// Accepts corners in either order and leaves out the right and bottom edges: left 10 and right 4
// become x 4 to 9 before the shift to device pixels.
QRect DeviceRect(const HDC__& dc, int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top).translated(Offset(dc));
}

int RegionKind(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// An unset clip stands for the whole target, which gives the first intersect or exclude something
// to cut. A stored clip is returned as it is, even after a bitmap of another size is selected.
QRegion ClipOf(const HDC__& dc) {
    if (dc.state.clip)
        return *dc.state.clip;
    return QRegion(QRect(QPoint(0, 0), DeviceSize(dc)));
}

} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC)
        return ERROR;
    const QRegion clip = ClipOf(*m_hDC).intersected(DeviceRect(*m_hDC, left, top, right, bottom));
    // An empty result is stored too: it lets nothing through, whereas an unset clip covers the
    // whole target.
    m_hDC->state.clip = clip;
    return RegionKind(clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    if (!m_hDC)
        return ERROR;
    const QRegion clip = ClipOf(*m_hDC).subtracted(DeviceRect(*m_hDC, left, top, right, bottom));
    m_hDC->state.clip = clip;
    return RegionKind(clip);
}

int CDC::SelectClipRgn(std::nullptr_t) {
    if (!m_hDC)
        return ERROR;
    m_hDC->state.clip.reset();
    return SIMPLEREGION;
}

int CDC::GetClipBox(LPRECT rect) const {
    if (!m_hDC || !rect)
        return ERROR;
    const QRegion clip = ClipOf(*m_hDC);
    // Back to logical units. QRect's right() and bottom() are the last pixels inside, hence the +
    // 1 below: a box over x 0 to 99 gives right = 100.
    const QRect box = clip.boundingRect().translated(-Offset(*m_hDC));
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(clip);
}

BOOL CDC::PtVisible(int x, int y) const {
    if (!m_hDC)
        return FALSE;
    // The clip is in device pixels, so the logical point is shifted before the test.
    return ClipOf(*m_hDC).contains(QPoint(x, y) + Offset(*m_hDC)) ? TRUE : FALSE;
}

// The size follows the current target, while colour depth and resolution are fixed at 32 bits and
// 96 dpi. Other indexes give 0.
int CDC::GetDeviceCaps(int index) const {
    if (!m_hDC)
        return 0;
    switch (index) {
    case HORZRES:
        return DeviceSize(*m_hDC).width();
    case VERTRES:
        return DeviceSize(*m_hDC).height();
    case BITSPIXEL:
        return 32;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}
