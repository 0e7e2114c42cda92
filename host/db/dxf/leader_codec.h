#pragma once
// LEADER: its vertices, arrowhead and path flags, dimension style, annotation and directions. A
// leader nothing has changed is written back with its groups as read.

#include "host/db/dxf/record_reader.h"

class AcDbEntity;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

bool ReadLeader(ReadContext& ctx, const Record& record, AcDbEntity& entity);
void WriteLeader(WriteContext& ctx, const AcDbEntity& entity);

} // namespace host::dxf
