#pragma once
// Blocks that reference each other (A holds a reference to B and B to A, or A to A), found once a
// drawing is read. The drawing keeps them as the file has them; the walks into blocks stop where a
// cycle closes (host/db/block_path.h). The notes tell the user, as an audit would.

#include <string>
#include <vector>

class AcDbDatabase;

namespace host::dxf {

// One note for each reference (or dimension) that closes a cycle among the blocks of `db`, naming
// the blocks of the cycle, in the order of the block table and of the blocks' entities.
std::vector<std::string> BlockCycleNotes(AcDbDatabase& db);

} // namespace host::dxf
