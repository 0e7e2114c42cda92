#pragma once
// Host font names (SHX shape fonts, TrueType file names, typefaces) mapped to installed fonts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host::text {

// True when a font file name names an SHX shape font: it ends in ".shx", case not counting.
bool IsShapeFontName(std::u16string_view fileName);

// A map from host font names to font families, read from text with one rule a line:
//   name = family      that name (a folder before the name is ignored; a name without an
//                      extension also finds its ".shx" line)
//   *.ext = family     every other name ending in ".ext"
//   * = family         every other name, and the family for characters the chosen fonts lack
// Lines starting with '#' or ';' and blank lines are skipped; so are lines without '=' or with
// an empty side. Names are compared with ASCII case not counting. UTF-8 text.
class FontMap {
public:
    static FontMap Parse(std::string_view text);
    // Empty optional when the file cannot be read.
    static std::optional<FontMap> Load(const std::string& utf8Path);

    // The family for a name: its own rule, else its extension's rule; empty when neither exists.
    std::string Lookup(std::u16string_view hostName) const;
    // The family of the "*" rule; empty when the map has none.
    const std::string& defaultFamily() const { return default_; }
    std::size_t size() const { return names_.size() + extensions_.size() + (default_.empty() ? 0 : 1); }

private:
    std::unordered_map<std::string, std::string> names_;      // lower-case name -> family
    std::unordered_map<std::string, std::string> extensions_; // lower-case ".ext" -> family
    std::string default_;
};

// The map in the host's data folder (fonts.map), read once. When it is missing the host says so
// on standard error and uses a built-in map that sends every name to Noto Sans CJK SC.
const FontMap& HostFontMap();

struct FontFile {
    std::string path;
    int faceIndex = 0;
    bool operator==(const FontFile&) const = default;
};

// The installed font fontconfig chooses for a family; cached. With exactFamily, a match whose
// family differs from the one asked for counts as no match. Empty when there is none.
std::optional<FontFile> MatchFontFile(const std::string& family, bool bold, bool italic, bool exactFamily);

// The installed font for a host name: the family the host map gives it when that family is
// installed, else the name itself as an installed typeface (the stem for a file name), else the
// map's default family, else any font fontconfig offers. Empty only when fontconfig knows no font.
std::optional<FontFile> ResolveHostFont(std::u16string_view hostName, bool bold, bool italic);

} // namespace host::text
