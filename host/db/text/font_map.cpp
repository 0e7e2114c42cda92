/*
 * Turns a font name used by the host into the path and face index of an installed font. Rule text
 * is parsed into exact-name, extension and default families, and ResolveHostFont tries the rule
 * for a name, then the name itself, then the default. Each try goes through MatchFontFile, which
 * remembers fontconfig's answers under a mutex. The rule map and that cache are function-local
 * statics, so both are filled on first use and kept until the process ends.
 */
#include "host/db/text/font_map.h"

#include "host/db/text/host_data.h"
#include "host/db/text/utf.h"
#include "host/os/read_file.h"

#include <fontconfig/fontconfig.h>

#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

namespace host::text {

namespace {

// Holds only a "*" rule, so Lookup finds nothing in it and the family is reached through
// defaultFamily().
constexpr std::string_view kBuiltInMap = "* = Noto Sans CJK SC\n";
constexpr std::size_t kMaxMapBytes = 1 << 20;

// The name without any folder before it.
std::string_view BaseName(std::string_view name) {
    const auto slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// ".ext" of a name, lower-cased; empty when the name has none.
std::string Extension(std::string_view name) {
    // Takes the last dot, so "a.b.SHX" gives ".shx". Strip the folder first, or a dot in a folder
    // name would count.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot));
}

// A font can list several family names, so each is tried until fontconfig has no value at index i.
bool FamilyMatches(FcPattern* font, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (AsciiLower(reinterpret_cast<const char*>(value)) == AsciiLower(family)) {
            return true;
        }
    }
    return false;
}

// FcFontMatch returns the nearest font even when the family is not installed; exactFamily turns
// such a substitute into no match.
std::optional<FontFile> QueryFontconfig(const std::string& family, bool bold, bool italic, bool exactFamily) {
    if (FcInit() == FcFalse) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before FcFontMatch: the first applies the configured
    // rules, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (font == nullptr) {
        return std::nullopt;
    }
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        (!exactFamily || FamilyMatches(font, family))) {
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) {
            index = 0;
        }
        // `file` points into `font`, so the path must be copied before the pattern is destroyed
        // below.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(font);
    return found;
}

} // namespace

bool IsShapeFontName(std::u16string_view fileName) {
    return Extension(BaseName(Utf16ToUtf8(fileName))) == ".shx";
}

FontMap FontMap::Parse(std::string_view text) {
    FontMap map;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') {
            continue;
        }
        // The first '=' splits the line, so a family may itself contain one. When a name is
        // repeated, the later line wins.
        const auto eq = trimmed.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        const std::string name = AsciiLower(Trim(trimmed.substr(0, eq)));
        const std::string family(Trim(trimmed.substr(eq + 1)));
        if (name.empty() || family.empty()) {
            continue;
        }
        if (name == "*") {
            map.default_ = family;
        } else if (name.starts_with("*.") && name.size() > 2) {
            // "*.shx" is stored as ".shx", the form Extension returns. A bare "*." is too short
            // for this branch and becomes an ordinary name.
            map.extensions_[name.substr(1)] = family;
        } else {
            map.names_[name] = family;
        }
    }
    return map;
}

std::optional<FontMap> FontMap::Load(const std::string& utf8Path) {
    std::string text;
    if (!host::os::ReadFileStart(utf8Path, kMaxMapBytes, text)) {
        return std::nullopt;
    }
    // A byte order mark left in place would join the first line and hide its '#' or spoil its
    // name.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return Parse(text);
}

std::string FontMap::Lookup(std::u16string_view hostName) const {
    const std::string name = AsciiLower(BaseName(Trim(Utf16ToUtf8(hostName))));
    if (name.empty()) {
        return {};
    }
    if (auto it = names_.find(name); it != names_.end()) {
        return it->second;
    }
    const std::string ext = Extension(name);
    if (ext.empty()) {
        // "txt" finds the rule for "txt.shx" but not the one for "*.shx", so a plain typeface name
        // is not caught by an extension rule.
        if (auto it = names_.find(name + ".shx"); it != names_.end()) {
            return it->second;
        }
        return {};
    }
    if (auto it = extensions_.find(ext); it != extensions_.end()) {
        return it->second;
    }
    return {};
}

const FontMap& HostFontMap() {
    static const FontMap map = [] {
        if (auto path = FindHostDataFile("fonts.map")) {
            if (auto loaded = FontMap::Load(*path)) {
                return *loaded;
            }
        }
        std::cerr << "Quorlin host: fonts.map not found in the host data folder; all fonts map to the "
                     "built-in default.\n";
        return FontMap::Parse(kBuiltInMap);
    }();
    return map;
}

std::optional<FontFile> MatchFontFile(const std::string& family, bool bold, bool italic, bool exactFamily) {
    using Key = std::tuple<std::string, bool, bool, bool>;
    static std::mutex mutex;
    static std::map<Key, std::optional<FontFile>> cache;
    const std::lock_guard lock(mutex);
    // The folded family lets "Arial" and "ARIAL" share an entry. Failed matches are cached too, so
    // a font installed later is not noticed. The lock also covers the query, so these fontconfig
    // calls run one at a time.
    const Key key{AsciiLower(family), bold, italic, exactFamily};
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto found = QueryFontconfig(family, bold, italic, exactFamily);
    cache.emplace(key, found);
    return found;
}

std::optional<FontFile> ResolveHostFont(std::u16string_view hostName, bool bold, bool italic) {
    const FontMap& map = HostFontMap();
    if (const std::string family = map.Lookup(hostName); !family.empty()) {
        // An exact match is required, so a mapped family that is not installed falls through to
        // the next step.
        if (auto font = MatchFontFile(family, bold, italic, true)) {
            return font;
        }
    }
    std::string typeface(BaseName(Trim(Utf16ToUtf8(hostName))));
    if (!Extension(typeface).empty()) {
        typeface.erase(typeface.rfind('.'));
    }
    // "arial.ttf" is tried as "arial", while a ".shx" name skips this step and goes on to the
    // default.
    if (!typeface.empty() && !IsShapeFontName(hostName)) {
        if (auto font = MatchFontFile(typeface, bold, italic, true)) {
            return font;
        }
    }
    if (!map.defaultFamily().empty()) {
        // Here a substitute is accepted, so the last call is reached only if the map has no
        // default or fontconfig returns no file.
        if (auto font = MatchFontFile(map.defaultFamily(), bold, italic, false)) {
            return font;
        }
    }
    return MatchFontFile("", bold, italic, false);
}

} // namespace host::text
