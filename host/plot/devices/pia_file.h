#pragma once
// The text syntax shared by plotter configurations (.pc3), media files (.pmp) and plot style
// tables (.ctb): a version line, then settings `name=value` and blocks opened by `name{` and
// closed by `}`. A value starting with a double quote is text: the rest of the line, one closing
// quote dropped when present. Leading blanks are ignored; LF or CRLF line ends; an optional UTF-8
// byte-order mark. The compressed form (version line ending in ",compress", the codec name, three
// 32-bit or 64-bit little-endian words, then a zlib stream) is inflated first.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::plot {

// Limits that keep a damaged or hostile file from driving unbounded work.
inline constexpr std::size_t kMaxPiaFileBytes = 32u << 20;
inline constexpr std::size_t kMaxPiaNodes = 200000;
inline constexpr int kMaxPiaDepth = 32;

struct PiaSetting {
    std::string name;
    std::string value; // raw bytes in the file's code page, quotes removed
    bool isText = false;
};

struct PiaBlock {
    std::string name;
    std::vector<PiaSetting> settings;
    std::vector<std::unique_ptr<PiaBlock>> blocks;

    // The first setting or block of that name (ASCII case not counting); null when absent.
    const PiaSetting* setting(std::string_view key) const;
    const PiaBlock* block(std::string_view key) const;
    // A setting's value; empty optional when absent.
    std::optional<std::string> text(std::string_view key) const;
    // TRUE/FALSE; empty optional when absent or not a truth value.
    std::optional<bool> boolean(std::string_view key) const;
    // A C-locale number; empty optional when absent or not a number.
    std::optional<double> number(std::string_view key) const;
    std::optional<long long> integer(std::string_view key) const;
};

struct PiaFile {
    std::string versionLine; // "PIAFILEVERSION_2.0,PC3VER1"
    bool wasCompressed = false;
    PiaBlock root; // settings and blocks at the top level
};

struct PiaParseResult {
    std::optional<PiaFile> file;
    std::string error; // set when file is empty
};

// Parses the bytes of a whole file. `expectedTag` is the part after the comma of the version line
// ("PC3VER1", "CTBVER1"); a file with another tag is refused.
PiaParseResult ParsePiaFile(std::string_view bytes, std::string_view expectedTag);

// Reads a file at a UTF-8 path and parses it; a missing, unreadable or oversized file is refused.
PiaParseResult ReadPiaFile(const std::string& utf8Path, std::string_view expectedTag);

// Parses a C-locale number or integer of the whole text.
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);
// TRUE or FALSE in any case; anything else is no value.
std::optional<bool> ParseBoolean(std::string_view text);

} // namespace host::plot
