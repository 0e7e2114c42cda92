#pragma once
// The blocks a file needs beyond the database's own, planned before the tables are written.

namespace host::dxf {

struct WriteContext;

// A dimension's block that is not anonymous gets a name "*D<n>"; a dimension's block placed away from
// the origin (or moved since it was made) is written placed, as a file keeps it; each table gets a
// block "*T<n>" of its graphics.
void PlanBlocks(WriteContext& ctx);

} // namespace host::dxf
