#pragma once
// The data store of R2013 and later files (the ACDSDATA section): schemas, and records that each name
// an object by handle, among them the bodies of solids, regions and surfaces (ACIS data in SAB form),
// which readers of those versions look for there and nowhere else. The records naming a proxy go with
// it and are written under its handle; the other records are kept as read. A
// body that a file before R2013 gives as SAT text in the entity's groups becomes such a record when
// its text converts (sat_to_sab.h); otherwise it stays in the entity's groups, where only readers of
// the older versions find it, and the read and the save say so.

#include "host/db/dxf/record_reader.h"

#include <cstdint>

class AcDbProxyEntity;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

// Reads the section whose "0 SECTION" record `section` is, up to its ENDSEC. The records naming a
// proxy are given to it once every object of the file exists.
bool ReadDataStore(ReadContext& ctx, RecordReader& records, const Record& section);

// For a proxy read from `record` whose body is SAT text in its groups: the body as a record of the
// data store, in SAB form, and the text dropped from its groups, when it converts; otherwise counted
// for the read's note (ReadContext::satBodies).
void KeepSatBody(ReadContext& ctx, const Record& record, AcDbProxyEntity& proxy);

// Notes a proxy written under `handle`: its records are written in the data store; a body left as SAT
// text in its groups is counted for the save's notes.
void NoteProxyBody(WriteContext& ctx, const AcDbProxyEntity& proxy, std::uint64_t handle);

// The section, when there is anything to write: the records kept as read (but those naming an object
// the drawing no longer holds), then the bodies of the proxies written.
void WriteDataStore(WriteContext& ctx);

} // namespace host::dxf
