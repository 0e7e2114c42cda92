/*
 * Turns the text of a line type file into a list of definitions, one line at a time. A header line
 * opens a pending definition, and the next line that is neither blank, comment nor header must be
 * its pattern. SplitFields cuts that line, ParseNumber reads its lengths, and a good result moves
 * the pending definition into the list. Damage costs the one definition it occurs in, and reading
 * goes on at the next header.
 */
#include "host/db/text/linetype_file.h"

#include "host/db/text/host_data.h"
#include "host/db/text/utf.h"
#include "host/os/read_file.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <sstream>
#include <unordered_set>

namespace host::text {

namespace {

constexpr std::size_t kMaxFileBytes = 4 << 20;
constexpr std::size_t kMaxDashes = 64;
constexpr std::size_t kMaxDefinitions = 10000;

// Splits a pattern line at commas outside brackets; a bracketed part comes back whole.
std::vector<std::string_view> SplitFields(std::string_view line, bool& balanced) {
    std::vector<std::string_view> fields;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '[') {
            ++depth;
        } else if (line[i] == ']') {
            --depth;
        } else if (line[i] == ',' && depth == 0) {
            fields.push_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
        // A nested or unopened bracket ends the scan with depth at 2 or -1, so `balanced` comes
        // out false and the caller drops the line.
        if (depth < 0 || depth > 1) {
            break;
        }
    }
    balanced = depth == 0;
    fields.push_back(Trim(line.substr(start)));
    return fields;
}

std::optional<double> ParseNumber(std::string_view field) {
    double value = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    // The number must fill the whole field: "0.5x" stops before `last` and is refused, as are an
    // empty field and "inf".
    if (ec != std::errc() || end != last || first == last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The dashes of a pattern line, or nothing when the line is damaged.
std::optional<std::vector<double>> ParsePattern(std::string_view line) {
    bool balanced = true;
    const auto fields = SplitFields(line, balanced);
    if (!balanced || fields.size() < 2 || AsciiLower(fields.front()) != "a") {
        return std::nullopt;
    }
    std::vector<double> dashes;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // A bracketed part takes no place among the dashes: A,0.5,-0.2,["GAS",STANDARD],-0.25
        // gives 0.5, -0.2, -0.25.
        if (fields[i].starts_with('[')) {
            continue;
        }
        const auto value = ParseNumber(fields[i]);
        if (!value || dashes.size() == kMaxDashes) {
            return std::nullopt;
        }
        dashes.push_back(*value);
    }
    if (dashes.empty()) {
        return std::nullopt;
    }
    return dashes;
}

bool IsComment(std::string_view line) {
    return line.empty() || line.starts_with(";;");
}

} // namespace

double LinetypeDef::patternLength() const {
    // Gaps are stored negative, so magnitudes are added: 0.5, -0.25, 0, -0.25 gives 1.0.
    return std::accumulate(dashes.begin(), dashes.end(), 0.0,
                           [](double sum, double d) { return sum + std::fabs(d); });
}

std::vector<LinetypeDef> ParseLinetypes(std::string_view text) {
    // A UTF-8 byte order mark would hide the '*' of a header on the first line.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<LinetypeDef> defs;
    std::unordered_set<std::string> seen;
    std::optional<LinetypeDef> pending;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw) && defs.size() < kMaxDefinitions) {
        // A view into `raw`, which the next getline overwrites; the pending definition therefore
        // copies its name and description.
        const std::string_view line = Trim(raw);
        if (IsComment(line)) {
            continue;
        }
        if (line.front() == '*') {
            const auto comma = line.find(',');
            const std::string_view name =
                Trim(line.substr(1, comma == std::string_view::npos ? line.npos : comma - 1));
            // A header directly after another drops the earlier one, which had no pattern line.
            pending.reset();
            if (!name.empty()) {
                pending =
                    LinetypeDef{std::string(name),
                                comma == std::string_view::npos ? std::string()
                                                                : std::string(Trim(line.substr(comma + 1))),
                                {}};
            }
            continue;
        }
        if (!pending) {
            continue;
        }
        if (auto dashes = ParsePattern(line)) {
            pending->dashes = std::move(*dashes);
            // The name is recorded only once its pattern has parsed, so a damaged definition does
            // not block a later good one. Names differing only in ASCII case count as the same.
            if (seen.insert(AsciiLower(pending->name)).second) {
                defs.push_back(std::move(*pending));
            }
        }
        // One pattern line belongs to a header; further ones are skipped until the next '*'.
        pending.reset();
    }
    return defs;
}

std::optional<std::vector<LinetypeDef>> ReadLinetypeFile(const std::string& utf8Path) {
    std::string text;
    if (!host::os::ReadFileStart(utf8Path, kMaxFileBytes, text)) {
        return std::nullopt;
    }
    return ParseLinetypes(text);
}

std::optional<std::string> FindLinetypeFile(std::string_view fileName) {
    return FindHostDataFile(fileName);
}

} // namespace host::text
