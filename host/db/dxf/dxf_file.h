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
// The same for a file in `folder`, from which external references' relative paths are written
// (WriteContext::xrefPath); WriteDxf writes this text.
Acad::ErrorStatus WriteDxfText(AcDbDatabase& db, std::string& text, const std::wstring& folder);

// The message of the last failed read or write on this thread ("第 12 行：..."), and the notes of
// the last successful read or write (records skipped, fields not read, entities without a DXF
// writer left out), empty when there were none.
const std::string& LastDxfError();
const std::string& LastDxfWarnings();
// Replaces the notes of the last read (a reader that adds its own, as readDwgFile adds what loading
// the external references told).
void SetDxfWarnings(std::string warnings);

// While one lives on the thread, a read spends a unit of work a record (kVisitWork) from the innermost
// work budget open on the thread (host/db/work_budget.h), and fails once that budget has ended (its
// bound, or Esc): how the loading of external references counts its work.
class CountedReading {
public:
    CountedReading();
    ~CountedReading();
    CountedReading(const CountedReading&) = delete;
    CountedReading& operator=(const CountedReading&) = delete;
    static bool Active();

private:
    bool mOuter;
};

} // namespace host::dxf
