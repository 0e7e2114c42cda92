#include "host/db/dxf/section_scan.h"

#include "host/db/dxf/record_reader.h"

#include <algorithm>
#include <functional>
#include <string>

namespace host::dxf {
namespace {

// Reads records up to and including one of type `end`; false when there is none.
bool SkipTo(RecordReader& records, std::string_view end) {
    Record r;
    while (records.next(r))
        if (r.type == end)
            return true;
    return false;
}

// Reads the TABLES section's records up to and including its ENDSEC, each table up to its ENDTAB.
bool SkipTables(RecordReader& records) {
    Record r;
    while (records.next(r)) {
        if (r.type == "ENDSEC")
            return true;
        if (r.type == "TABLE" && !SkipTo(records, "ENDTAB"))
            return false;
    }
    return false;
}

} // namespace

std::vector<SectionPlace> ScanSections(std::string_view text, std::size_t offset, int linesBefore) {
    std::vector<SectionPlace> found;
    TagReader tags(text);
    tags.seek(offset, linesBefore);
    RecordReader records(tags);
    Record r;
    for (;;) {
        const SectionPlace place{{}, tags.offset(), tags.linesBefore()};
        if (!records.next(r) || r.type != "SECTION")
            return found;
        found.push_back(place);
        found.back().name = r.value(2);
        if (!(r.value(2) == "TABLES" ? SkipTables(records) : SkipTo(records, "ENDSEC")))
            return found;
    }
}

std::size_t NextSectionName(std::string_view text, std::size_t offset, std::string_view name) {
    const std::string line = "\n" + std::string(name);
    const std::boyer_moore_horspool_searcher searcher(line.begin(), line.end());
    for (auto from = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));;) {
        const auto at = std::search(from, text.end(), searcher);
        if (at == text.end())
            return std::string_view::npos;
        const auto after = at + static_cast<std::ptrdiff_t>(line.size());
        if (after == text.end() || *after == '\n' || *after == '\r')
            return static_cast<std::size_t>(at - text.begin()) + 1;
        from = at + 1;
    }
}

} // namespace host::dxf
