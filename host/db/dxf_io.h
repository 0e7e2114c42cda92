#pragma once

#include "host/base/status.h"

#include <string>

class AcDbDatabase;

// DXF reading and writing, behind AcDbDatabase::readDwgFile and saveAs.
namespace host::dxf {
// Reads the file into the (empty) database.
Acad::ErrorStatus ReadDxf(AcDbDatabase& db, const std::string& utf8Path);
// Writes the database, replacing the file only when the whole write succeeded.
Acad::ErrorStatus WriteDxf(AcDbDatabase& db, const std::string& utf8Path);
} // namespace host::dxf
