#pragma once
// Readers and writers of the OBJECTS section's records that have a class of their own beyond
// dictionaries, xrecords and layouts: the draw-order table and the clip of a block reference.

#include "host/db/dxf/record_reader.h"
#include "host/db/object_id.h"

#include <cstdint>

class AcDbObject;
class AcDbSortentsTable;
class AcDbSpatialFilter;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

// 0 type, the handle, the extension dictionary, the owner and the first subclass marker.
void WriteObjectHead(WriteContext& ctx, const AcDbObject& object, const char* type, const char* marker);

// SORTENTSTABLE: the block (330) and pairs of an entity (331) and its sort handle (5); entities are
// drawn in the order of their sort handles, an entity without one sorting by its own handle.
bool ReadSortentsTable(ReadContext& ctx, const Record& record, AcDbSortentsTable& table);
void WriteSortentsTable(WriteContext& ctx, const AcDbSortentsTable& table);
// Whether the table has a block to write it for.
bool IsWritableSortentsTable(const AcDbSortentsTable& table);

// SPATIAL_FILTER. An inverted clip keeps its boundary as the platform does: the filter's own boundary
// is an outer frame around the block's contents, and the boundary that hides what lies inside it is in
// an xrecord "ACAD_XREC_ROUNDTRIP" of the filter's extension dictionary (section
// "ACAD_INVERTEDCLIP_ROUNDTRIP"). The reader turns that back into an inverted filter.
bool ReadSpatialFilter(ReadContext& ctx, const Record& record, AcDbSpatialFilter& filter);
// Writes the filter; for an inverted one without an extension dictionary of its own, also the
// dictionary and the xrecord that carry the inverted boundary.
void WriteSpatialFilter(WriteContext& ctx, const AcDbSpatialFilter& filter);
// The inverted filter whose own extension dictionary this is, or null: that dictionary gets an entry
// "ACAD_XREC_ROUNDTRIP" for the xrecord written by WriteInvertedClipRecord.
const AcDbSpatialFilter* InvertedFilterOwning(AcDbObjectId dictionaryId);
void WriteInvertedClipRecord(WriteContext& ctx, const AcDbSpatialFilter& filter, std::uint64_t handle,
                             std::uint64_t ownerHandle);
// The name of that entry.
inline constexpr const char* kRoundtripRecordName = "ACAD_XREC_ROUNDTRIP";

} // namespace host::dxf
