#pragma once
// ACIS bodies as drawings hold them: SAT text in the groups of a solid, region or surface (files before
// R2013, each character ciphered), SAB binary in the data store of R2013 and later files. A body of SAT
// text is turned into SAB when every record of it is of a type whose fields are known (the faceted
// bodies other programs write: body, lump, shell, face, loop, coedge, edge, vertex, point, plane
// surface, straight curve, transform, ASM header) and it holds nothing else: the same records, fields
// and values, in the binary form R2013 and later readers take (ACIS 21800 with an ASM header).

#include <string>
#include <string_view>
#include <vector>

namespace host::dxf {

// The SAT text of a body's groups 1 (a line) and 3 (the rest of a line longer than a group holds), as
// read, deciphered.
std::string DecipherSat(const std::vector<std::pair<int, std::string_view>>& groups);

// The SAB data of the SAT text; false when the text holds what this conversion does not know, which
// `why` names ("记录“cone-surface”", "版本“400”", "建模历史").
bool SatToSab(std::string_view sat, std::string& sab, std::string& why);

} // namespace host::dxf
