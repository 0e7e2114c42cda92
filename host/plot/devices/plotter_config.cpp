/*
 * Builds a PlotterConfig from a parsed configuration and answers questions about its custom
 * settings. Bytes and paths both pass through the Pia parser into PlotterConfigFromFile, which
 * insists on a meta block and otherwise leaves defaults in place. The custom block is stored as
 * plain name and value pairs; the accessors look them up and convert them at each call, so a
 * malformed custom value shows up there as a default and not as a load error.
 */
#include "host/plot/devices/plotter_config.h"

#include "host/base/code_page.h"

#include <algorithm>
#include <cmath>

namespace host::plot {
namespace {

// Folds only A to Z, so the result does not depend on the locale; texts of different length are
// never equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string AnsiPathToUtf8(const std::string& bytes) {
    return Utf16ToUtf8(AnsiToUtf16(bytes));
}

// A colour the file holds as R + 256 G + 65536 B, as 0xRRGGBB.
std::uint32_t BgrToRgb(long long value) {
    // Keeps the low 24 bits, then swaps the outer bytes: 33023 is 0x0080FF, that is R 255, G 128,
    // B 0, and comes out as 0xFF8000.
    const auto v = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

} // namespace

// The first match in file order wins. The pointer refers into the custom vector, so changing that
// vector can invalidate it.
const CustomEntry* PlotterConfig::findCustom(std::string_view name) const {
    for (const CustomEntry& e : custom)
        if (EqualsNoCase(e.name, name))
            return &e;
    return nullptr;
}

std::optional<bool> PlotterConfig::customBool(std::string_view name) const {
    const CustomEntry* e = findCustom(name);
    // A quoted value is text and gives no truth value, even if it reads TRUE.
    return e && !e->isText ? ParseBoolean(e->value) : std::nullopt;
}

std::optional<double> PlotterConfig::customNumber(std::string_view name) const {
    const CustomEntry* e = findCustom(name);
    return e && !e->isText ? ParseNumber(e->value) : std::nullopt;
}

std::uint32_t PlotterConfig::backgroundRgb() const {
    for (std::string_view key : {"RASTER_RGB_Back_Color", "Background_Color"}) {
        auto v = customNumber(key);
        // The range is checked before the cast, as converting a NaN or an oversized double to an
        // integer is undefined. 16777215 is 0xFFFFFF, the largest 24-bit colour. A key that is
        // absent, quoted or out of range lets the next one be tried.
        if (v && std::isfinite(*v) && *v >= 0 && *v <= 16777215.0)
            return BgrToRgb(static_cast<long long>(*v));
    }
    return 0xFFFFFF;
}

bool PlotterConfig::transparentBackground() const {
    return customBool("RASTER_Transparent_Background").value_or(false);
}

bool PlotterConfig::textAsGeometry() const {
    return customBool("All_As_Geometry").value_or(false);
}

bool PlotterConfig::includeLayers() const {
    return customBool("Include_Layer").value_or(false);
}

PlotterConfigResult PlotterConfigFromFile(const PiaFile& file) {
    PlotterConfigResult result;
    const PiaBlock* meta = file.root.block("meta");
    if (!meta) {
        result.error = "the configuration has no meta block";
        return result;
    }
    PlotterConfig c;
    c.modelPath = AnsiPathToUtf8(meta->text("user_defined_model_pathname").value_or(""));
    c.driverPath = AnsiPathToUtf8(meta->text("driver_pathname").value_or(""));
    c.driverTagLine = meta->text("driver_tag_line").value_or("");
    c.canonicalFamilyName = meta->text("canonical_family_name").value_or("");
    c.canonicalModelName = meta->text("canonical_model_name").value_or("");
    c.localizedModelName = AnsiToUtf16(meta->text("localized_model_name").value_or(""));
    // Needs canonicalModelName, read just above, and is itself needed for the default medium
    // below.
    c.kind = OutputKindFromModelName(c.canonicalModelName);
    c.fileOnly = meta->boolean("file_only").value_or(false);
    c.truetypeAsText = meta->boolean("truetype_as_text").value_or(true);

    // When this block or the next is absent, the initial values declared in PlotterConfig stand.
    if (const PiaBlock* io = file.root.block("io"))
        c.plotToFile = io->boolean("plot_to_file").value_or(false);
    if (const PiaBlock* colour = file.root.block("res_color_mem")) {
        c.linesOverwrite = colour->boolean("lines_overwrite").value_or(true);
        if (const PiaBlock* resolution = colour->block("resolution")) {
            c.resolutionX = resolution->number("effective_resolution_x").value_or(0);
            c.resolutionY = resolution->number("effective_resolution_y").value_or(0);
        }
    }
    // An unknown model has no kind and is treated as not raster.
    c.defaultMedium = DefaultMediumOfConfig(file, c.kind && IsRasterKind(*c.kind));
    if (const PiaBlock* custom = file.root.block("custom")) {
        for (const auto& entry : custom->blocks) {
            const PiaSetting* name = entry->setting("name");
            const PiaSetting* value = entry->setting("value");
            // An entry needs both settings and a non-empty name, but its value may be empty. The
            // name of the enclosing block is not used.
            if (!name || !value || name->value.empty())
                continue;
            // Duplicates are kept too; findCustom then returns the earliest.
            c.custom.push_back({name->value, value->value, value->isText});
        }
    }
    result.config = std::move(c);
    return result;
}

PlotterConfigResult ParsePlotterConfig(std::string_view bytes) {
    PiaParseResult parsed = ParsePiaFile(bytes, "PC3VER1");
    if (!parsed.file)
        return {std::nullopt, parsed.error};
    return PlotterConfigFromFile(*parsed.file);
}

PlotterConfigResult LoadPlotterConfig(const std::string& utf8Path) {
    PiaParseResult parsed = ReadPiaFile(utf8Path, "PC3VER1");
    if (!parsed.file)
        return {std::nullopt, parsed.error};
    PlotterConfigResult result = PlotterConfigFromFile(*parsed.file);
    // Only content errors get the path here; those from ReadPiaFile were returned as they came.
    if (!result.config)
        result.error = utf8Path + ": " + result.error;
    return result;
}

} // namespace host::plot
