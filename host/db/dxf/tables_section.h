#pragma once
// The TABLES section: VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE and BLOCK_RECORD.

namespace host::dxf {

struct ReadContext;
class RecordReader;
struct WriteContext;

// Reads up to and including ENDSEC.
bool ReadTables(ReadContext& ctx, RecordReader& records);
void WriteTables(WriteContext& ctx);

} // namespace host::dxf
