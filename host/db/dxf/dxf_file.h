#pragma once
// Reading and writing whole drawings as ASCII DXF. ReadDxf and WriteDxf (host/db/dxf_io.h) work on
// files; the functions here work on text in memory, and give the message of the last failure.

#include "host/base/status.h"
#include "host/db/dxf_io.h"

#include <string>
#include <string_view>

class AcDbDatabase;

namespace host::dxf {

// Reads DXF text into an empty database (AcDbDatabase(false, true)). On failure the database holds
// what was read before the error and should be discarded; LastDxfError() says what went wrong.
Acad::ErrorStatus ReadDxfFromMemory(AcDbDatabase& db, std::string_view text);
// The database as DXF R2018 text (AC1032, UTF-8).
Acad::ErrorStatus WriteDxfToString(AcDbDatabase& db, std::string& text);

// The message of the last failed read or write on this thread ("第 12 行：..."), and the notes of
// the last successful read or write (records skipped, fields not read, entities without a DXF
// writer left out), empty when there were none.
const std::string& LastDxfError();
const std::string& LastDxfWarnings();

} // namespace host::dxf
