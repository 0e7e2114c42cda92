#pragma once
// The OBJECTS section: dictionaries (the named objects dictionary first), xrecords and layouts;
// and the links made once every object of the file exists.

namespace host::dxf {

struct ReadContext;
class RecordReader;
struct WriteContext;

bool ReadObjects(ReadContext& ctx, RecordReader& records);
// Attaches dictionary entries, extension dictionaries and layout blocks read from the file.
void LinkObjects(ReadContext& ctx);
void WriteObjects(WriteContext& ctx);

} // namespace host::dxf
