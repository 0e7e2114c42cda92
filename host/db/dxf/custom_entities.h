#pragma once
// Entities of classes registered at run time, carried through DXF as their dwgOutFields sequence
// (see field_filers.h) after a "100 <class name>" marker, with a CLASSES entry; and entities of
// classes nobody registered, kept as proxies with their groups.

#include "host/db/dxf/record_reader.h"
#include "host/db/object_id.h"

#include <string>

class AcDbEntity;

namespace host::dxf {

struct ReadContext;
struct WriteContext;

// A new entity for a record of a type without a codec, or null (skipped) when it can be neither
// built nor kept. Its fields are filed in once every object of the file exists.
AcDbEntity* MakeCustomOrProxy(ReadContext& ctx, const Record& record);

// A proxy keeping the record's groups, named by the CLASSES entry of its DXF name when there is one.
AcDbEntity* MakeProxy(ReadContext& ctx, const Record& record, const std::wstring& dxfName);

using WriteCommonFn = void (*)(WriteContext& ctx, const AcDbEntity& entity, const char* type,
                               AcDbObjectId ownerId, bool paper);
// Writes nothing for an entity whose class files nothing (a temporary entity), nor for one of a
// host class without a DXF writer (counted in WriteContext::unwritable).
void WriteCustomOrProxy(WriteContext& ctx, const AcDbEntity& entity, AcDbObjectId ownerId, bool paper,
                        WriteCommonFn writeCommon);

// The CLASSES section: the classes of the file read, every group as read but the instance count of
// those this save counts (proxies and custom entities), then those of the proxies and custom entities
// written that the file gave none for.
void WriteClasses(WriteContext& ctx);
// Reads up to and including ENDSEC: the class names, applications and flags of DXF names, and each
// record that names a class as read (FileClasses).
bool ReadClasses(ReadContext& ctx, RecordReader& records);

} // namespace host::dxf
