/*
 * Turns parsed PIA blocks into Medium records that have passed a geometry check. LoadMediaFile
 * reads the file and hands the tree to MediaFromMediaFile, which first indexes the descriptions by
 * folded name and then walks the sizes, joining each to its description. DefaultMediumOfConfig
 * builds a single medium from differently nested blocks of a configuration. The inPixels flag is
 * only copied into the media; no number is converted.
 */
#include "host/plot/devices/media.h"

#include "host/base/code_page.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace host::plot {
namespace {

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Texts of different length are unequal. It folds as LowerKey does, so direct comparison and map
// lookup agree on which names are the same.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

std::u16string LowerKey(std::u16string_view text) {
    std::u16string key(text);
    std::ranges::transform(key, key.begin(), AsciiLower);
    return key;
}

// Page size and printable bounds are sane: finite, positive page, bounds inside the page.
bool GeometryIsSane(const Medium& m) {
    const double values[] = {m.width,        m.height,       m.printableLlx,
                             m.printableLly, m.printableUrx, m.printableUry};
    // Needed because ParseNumber accepts "inf" and "nan" as numbers, and a NaN gives false in
    // every comparison.
    if (!std::ranges::all_of(values, [](double v) { return std::isfinite(v); }))
        return false;
    // Lets rounding in the file pass: on a page 297 wide a right bound of 297.0000005 is accepted,
    // 297.00001 is not.
    constexpr double kSlack = 1e-6;
    return m.width > 0 && m.height > 0 && m.printableLlx >= -kSlack && m.printableLly >= -kSlack &&
           m.printableUrx <= m.width + kSlack && m.printableUry <= m.height + kSlack &&
           m.printableLlx < m.printableUrx && m.printableLly < m.printableUry;
}

struct Description {
    double width = 0, height = 0, llx = 0, lly = 0, urx = 0, ury = 0;
    bool complete = false;
};

// Page width and height are required. A missing printable bound falls back to the page edge on its
// side, so an entry with no printable bounds prints on the full page.
Description ReadDescription(const PiaBlock& entry) {
    Description d;
    auto w = entry.number("media_bounds_urx");
    auto h = entry.number("media_bounds_ury");
    auto llx = entry.number("printable_bounds_llx");
    auto lly = entry.number("printable_bounds_lly");
    auto urx = entry.number("printable_bounds_urx");
    auto ury = entry.number("printable_bounds_ury");
    if (!w || !h)
        return d;
    d.width = *w;
    d.height = *h;
    d.llx = llx.value_or(0);
    d.lly = lly.value_or(0);
    d.urx = urx.value_or(*w);
    d.ury = ury.value_or(*h);
    d.complete = true;
    return d;
}

} // namespace

MediaResult MediaFromMediaFile(const PiaFile& file, bool inPixels) {
    MediaResult result;
    const PiaBlock* udm = file.root.block("udm");
    const PiaBlock* media = udm ? udm->block("media") : nullptr;
    const PiaBlock* sizes = media ? media->block("size") : nullptr;
    const PiaBlock* descriptions = media ? media->block("description") : nullptr;
    if (!sizes || !descriptions) {
        result.error = "the media file has no size or description list";
        return result;
    }

    std::unordered_map<std::u16string, Description> byName;
    for (const auto& entry : descriptions->blocks) {
        if (byName.size() >= kMaxMedia)
            break;
        auto name = entry->text("name");
        if (!name)
            continue;
        // emplace keeps the first description of a name and ignores later ones.
        byName.emplace(LowerKey(AnsiToUtf16(*name)), ReadDescription(*entry));
    }

    std::vector<Medium> list;
    for (const auto& entry : sizes->blocks) {
        if (list.size() >= kMaxMedia)
            break;
        auto name = entry->text("name");
        auto descriptionName = entry->text("media_description_name");
        if (!name || name->empty() || !descriptionName)
            continue;
        Medium m;
        m.canonicalName = AnsiToUtf16(*name);
        // Looks only at media already accepted, so an entry dropped for bad geometry does not
        // block a later one of the same name.
        if (FindMedium(list, m.canonicalName))
            continue;
        auto localized = entry->text("localized_name");
        m.localizedName = localized && !localized->empty() ? AnsiToUtf16(*localized) : m.canonicalName;
        m.descriptionName = AnsiToUtf16(*descriptionName);
        auto found = byName.find(LowerKey(m.descriptionName));
        // Without a complete description there is no page size, and the size entry is passed over
        // without an error.
        if (found == byName.end() || !found->second.complete)
            continue;
        const Description& d = found->second;
        m.width = d.width;
        m.height = d.height;
        m.printableLlx = d.llx;
        m.printableLly = d.lly;
        m.printableUrx = d.urx;
        m.printableUry = d.ury;
        m.inPixels = inPixels;
        if (GeometryIsSane(m))
            list.push_back(std::move(m));
    }
    if (list.empty()) {
        result.error = "the media file offers no usable medium";
        return result;
    }
    result.media = std::move(list);
    return result;
}

MediaResult LoadMediaFile(const std::string& utf8Path, bool inPixels) {
    PiaParseResult parsed = ReadPiaFile(utf8Path, "PC3VER1");
    // This error already carries the path, while those of MediaFromMediaFile do not and get it
    // below.
    if (!parsed.file)
        return {std::nullopt, parsed.error};
    MediaResult result = MediaFromMediaFile(*parsed.file, inPixels);
    if (!result.media)
        result.error = utf8Path + ": " + result.error;
    return result;
}

// The page size comes from media_bounds, the printable bounds from the media_description block
// around it. descriptionName stays empty, as there is no list to join.
std::optional<Medium> DefaultMediumOfConfig(const PiaFile& file, bool inPixels) {
    const PiaBlock* media = file.root.block("media");
    const PiaBlock* size = media ? media->block("size") : nullptr;
    const PiaBlock* description = size ? size->block("media_description") : nullptr;
    const PiaBlock* bounds = description ? description->block("media_bounds") : nullptr;
    auto name = size ? size->text("name") : std::nullopt;
    auto w = bounds ? bounds->number("urx") : std::nullopt;
    auto h = bounds ? bounds->number("ury") : std::nullopt;
    // Having h proves that bounds, and so description, is not null; the lines below rely on that.
    if (!name || !w || !h)
        return std::nullopt;
    Medium m;
    m.canonicalName = AnsiToUtf16(*name);
    m.localizedName = m.canonicalName;
    m.width = *w;
    m.height = *h;
    m.printableLlx = description->number("printable_bounds_llx").value_or(0);
    m.printableLly = description->number("printable_bounds_lly").value_or(0);
    m.printableUrx = description->number("printable_bounds_urx").value_or(*w);
    m.printableUry = description->number("printable_bounds_ury").value_or(*h);
    m.inPixels = inPixels;
    if (!GeometryIsSane(m))
        return std::nullopt;
    return m;
}

// The pointer leads into the caller's vector and holds only until that vector changes or goes
// away.
const Medium* FindMedium(const std::vector<Medium>& media, std::u16string_view canonicalName) {
    for (const Medium& m : media)
        if (EqualsNoCase(m.canonicalName, canonicalName))
            return &m;
    return nullptr;
}

} // namespace host::plot
