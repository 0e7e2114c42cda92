#pragma once
// Drawing objects of the Windows drawing API: pens, brushes, fonts and bitmaps, their handles and
// the MFC classes that own them.
//
// A handle stays alive while its owning object lives or while a device context has it selected, so
// an object destroyed while selected does not leave the context drawing with freed data.
// Objects made by the free functions (CreateSolidBrush ...) live until DeleteObject.
//
// Fonts: LOGFONT heights are in pixels (logical units are pixels); a negative height is the
// character (em) height, a positive one the cell height. Face names such as "宋体", "SimSun", "黑体"
// or "Arial" are drawn with installed fonts; text metrics follow the named face (see font_map.h).

#include "host/base/cstring.h"
#include "host/base/win_types.h"
#include "host/gui/dc/gdi_types.h"

#include <functional>
#include <memory>

struct HGDIOBJ__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
struct HBITMAP__;
using HGDIOBJ = HGDIOBJ__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;

class CDC;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Font weights, character sets, pitch and family.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;

inline constexpr int LF_FACESIZE = 32;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

class CGdiObject {
public:
    CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // Releases the object this wraps; a device context that still has it selected keeps it until
    // it selects another.
    BOOL DeleteObject();
    // Takes ownership of a handle made by a free function; the handle then dies with this object.
    BOOL Attach(HGDIOBJ handle);
    // Gives the handle up: it then lives until ::DeleteObject.
    HGDIOBJ Detach();
    // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONT or BITMAP); answers the bytes
    // copied, or the size needed when buffer is null.
    int GetObject(int size, LPVOID buffer) const;
    // The object that owns the handle, or a temporary wrapper kept while the handle lives.
    static CGdiObject* FromHandle(HGDIOBJ handle);

protected:
    void Own(std::shared_ptr<HGDIOBJ__> handle);

private:
    std::shared_ptr<HGDIOBJ__> m_ref;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const;
    operator HPEN() const;
    static CPen* FromHandle(HPEN handle);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    CBrush(int hatch, COLORREF color);
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreateStockObject(int index);
    int GetLogBrush(LOGBRUSH* brush) const;
    operator HBRUSH() const;
    static CBrush* FromHandle(HBRUSH handle);
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    // pointSize in tenths of a point, converted at 96 dpi: 90 gives a 12-pixel character height.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    BOOL CreatePointFont(int pointSize, const CString& faceName, CDC* dc = nullptr) {
        return CreatePointFont(pointSize, faceName.GetString(), dc);
    }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateStockObject(int index);
    int GetLogFont(LOGFONT* font) const;
    operator HFONT() const;
    static CFont* FromHandle(HFONT handle);
};

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    // Loads an image file (PNG, BMP, JPEG ...) given by path, or the bitmap resource that
    // MAKEINTRESOURCE(id) names.
    BOOL LoadBitmap(LPCTSTR path);
    // Loads the BITMAP resource with this id from the module's resource script (the registry),
    // else from the resolver's file; FALSE when there is none or the image cannot be read.
    BOOL LoadBitmap(UINT resourceId);
    // A bitmap of the size, filled black, to select into a memory device context.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A bitmap of the size from `bits`: rows top first, 32 bits per pixel (one plane), each pixel
    // the 32-bit value 0x00RRGGBB (bytes blue, green, red, unused); null bits leave it black.
    // Other formats are refused.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;
    operator HBITMAP() const;
    static CBitmap* FromHandle(HBITMAP handle);

    // Maps a bitmap id that the resource script lacks to an image file path (empty: none).
    using ResourceResolver = std::function<CString(UINT resourceId)>;
    static void SetResourceResolver(ResourceResolver resolver);
};

HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ handle);
BOOL DeleteObject(HPEN handle);
BOOL DeleteObject(HBRUSH handle);
BOOL DeleteObject(HFONT handle);
BOOL DeleteObject(HBITMAP handle);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* font);
