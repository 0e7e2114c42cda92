/*
 * Creates pens, brushes, fonts and bitmaps as reference-counted records and manages who keeps each
 * one alive. A Make function builds the record, then either Own ties it to a CGdiObject through
 * m_ref, or Publish makes it hold itself through selfRef until the free DeleteObject or Attach
 * ends that. Stock objects come from a shared table and hold themselves permanently. FromHandle
 * goes the other way, from a raw handle to its owner or to a wrapper stored in the record. The
 * creating methods refuse to work while m_hObject is set, so an object must be emptied with
 * DeleteObject or Detach before it is reused.
 */
#include "host/gui/dc/gdi_objects.h"

#include "host/gui/dc/font_map.h"
#include "host/gui/dc/gdi_handles.h"
#include "host/gui/module_resources.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace host::gui::dc {

namespace {

// Records must be born in a shared_ptr, because RefOf later calls shared_from_this on the raw
// handle.
template <class T> GdiRef Make() {
    return std::make_shared<T>();
}

// Holds the one resolver shared by all CBitmap objects. As a function-local static it is
// constructed on first use, so it can be set during another file's static initialization.
CBitmap::ResourceResolver& Resolver() {
    static CBitmap::ResourceResolver resolver;
    return resolver;
}

// Builds the record for one stock index, or returns null for an index no branch covers, such as 9.
GdiRef MakeStock(int index) {
    const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                              RGB(0, 0, 0)};
    GdiRef ref;
    // The brush indexes run from 0 to 4 in the order of greys, so the index picks the colour
    // directly: GRAY_BRUSH is 2 and gives RGB(128, 128, 128).
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) {
        ref = MakeBrush({BS_SOLID, greys[index], 0});
    } else if (index == NULL_BRUSH) {
        ref = MakeBrush({BS_NULL, 0, 0});
    } else if (index == WHITE_PEN || index == BLACK_PEN) {
        ref = MakePen({PS_SOLID, {0, 0}, index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0)});
    } else if (index == NULL_PEN) {
        ref = MakePen({PS_NULL, {0, 0}, 0});
    } else if (index == ANSI_VAR_FONT || index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) {
        ref = MakeFont(DefaultLogFont());
    }
    if (ref) {
        // The flag makes the free DeleteObject and Attach leave selfRef in place; clearing it
        // would remove the record's hold on itself.
        ref->stock = true;
        ref->selfRef = ref; // stock objects are never freed
    }
    return ref;
}

} // namespace

GdiRef MakePen(const LOGPEN& pen) {
    auto ref = Make<HPEN__>();
    ref->pen = pen;
    return ref;
}

GdiRef MakeBrush(const LOGBRUSH& brush) {
    auto ref = Make<HBRUSH__>();
    ref->brush = brush;
    return ref;
}

GdiRef MakeFont(const LOGFONT& font) {
    auto ref = Make<HFONT__>();
    ref->font = font;
    return ref;
}

GdiRef MakeBitmap(QImage image) {
    auto ref = Make<HBITMAP__>();
    ref->image = std::move(image);
    return ref;
}

GdiRef StockObject(int index) {
    // The table has 18 slots, 0 to 17, filled on first request. Later requests for an index share
    // the same record, so its handle value stays constant.
    static std::array<GdiRef, DEFAULT_GUI_FONT + 1> stock;
    if (index < 0 || index >= static_cast<int>(stock.size()))
        return nullptr;
    if (!stock[index])
        stock[index] = MakeStock(index);
    return stock[index];
}

// The handle must still be alive: the new reference is obtained through the object itself.
GdiRef RefOf(HGDIOBJ handle) {
    return handle ? handle->shared_from_this() : nullptr;
}

} // namespace host::gui::dc

using namespace host::gui::dc;

