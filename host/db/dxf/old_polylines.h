#pragma once
// POLYLINE records with their VERTEX records and SEQEND: 2D and 3D polylines. Meshes and polyface
// meshes are left to the proxy path.

#include "host/db/dxf/custom_entities.h"
#include "host/db/dxf/record_reader.h"

#include <memory>
#include <span>
#include <vector>

class AcDbEntity;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

// A new 2D or 3D polyline from the POLYLINE record, or null for a mesh; `vertexEntities` gets one
// new vertex per vertex record, to be attached once the polyline is in the database.
// `ok` is false on a malformed number.
AcDbEntity* ReadOldPolyline(ReadContext& ctx, const Record& head, std::span<const Record* const> vertices,
                            std::vector<std::unique_ptr<AcDbEntity>>& vertexEntities, bool& ok);
// Adds the vertices under the handles of their records, owned by `pline` (already in the
// database), and attaches them in order; false when one cannot be added.
bool AttachVertices(ReadContext& ctx, AcDbEntity& pline, std::span<const Record* const> vertices,
                    std::vector<std::unique_ptr<AcDbEntity>>& vertexEntities);
// Writes the subclass data, the vertices (each starting with `writeCommon`) and SEQEND of a 2D or
// 3D polyline; false for another entity.
bool WriteOldPolyline(WriteContext& ctx, const AcDbEntity& entity, bool paper, WriteCommonFn writeCommon);
// The SEQEND after the attributes of a reference or the vertices of a polyline: with its groups as
// read (FileSeqendGroups), else on its owner's layer.
void WriteSeqend(WriteContext& ctx, const AcDbEntity& owner, bool paper);

} // namespace host::dxf
