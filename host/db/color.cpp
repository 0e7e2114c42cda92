/*
 * Converts entity colours between a method with a value, palette indexes, RGB components and one
 * packed number. The method decides how the value is read: an index for kByACI, RGB for kByColor,
 * 0 for the others. A true colour may carry a paired index in the high byte, which colour readings
 * mask off or shift out.
 */
#include "host/db/color.h"

#include "host/db/color_palette.h"

void AcCmEntityColor::setColorMethod(ColorMethod method) {
    if (method != kByColor)
        mValue &= 0xFFFFFF; // a paired index goes with the true colour
    mMethod = method;
    // Index 0 means by block, so a palette colour without an index becomes 7.
    if (method == kByACI && mValue == 0)
        mValue = 7;
    else if (method != kByACI && method != kByColor)
        mValue = 0;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
    switch (mMethod) {
    case kByLayer:
        return kACIbyLayer;
    case kByBlock:
        return kACIbyBlock;
    case kByACI:
        return static_cast<Adesk::Int16>(mValue);
    case kByColor:
        return static_cast<Adesk::Int16>(host::NearestAci(red(), green(), blue()));
    default:
        return kACIforeground;
    }
}

// Indexes 0 and 256 change the method instead of being stored; a refused index leaves the colour
// as it was.
bool AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
    if (index < 0 || index > 256)
        return false;
    if (index == kACIbyLayer) {
        mMethod = kByLayer;
        mValue = 0;
    } else if (index == kACIbyBlock) {
        mMethod = kByBlock;
        mValue = 0;
    } else {
        mMethod = kByACI;
        mValue = static_cast<Adesk::UInt32>(index);
    }
    return true;
}

void AcCmEntityColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
    mMethod = kByColor;
    // The high byte becomes 0, which forgets a paired index: 255, 128, 0 gives 0xFF8000.
    mValue = (static_cast<Adesk::UInt32>(r) << 16) | (static_cast<Adesk::UInt32>(g) << 8) | b;
}

namespace {
Adesk::UInt32 Rgb(const AcCmEntityColor& color, Adesk::UInt32 value) {
    if (color.isByColor())
        return value & 0xFFFFFF;
    if (color.isByACI()) {
        const int rgb = host::AciToRgb(static_cast<int>(value));
        return rgb < 0 ? 0 : static_cast<Adesk::UInt32>(rgb);
    }
    return 0;
}
} // namespace

Adesk::UInt8 AcCmEntityColor::red() const {
    // The cast keeps the low 8 bits of what the shift leaves.
    return static_cast<Adesk::UInt8>(Rgb(*this, mValue) >> 16);
}
Adesk::UInt8 AcCmEntityColor::green() const {
    return static_cast<Adesk::UInt8>(Rgb(*this, mValue) >> 8);
}
Adesk::UInt8 AcCmEntityColor::blue() const {
    return static_cast<Adesk::UInt8>(Rgb(*this, mValue));
}

void AcCmEntityColor::setColor(Adesk::UInt32 value) {
    const auto method = static_cast<Adesk::UInt8>(value >> 24);
    switch (method) {
    case kByLayer:
    case kByBlock:
    case kByPen:
    case kForeground:
    case kNone:
        mMethod = static_cast<ColorMethod>(method);
        mValue = 0;
        break;
    case kByACI:
        // 0xC3000005 gives index 5, 0xC3000100 by layer, and 0xC3000200 (512) is refused and
        // becomes 7.
        if (!setColorIndex(static_cast<Adesk::Int16>(value & 0xFFFF)))
            setColorIndex(7);
        break;
    default:
        // An unlisted high byte also ends here, as a true colour.
        mMethod = kByColor;
        mValue = value & 0xFFFFFF;
        break;
    }
}

void AcCmEntityColor::setPairedIndex(Adesk::UInt8 index) {
    if (mMethod == kByColor)
        mValue = (mValue & 0xFFFFFF) | (static_cast<Adesk::UInt32>(index) << 24);
}

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 index) {
    // Numbers above 32767 turn negative in the cast and are refused too.
    return mColor.setColorIndex(static_cast<Adesk::Int16>(index)) ? Acad::eOk : Acad::eInvalidInput;
}
