#pragma once
// The BLOCKS and ENTITIES sections: block definitions with their entities, and the entities of
// model space and of the current paper space. Entities keep their file order within their block.

#include <string_view>

class AcDbEntity;

namespace host::dxf {

struct ReadContext;
class RecordReader;
struct WriteContext;

// Each reads up to and including ENDSEC.
bool ReadBlocks(ReadContext& ctx, RecordReader& records);
bool ReadEntities(ReadContext& ctx, RecordReader& records);
void WriteBlocks(WriteContext& ctx);
void WriteEntities(WriteContext& ctx);

} // namespace host::dxf
