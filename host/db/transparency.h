#pragma once

#include "host/base/adesk.h"

#include <algorithm>
#include <cmath>

// The transparency of an entity or a layer: by layer, by block, or an alpha where 0 is clear and
// 255 solid. Serialized as the method in the high byte and the alpha in the low byte, as drawing
// files store it.
class AcCmTransparency {
public:
    enum transparencyMethod : Adesk::UInt8 { kByLayer = 0, kByBlock = 1, kByAlpha = 2, kErrorValue = 3 };
    enum : Adesk::UInt8 { kTransparencyClear = 0, kTransparencySolid = 255 };

    constexpr AcCmTransparency() = default;
    constexpr explicit AcCmTransparency(Adesk::UInt8 alpha) : mMethod(kByAlpha), mAlpha(alpha) {}

    transparencyMethod method() const { return mMethod; }
    void setMethod(transparencyMethod method) { mMethod = method; }
    bool isByLayer() const { return mMethod == kByLayer; }
    bool isByBlock() const { return mMethod == kByBlock; }
    bool isByAlpha() const { return mMethod == kByAlpha; }
    bool isInvalid() const { return mMethod == kErrorValue; }
    bool isClear() const { return isByAlpha() && mAlpha == kTransparencyClear; }
    bool isSolid() const { return isByAlpha() && mAlpha == kTransparencySolid; }

    // The alpha (255 solid); meaningful for an alpha method only.
    Adesk::UInt8 alpha() const { return mAlpha; }
    void setAlpha(Adesk::UInt8 alpha) {
        mMethod = kByAlpha;
        mAlpha = alpha;
    }
    // The alpha as a fraction: 0 clear, 1 solid.
    double alphaPercent() const { return mAlpha / 255.0; }
    void setAlphaPercent(double fraction) {
        setAlpha(static_cast<Adesk::UInt8>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0)));
    }

    // The alpha byte is written for an alpha only: ByBlock is exactly 0x01000000.
    Adesk::UInt32 serializeOut() const {
        return (static_cast<Adesk::UInt32>(mMethod) << 24) | (isByAlpha() ? mAlpha : 0);
    }
    // A method byte other than by layer, by block or alpha becomes an error value.
    void serializeIn(Adesk::UInt32 value) {
        const Adesk::UInt32 method = value >> 24;
        mMethod = method <= kByAlpha ? static_cast<transparencyMethod>(method) : kErrorValue;
        mAlpha = static_cast<Adesk::UInt8>(value & 0xFF);
    }

    bool operator==(const AcCmTransparency& other) const = default;

private:
    transparencyMethod mMethod = kByLayer;
    Adesk::UInt8 mAlpha = kTransparencySolid;
};