namespace {

// The owner of a handle when it has the class T, else a wrapper of class T kept by the handle.
template <class T> T* Wrap(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    // The owner's class is checked because Attach accepts any kind of handle, so a pen's owner
    // need not be a CPen.
    if (auto* owner = dynamic_cast<T*>(handle->owner))
        return owner;
    // A wrapper of the right class is reused, so repeated calls answer the same pointer.
    if (!dynamic_cast<T*>(handle->wrapper.get())) {
        auto wrapper = std::make_unique<T>();
        // Only m_hObject is set and m_ref stays empty. The wrapper therefore holds no reference to
        // the record that stores it, which would be a cycle, and destroying it releases nothing.
        wrapper->m_hObject = handle;
        handle->wrapper = std::move(wrapper);
    }
    return static_cast<T*>(handle->wrapper.get());
}

HGDIOBJ Publish(GdiRef ref) {
    // The reference passed in ends with this call, so without selfRef the returned pointer would
    // already dangle.
    ref->selfRef = ref;
    return ref.get();
}

template <class T> int CopyOut(const T& value, int size, LPVOID buffer) {
    if (!buffer)
        return static_cast<int>(sizeof(T));
    // A short size copies just the leading bytes, and a negative one is clamped to 0, since memcpy
    // would take it as a huge unsigned count.
    const int n = std::min(size, static_cast<int>(sizeof(T)));
    std::memcpy(buffer, &value, static_cast<std::size_t>(std::max(n, 0)));
    return std::max(n, 0);
}

// Bitmaps made here have 32 bits per pixel, so a width of 100 gives bmWidthBytes 400. bmBits stays
// null: the pixels are not exposed.
BITMAP DescribeBitmap(const QImage& image) {
    BITMAP bm{};
    bm.bmWidth = image.width();
    bm.bmHeight = image.height();
    bm.bmWidthBytes = static_cast<LONG>(image.bytesPerLine());
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(image.depth());
    return bm;
}

LOGFONT MakeLogFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    SetFaceName(lf, faceName);
    return lf;
}

} // namespace

CGdiObject::CGdiObject() = default;

CGdiObject::~CGdiObject() {
    DeleteObject();
}

// Expects a non-null handle. The parameter keeps its own reference, so the record survives the
// DeleteObject call even when this object already owned it.
void CGdiObject::Own(std::shared_ptr<HGDIOBJ__> handle) {
    DeleteObject();
    m_ref = std::move(handle);
    m_ref->owner = this;
    m_hObject = m_ref.get();
}

BOOL CGdiObject::DeleteObject() {
    if (!m_ref)
        return FALSE;
    // Several objects can hold the same stock record, and owner names the latest one. The check
    // keeps an earlier holder from erasing a later holder's entry.
    if (m_ref->owner == this)
        m_ref->owner = nullptr;
    m_ref.reset();
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle)
        return FALSE;
    // The reference is taken before selfRef is dropped; in the opposite order a handle held only
    // by itself would be freed here.
    auto ref = RefOf(handle);
    if (!ref->stock)
        ref->selfRef.reset();
    Own(std::move(ref));
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (m_ref) {
        // selfRef must be set before m_ref is released, or the returned handle could point to a
        // freed record. A wrapper has no m_ref and merely forgets its handle.
        m_ref->selfRef = m_ref;
        if (m_ref->owner == this)
            m_ref->owner = nullptr;
        m_ref.reset();
    }
    m_hObject = nullptr;
    return handle;
}

int CGdiObject::GetObject(int size, LPVOID buffer) const {
    if (!m_hObject)
        return 0;
    switch (m_hObject->kind) {
    case GdiKind::Pen:
        return CopyOut(m_hObject->pen, size, buffer);
    case GdiKind::Brush:
        return CopyOut(m_hObject->brush, size, buffer);
    case GdiKind::Font:
        return CopyOut(m_hObject->font, size, buffer);
    case GdiKind::Bitmap:
        return CopyOut(DescribeBitmap(m_hObject->image), size, buffer);
    }
    return 0;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    // The record's kind picks the wrapper class, so callers with an untyped handle still get a
    // CPen, CBrush, CFont or CBitmap.
    switch (handle->kind) {
    case GdiKind::Pen:
        return Wrap<CPen>(handle);
    case GdiKind::Brush:
        return Wrap<CBrush>(handle);
    case GdiKind::Font:
        return Wrap<CFont>(handle);
    case GdiKind::Bitmap:
        return Wrap<CBitmap>(handle);
    }
    return nullptr;
}

CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    // The width goes into the x member of lopnWidth; y is left at 0.
    const LOGPEN pen{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&pen);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    if (!pen || m_hObject)
        return FALSE;
    Own(MakePen(*pen));
    return TRUE;
}

int CPen::GetLogPen(LOGPEN* pen) const {
    // A handle of another kind answers 0 instead of copying the wrong structure. A null pen
    // answers the size needed, as in GetObject.
    return m_hObject && m_hObject->kind == GdiKind::Pen ? GetObject(sizeof(LOGPEN), pen) : 0;
}

CPen::operator HPEN() const {
    // The cast is unchecked, so the held handle must be a pen.
    return static_cast<HPEN>(m_hObject);
}

CPen* CPen::FromHandle(HPEN handle) {
    return Wrap<CPen>(handle);
}

CBrush::CBrush(COLORREF color) {
    CreateSolidBrush(color);
}

CBrush::CBrush(int hatch, COLORREF color) {
    CreateHatchBrush(hatch, color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&brush);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush || m_hObject)
        return FALSE;
    Own(MakeBrush(*brush));
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index) {
    auto ref = StockObject(index);
    // The kind test rejects valid indexes of other objects, such as WHITE_PEN. On success this
    // object shares the stock record, and deleting it later drops just this reference.
    if (!ref || ref->kind != GdiKind::Brush || m_hObject)
        return FALSE;
    Own(std::move(ref));
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const {
    return m_hObject && m_hObject->kind == GdiKind::Brush ? GetObject(sizeof(LOGBRUSH), brush) : 0;
}

CBrush::operator HBRUSH() const {
    return static_cast<HBRUSH>(m_hObject);
}

CBrush* CBrush::FromHandle(HBRUSH handle) {
    return Wrap<CBrush>(handle);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
    // Tenths of a point at 96 dpi, rounded: 90 -> 12 pixels.
    const int pixels = (pointSize * 96 + 360) / 720;
    // The minus sign makes ResolveFont read the value as character height, not cell height. A
    // pointSize of 110 gives (10560 + 360) / 720 = 15 pixels.
    return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
    const LOGFONT lf =
        MakeLogFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                    outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (!font || m_hObject)
        return FALSE;
    Own(MakeFont(*font));
    return TRUE;
}

BOOL CFont::CreateStockObject(int index) {
    auto ref = StockObject(index);
    if (!ref || ref->kind != GdiKind::Font || m_hObject)
        return FALSE;
    Own(std::move(ref));
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* font) const {
    return m_hObject && m_hObject->kind == GdiKind::Font ? GetObject(sizeof(LOGFONT), font) : 0;
}

CFont::operator HFONT() const {
    return static_cast<HFONT>(m_hObject);
}

CFont* CFont::FromHandle(HFONT handle) {
    return Wrap<CFont>(handle);
}

BOOL CBitmap::LoadBitmap(LPCTSTR path) {
    // MAKEINTRESOURCE(id) in the name argument is a resource id, not a path.
    if (const auto id = reinterpret_cast<ULONG_PTR>(path); id != 0 && id <= 0xFFFF)
        return LoadBitmap(static_cast<UINT>(id));
    if (!path || m_hObject)
        return FALSE;
    QImage image(QString::fromWCharArray(path));
    if (image.isNull())
        return FALSE;
    // Files of any pixel format are converted to one 32-bit format, the same one
    // CreateCompatibleBitmap uses.
    Own(MakeBitmap(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    if (m_hObject)
        return FALSE;
    if (const std::string* bytes =
            host::gui::FindFileData(host::gui::ResourceType::Bitmap, static_cast<int>(resourceId))) {
        QImage image;
        // A registered resource that cannot be decoded ends the search; the resolver is asked only
        // when the registry has no entry.
        if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                static_cast<int>(bytes->size())))
            return FALSE;
        Own(MakeBitmap(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        return TRUE;
    }
    // Calling an empty std::function would throw, so an unset resolver is tested first.
    if (!Resolver())
        return FALSE;
    const CString path = Resolver()(resourceId);
    return path.IsEmpty() ? FALSE : LoadBitmap(path.GetString());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    if (width <= 0 || height <= 0 || m_hObject)
        return FALSE;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return FALSE;
    // A new QImage has uninitialized pixels, so it is filled before anyone can read it.
    image.fill(Qt::black);
    Own(MakeBitmap(std::move(image)));
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 32 || m_hObject)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    image.fill(Qt::black);
    if (bits != nullptr) {
        // The source must hold width * height values with no padding between rows. Target rows are
        // reached through scanLine, which accounts for the image's own row length.
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The unused top byte is replaced by full opacity: 0x00112233 is stored as 0xFF112233.
            // The index is computed in size_t so that y * width cannot overflow int on large
            // bitmaps.
            for (int x = 0; x < width; ++x)
                row[x] =
                    0xFF000000u |
                    (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] & 0xFFFFFFu);
        }
    }
    Own(MakeBitmap(std::move(image)));
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    return m_hObject && m_hObject->kind == GdiKind::Bitmap ? GetObject(sizeof(BITMAP), bitmap) : 0;
}

