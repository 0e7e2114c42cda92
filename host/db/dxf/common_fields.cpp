#include "host/db/dxf/common_fields.h"

#include "host/db/dxf/read_context.h"
#include "host/db/dxf/write_context.h"
#include "host/db/entities/plane.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace host::dxf {

double RadiansToDegrees(double radians) {
    double degrees =
        std::abs(radians) < 1e300 ? radians * 180.0 / std::numbers::pi : radians / std::numbers::pi * 180.0;
    // Degrees read at the top of the range may come back a rounding beyond it.
    const bool beyond = std::isfinite(radians) && !std::isfinite(degrees);
    if (beyond)
        degrees = std::copysign(std::numeric_limits<double>::max(), radians);
    else if (!std::isfinite(degrees))
        return degrees;
    for (int digits = 1; digits <= 17; ++digits) {
        char buffer[64];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::general, digits);
        double candidate = 0.0;
        if (std::from_chars(buffer, end.ptr, candidate).ec == std::errc() &&
            DegreesToRadians(candidate) == radians)
            return candidate;
    }
    return beyond ? std::copysign(std::numeric_limits<double>::infinity(), radians) : degrees;
}

namespace {

// The value with `decimals` decimals (a negative count rounds to tens, hundreds ...), -0 as 0.
double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return std::isfinite(rounded) ? rounded + 0.0 : value;
}

} // namespace

AcGePoint3d PlanePoint(const AcGeVector3d& normal, const AcGePoint3d& world) {
    const AcGePoint3d plane = ent::ToPlane(normal, world);
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0)
        return plane;
    // Digits counted from the largest coordinate, so that a coordinate read as 0 comes back as 0.
    const double largest = std::max({std::abs(plane.x), std::abs(plane.y), std::abs(plane.z)});
    const int magnitude =
        largest > 0.0 && std::isfinite(largest) ? static_cast<int>(std::floor(std::log10(largest))) : 0;
    for (int digits = 1; digits <= 17; ++digits) {
        const int decimals = digits - 1 - magnitude;
        const AcGePoint3d rounded(Rounded(plane.x, decimals), Rounded(plane.y, decimals),
                                  Rounded(plane.z, decimals));
        const AcGePoint3d back = ent::ToWorld(normal, rounded);
        if (back.x == world.x && back.y == world.y && back.z == world.z)
            return rounded;
    }
    return plane;
}

AcCmColor ColorFrom(int index, bool hasTrueColor, int trueColor) {
    if (index < 0)
        index = -index; // a layer that is off stores its colour negated
    if (index > 256)
        index = 256;
    if (hasTrueColor) {
        AcCmEntityColor color(static_cast<Adesk::UInt8>((trueColor >> 16) & 0xFF),
                              static_cast<Adesk::UInt8>((trueColor >> 8) & 0xFF),
                              static_cast<Adesk::UInt8>(trueColor & 0xFF));
        // The index the file gives with it is written back as it was.
        if (index >= 1 && index <= 255)
            color.setPairedIndex(static_cast<Adesk::UInt8>(index));
        return color;
    }
    AcCmColor color;
    color.setColorIndex(static_cast<Adesk::UInt16>(index));
    return color;
}

int FileColorIndex(const AcCmColor& color) {
    const Adesk::UInt8 paired = color.entityColor().pairedIndex();
    return paired != 0 ? paired : color.colorIndex();
}

void WriteColor(WriteContext& ctx, const AcCmColor& color, bool writeByLayer) {
    if (color.isByColor()) {
        ctx.out.integer(62, FileColorIndex(color));
        ctx.out.integer(420, (color.red() << 16) | (color.green() << 8) | color.blue());
        return;
    }
    if (writeByLayer || !color.isByLayer())
        ctx.out.integer(62, color.colorIndex());
}

bool ColorGroups::read(ReadContext& ctx, const Tag& tag) {
    if (tag.code == 62)
        return ctx.integer(tag, index);
    if (tag.code != 420)
        return true;
    hasTrueColor = true;
    return ctx.integer(tag, trueColor);
}

} // namespace host::dxf
