/*
 * Works out the colour and width an entity plots with, either from its own settings or under a
 * plot style table. ApplyPlotStyle picks the entity's style, starts from the pen EntityOwnPen
 * builds, then lets the style override colour, grey, screening and width in turn. Nothing here
 * keeps state, so results depend on the arguments alone.
 */
#include "host/plot/frontend/plot_styles.h"

#include "host/db/color_palette.h"

#include <algorithm>
#include <cmath>

namespace host::plot {
namespace {

std::uint32_t Rgb(int r, int g, int b) {
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

std::uint32_t Gray(std::uint32_t rgb) {
    const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const int y = static_cast<int>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
    return Rgb(y, y, y);
}

std::uint32_t Screen(std::uint32_t rgb, int screen) {
    if (screen >= 100)
        return rgb;
    // Scales each channel's distance from white: at screen 50, black gives 255 - 127.5, rounded to
    // 128, while white stays 255.
    auto fade = [screen](std::uint32_t c) {
        return static_cast<int>(std::lround(255.0 - (255.0 - static_cast<double>(c)) * screen / 100.0));
    };
    return Rgb(fade((rgb >> 16) & 0xFF), fade((rgb >> 8) & 0xFF), fade(rgb & 0xFF));
}

} // namespace

bool PlotStyle::usesObjectColor() const {
    return modeColor == kObjectColorWord || modeColor == kObjectColorWordC3;
}

std::uint32_t PlotStyle::fixedRgb() const {
    return static_cast<std::uint32_t>(modeColor) & 0xFFFFFFu;
}

ColorPolicy PlotStyle::policy() const {
    // Tested first because the bit also greys styles that keep the object's colour.
    if (colorPolicy & kPolicyGrayscaleBit)
        return ColorPolicy::Grayscale;
    if (usesObjectColor())
        return ColorPolicy::ObjectColor;
    return fixedRgb() == 0 ? ColorPolicy::Monochrome : ColorPolicy::FixedColor;
}

const PlotStyle& StyleForEntity(const PlotStyleTable& table, const EntityPen& pen) {
    int aci = pen.aci;
    // Index 0 means a true colour. The lookup below is unchecked, so NearestAci must return 1 to
    // 255.
    if (aci < 1 || aci > kPlotStyleCount) {
        const std::uint32_t rgb = pen.trueColorRgb;
        aci = host::NearestAci(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                               static_cast<int>(rgb & 0xFF));
    }
    return table.styles[static_cast<std::size_t>(aci - 1)];
}

PlotPen EntityOwnPen(const EntityPen& pen) {
    PlotPen out;
    if (pen.aci == 7)
        out.rgb = 0x000000;
    else if (pen.aci >= 1 && pen.aci <= kPlotStyleCount)
        out.rgb = static_cast<std::uint32_t>(host::AciToRgb(pen.aci));
    else
        out.rgb = pen.trueColorRgb & 0xFFFFFFu;
    // Clamping alone would let NaN through, so a width that is not finite becomes 0.
    out.lineweightMm =
        std::isfinite(pen.lineweightMm) ? std::clamp(pen.lineweightMm, 0.0, kMaxLineweightMm) : 0.0;
    return out;
}

PlotPen ApplyPlotStyle(const PlotStyleTable& table, const EntityPen& pen) {
    const PlotStyle& style = StyleForEntity(table, pen);
    PlotPen out = EntityOwnPen(pen);
    if (!style.usesObjectColor())
        out.rgb = style.fixedRgb();
    if (style.colorPolicy & kPolicyGrayscaleBit)
        out.rgb = Gray(out.rgb);
    out.rgb = Screen(out.rgb, style.screen);
    // Entries count from 1, so 1 reads entry 0; 0 or a number past the table's end keeps the
    // entity's own width.
    if (style.lineweight >= 1 && static_cast<std::size_t>(style.lineweight) <= table.customLineweights.size())
        out.lineweightMm = table.customLineweights[static_cast<std::size_t>(style.lineweight - 1)];
    return out;
}

} // namespace host::plot
