#include "host/plot/plot_style_table.h"

#include "host/base/code_page.h"
#include "host/db/color_palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::plot {
namespace {

// Custom lineweight entries beyond this count are ignored.
constexpr std::size_t kMaxCustomLineweights = 256;
constexpr double kMaxLineweightMm = 100.0;

std::optional<std::int32_t> ColorWord(const PiaBlock& block, std::string_view key) {
    auto v = block.integer(key);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v & 0xFFFFFFFF));
}

int BoundedInt(const PiaBlock& block, std::string_view key, int fallback, int low, int high) {
    auto v = block.integer(key);
    if (!v || *v < low || *v > high)
        return fallback;
    return static_cast<int>(*v);
}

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
    auto fade = [screen](std::uint32_t c) {
        return static_cast<int>(std::lround(255.0 - (255.0 - static_cast<double>(c)) * screen / 100.0));
    };
    return Rgb(fade((rgb >> 16) & 0xFF), fade((rgb >> 8) & 0xFF), fade(rgb & 0xFF));
}

PlotStyle ReadStyle(const PiaBlock& block) {
    PlotStyle s;
    s.name = AnsiToUtf16(block.text("name").value_or(""));
    s.localizedName = AnsiToUtf16(block.text("localized_name").value_or(""));
    s.color = ColorWord(block, "color").value_or(kObjectColorWord);
    s.modeColor = ColorWord(block, "mode_color").value_or(s.color);
    s.colorPolicy = BoundedInt(block, "color_policy", 1, 0, 255);
    s.screen = BoundedInt(block, "screen", 100, 0, 100);
    s.lineweight = BoundedInt(block, "lineweight", 0, 0, static_cast<int>(kMaxCustomLineweights));
    s.linetype = BoundedInt(block, "linetype", 31, 0, 255);
    s.fillStyle = BoundedInt(block, "fill_style", 73, 0, 255);
    s.endStyle = BoundedInt(block, "end_style", 4, 0, 255);
    s.joinStyle = BoundedInt(block, "join_style", 5, 0, 255);
    return s;
}

} // namespace

bool PlotStyle::usesObjectColor() const {
    return modeColor == kObjectColorWord || modeColor == kObjectColorWordC3;
}

std::uint32_t PlotStyle::fixedRgb() const {
    return static_cast<std::uint32_t>(modeColor) & 0xFFFFFFu;
}

ColorPolicy PlotStyle::policy() const {
    if (colorPolicy & kPolicyGrayscaleBit)
        return ColorPolicy::Grayscale;
    if (usesObjectColor())
        return ColorPolicy::ObjectColor;
    return fixedRgb() == 0 ? ColorPolicy::Monochrome : ColorPolicy::FixedColor;
}

const PlotStyle& StyleForEntity(const PlotStyleTable& table, const EntityPen& pen) {
    int aci = pen.aci;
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
    if (style.lineweight >= 1 && static_cast<std::size_t>(style.lineweight) <= table.customLineweights.size())
        out.lineweightMm = table.customLineweights[static_cast<std::size_t>(style.lineweight - 1)];
    return out;
}

PlotStyleTableResult PlotStyleTableFromFile(const PiaFile& file) {
    PlotStyleTableResult result;
    const PiaBlock* styles = file.root.block("plot_style");
    if (!styles) {
        result.error = "the plot style table has no plot_style block";
        return result;
    }
    PlotStyleTable table;
    table.description = AnsiToUtf16(file.root.text("description").value_or(""));
    table.aciTableAvailable = file.root.boolean("aci_table_available").value_or(true);
    table.applyFactor = file.root.boolean("apply_factor").value_or(false);
    auto scale = file.root.number("scale_factor");
    table.scaleFactor = scale && std::isfinite(*scale) && *scale > 0 ? *scale : 1.0;

    for (int i = 0; i < kPlotStyleCount; ++i)
        table.styles[static_cast<std::size_t>(i)].name = u"Color_" + Utf8ToUtf16(std::to_string(i + 1));
    for (const auto& block : styles->blocks) {
        auto index = ParseInteger(block->name);
        if (!index || *index < 0 || *index >= kPlotStyleCount)
            continue;
        table.styles[static_cast<std::size_t>(*index)] = ReadStyle(*block);
    }

    if (const PiaBlock* weights = file.root.block("custom_lineweight_table")) {
        for (const PiaSetting& s : weights->settings) {
            auto index = ParseInteger(s.name);
            auto mm = ParseNumber(s.value);
            if (!index || !mm || *index < 0 || *index >= static_cast<long long>(kMaxCustomLineweights) ||
                !std::isfinite(*mm) || *mm < 0 || *mm > kMaxLineweightMm)
                continue;
            const auto at = static_cast<std::size_t>(*index);
            if (table.customLineweights.size() <= at)
                table.customLineweights.resize(at + 1, 0.0);
            table.customLineweights[at] = *mm;
        }
    }
    result.table = std::move(table);
    return result;
}

PlotStyleTableResult ParsePlotStyleTable(std::string_view bytes) {
    PiaParseResult parsed = ParsePiaFile(bytes, "CTBVER1");
    if (!parsed.file)
        return {std::nullopt, parsed.error};
    return PlotStyleTableFromFile(*parsed.file);
}

PlotStyleTableResult LoadPlotStyleTable(const std::string& utf8Path) {
    PiaParseResult parsed = ReadPiaFile(utf8Path, "CTBVER1");
    if (!parsed.file)
        return {std::nullopt, parsed.error};
    PlotStyleTableResult result = PlotStyleTableFromFile(*parsed.file);
    if (!result.table)
        result.error = utf8Path + ": " + result.error;
    return result;
}

} // namespace host::plot
