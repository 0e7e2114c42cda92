#pragma once
// Where the sections of a DXF text lie, found from their structure alone (nothing in them is read),
// so that the reader can take the sections a file gives out of the usual order in that order.

#include <cstddef>
#include <string_view>
#include <vector>

namespace host::dxf {

// A section: its name and where its "0 SECTION" group starts, with the lines before it.
struct SectionPlace {
    std::string_view name;
    std::size_t offset = 0;
    int linesBefore = 0;
};

// The sections from the one starting at `offset` to the end of the drawing ("0 EOF"), each ended as
// the reader ends it (at its first ENDSEC; in TABLES, outside a table). Those before a malformed
// group or record, which the reader stops at, when there is one.
std::vector<SectionPlace> ScanSections(std::string_view text, std::size_t offset, int linesBefore);

// Where, after `offset`, a section of this name may start: the first line that holds the name alone;
// npos when there is none, and so no such section.
std::size_t NextSectionName(std::string_view text, std::size_t offset, std::string_view name);

} // namespace host::dxf
