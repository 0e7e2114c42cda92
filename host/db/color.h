#pragma once

#include "host/base/adesk.h"
#include "host/base/status.h"

// The colour of an entity or a layer as a method and a value: by layer, by block, an index of the
// 256-colour palette (ACI) or a true colour (RGB).
class AcCmEntityColor {
public:
    enum ColorMethod : Adesk::UInt8 {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kNone = 0xC8
    };
    // Index values that stand for a method.
    enum ACIcolorMethod : Adesk::Int16 {
        kACIbyBlock = 0,
        kACIforeground = 7,
        kACIbyLayer = 256,
        kACIclear = 0
    };

    constexpr AcCmEntityColor() = default;
    constexpr explicit AcCmEntityColor(ColorMethod method) : mMethod(method) {}
    AcCmEntityColor(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) { setRGB(red, green, blue); }

    ColorMethod colorMethod() const { return mMethod; }
    void setColorMethod(ColorMethod method);
    // 0 by block, 1..255, 256 by layer; a true colour answers the nearest palette index.
    Adesk::Int16 colorIndex() const;
    // 0 is by block, 256 by layer, 1..255 an index; anything else is refused (false).
    bool setColorIndex(Adesk::Int16 index);
    void setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
    // The colour's components; an index answers the palette's colour, by layer and by block black.
    Adesk::UInt8 red() const;
    Adesk::UInt8 green() const;
    Adesk::UInt8 blue() const;

    bool isByLayer() const { return mMethod == kByLayer; }
    bool isByBlock() const { return mMethod == kByBlock; }
    bool isByColor() const { return mMethod == kByColor; }
    bool isByACI() const { return mMethod == kByACI; }
    bool isForeground() const { return mMethod == kForeground; }
    bool isNone() const { return mMethod == kNone; }

    // Method in the high byte, then red, green, blue; an index is stored in the low 16 bits.
    Adesk::UInt32 color() const { return (static_cast<Adesk::UInt32>(mMethod) << 24) | (mValue & 0xFFFFFF); }
    void setColor(Adesk::UInt32 value);

    // Host hook for the drawing reader and writer: the palette index (1..255) a file gave with a true
    // colour, written back with it while the colour is not set anew; 0 when none was given. It is not
    // part of the colour: colorIndex() answers the nearest index, and equal colours compare equal.
    Adesk::UInt8 pairedIndex() const {
        return mMethod == kByColor ? static_cast<Adesk::UInt8>(mValue >> 24) : 0;
    }
    // Ignored unless the colour is a true colour.
    void setPairedIndex(Adesk::UInt8 index);

    bool operator==(const AcCmEntityColor& other) const {
        return mMethod == other.mMethod && ((mValue ^ other.mValue) & 0xFFFFFF) == 0;
    }

private:
    ColorMethod mMethod = kByLayer;
    // 0xRRGGBB for kByColor, with the paired index in the high byte; the index for kByACI.
    Adesk::UInt32 mValue = 0;
};

// The colour of the platform's colour API; here the entity colour is all it holds.
class AcCmColor {
public:
    AcCmColor() = default;
    AcCmColor(const AcCmEntityColor& color) : mColor(color) {}

    AcCmEntityColor::ColorMethod colorMethod() const { return mColor.colorMethod(); }
    void setColorMethod(AcCmEntityColor::ColorMethod method) { mColor.setColorMethod(method); }
    Adesk::UInt16 colorIndex() const { return static_cast<Adesk::UInt16>(mColor.colorIndex()); }
    // Refuses (eInvalidInput) an index above 256.
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index);
    Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
        mColor.setRGB(red, green, blue);
        return Acad::eOk;
    }
    Adesk::UInt8 red() const { return mColor.red(); }
    Adesk::UInt8 green() const { return mColor.green(); }
    Adesk::UInt8 blue() const { return mColor.blue(); }
    bool isByLayer() const { return mColor.isByLayer(); }
    bool isByBlock() const { return mColor.isByBlock(); }
    bool isByColor() const { return mColor.isByColor(); }
    bool isByACI() const { return mColor.isByACI(); }
    bool isForeground() const { return mColor.isForeground(); }
    bool isNone() const { return mColor.isNone(); }
    Adesk::UInt32 color() const { return mColor.color(); }
    Acad::ErrorStatus setColor(Adesk::UInt32 value) {
        mColor.setColor(value);
        return Acad::eOk;
    }
    const AcCmEntityColor& entityColor() const { return mColor; }

    bool operator==(const AcCmColor& other) const { return mColor == other.mColor; }

private:
    AcCmEntityColor mColor;
};
