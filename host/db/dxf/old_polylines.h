#pragma once
// POLYLINE records with their VERTEX records and SEQEND: 2D and 3D polylines. Meshes and polyface
// meshes are left to the proxy path.

#include "host/db/dxf/record_reader.h"

#include <vector>

class AcDbEntity;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

// A new 2D or 3D polyline from the POLYLINE record and its vertex records, or null for a mesh.
// `ok` is false on a malformed number.
AcDbEntity* ReadOldPolyline(ReadContext& ctx, const Record& head, const std::vector<Record>& vertices,
                            bool& ok);
// Writes the subclass data, the vertices and SEQEND of a 2D or 3D polyline; false for another entity.
bool WriteOldPolyline(WriteContext& ctx, const AcDbEntity& entity, bool paper);

} // namespace host::dxf
