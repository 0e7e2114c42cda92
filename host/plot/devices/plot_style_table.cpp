/*
 * Turns a parsed plot style table into the styles, scale factor and custom lineweights of a
 * PlotStyleTable. Raw bytes and file paths take separate entry points, but both go through the Pia
 * parser and meet in PlotStyleTableFromFile. That step refuses a file only when it has no
 * plot_style block; other missing or out-of-range values fall back to a default or are skipped.
 * LoadKeptPlotStyleTable sits on top and shares loaded tables between calls through a static map
 * keyed by path.
 */
#include "host/plot/devices/plot_style_table.h"

#include "host/base/code_page.h"
#include "host/plot/devices/file_stamp.h"

#include <cmath>
#include <limits>
#include <map>

namespace host::plot {
namespace {

// Custom lineweight entries beyond this count are ignored.
constexpr std::size_t kMaxCustomLineweights = 256;

// Accepts a 32-bit word written either signed or unsigned, so -1 and 4294967295 both give -1. A
// value that fits neither range counts as absent.
std::optional<std::int32_t> ColorWord(const PiaBlock& block, std::string_view key) {
    auto v = block.integer(key);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*v & 0xFFFFFFFF));
}

// Both bounds are inclusive, and a value outside them yields the fallback instead of being
// clamped: lineweight=300 gives 0, not 256.
int BoundedInt(const PiaBlock& block, std::string_view key, int fallback, int low, int high) {
    auto v = block.integer(key);
    if (!v || *v < low || *v > high)
        return fallback;
    return static_cast<int>(*v);
}

PlotStyle ReadStyle(const PiaBlock& block) {
    PlotStyle s;
    s.name = AnsiToUtf16(block.text("name").value_or(""));
    s.localizedName = AnsiToUtf16(block.text("localized_name").value_or(""));
    s.color = ColorWord(block, "color").value_or(kObjectColorWord);
    // Falls back to the color just read, so color has to be set before this.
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
    // Zero, negative, infinite and NaN factors become 1.0, so the table always holds a finite
    // factor above zero.
    table.scaleFactor = scale && std::isfinite(*scale) && *scale > 0 ? *scale : 1.0;

    // Each slot is named first because the file may leave some out; the name counts from one, so
    // slot 0 is Color_1.
    for (int i = 0; i < kPlotStyleCount; ++i)
        table.styles[static_cast<std::size_t>(i)].name = u"Color_" + Utf8ToUtf16(std::to_string(i + 1));
    for (const auto& block : styles->blocks) {
        auto index = ParseInteger(block->name);
        if (!index || *index < 0 || *index >= kPlotStyleCount)
            continue;
        // Replaces the whole style, default name included. When two blocks carry the same index,
        // the later one wins.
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
            // Indexes may come in any order and with gaps: if 3 comes first, the list grows to
            // four entries, and 0 to 2 stay at 0.0 unless their own settings follow.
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
    // Errors from ReadPiaFile were passed on unchanged above; only those found in the content get
    // the path put in front here.
    if (!result.table)
        result.error = utf8Path + ": " + result.error;
    return result;
}

KeptPlotStyleTableResult LoadKeptPlotStyleTable(const std::string& utf8Path) {
    struct Kept {
        FileStamp stamp;
        std::shared_ptr<const PlotStyleTable> table;
    };
    static std::map<std::string, Kept> kept;
    constexpr std::size_t kMaxKeptTables = 64;
    // Stamped before it is read: a file written meanwhile is read again next time.
    const FileStamp stamp = StampOf(utf8Path);
    if (const auto found = kept.find(utf8Path); found != kept.end() && found->second.stamp == stamp)
        return {found->second.table, {}};
    PlotStyleTableResult loaded = LoadPlotStyleTable(utf8Path);
    if (!loaded.table) {
        // A failure is not kept: an older table for this path is dropped, and the next call tries
        // the file again.
        kept.erase(utf8Path);
        return {nullptr, std::move(loaded.error)};
    }
    // A full map is emptied as a whole. Callers still holding a table keep it alive through their
    // shared_ptr.
    if (kept.size() >= kMaxKeptTables)
        kept.clear();
    auto table = std::make_shared<const PlotStyleTable>(std::move(*loaded.table));
    kept[utf8Path] = {stamp, table};
    return {std::move(table), {}};
}

} // namespace host::plot