CSize CBitmap::GetBitmapDimension() const {
    if (!m_hObject || m_hObject->kind != GdiKind::Bitmap)
        return {};
    return {m_hObject->image.width(), m_hObject->image.height()};
}

CBitmap::operator HBITMAP() const {
    return static_cast<HBITMAP>(m_hObject);
}

CBitmap* CBitmap::FromHandle(HBITMAP handle) {
    return Wrap<CBitmap>(handle);
}

// Replaces the previous resolver; passing an empty function turns the fallback off.
void CBitmap::SetResourceResolver(ResourceResolver resolver) {
    Resolver() = std::move(resolver);
}

HGDIOBJ GetStockObject(int index) {
    // The raw pointer outlives the temporary reference because the stock table and selfRef both
    // keep the record.
    return StockObject(index).get();
}

BOOL DeleteObject(HGDIOBJ handle) {
    if (!handle)
        return FALSE;
    if (!handle->stock) {
        // Moving selfRef into a local empties the member first, so the record is destroyed, if
        // this was the last reference, when the local goes out of scope. A handle owned by a
        // CGdiObject has no selfRef, so the call frees nothing yet still answers TRUE.
        auto released = std::move(handle->selfRef); // the handle may die with this
    }
    return TRUE;
}

BOOL DeleteObject(HPEN handle) {
    // The cast selects the HGDIOBJ overload; without it the function would call itself.
    return DeleteObject(static_cast<HGDIOBJ>(handle));
}

BOOL DeleteObject(HBRUSH handle) {
    return DeleteObject(static_cast<HGDIOBJ>(handle));
}

BOOL DeleteObject(HFONT handle) {
    return DeleteObject(static_cast<HGDIOBJ>(handle));
}

BOOL DeleteObject(HBITMAP handle) {
    return DeleteObject(static_cast<HGDIOBJ>(handle));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The caller must end the handle's life with DeleteObject or hand it to a CGdiObject through
    // Attach.
    return static_cast<HPEN>(Publish(MakePen({static_cast<UINT>(style), {width, 0}, color})));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(Publish(MakeBrush({BS_SOLID, color, 0})));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    return font ? static_cast<HFONT>(Publish(MakeFont(*font))) : nullptr;
}
