#pragma once

#include <ostream>
#include <string>

class AcDbDatabase;

namespace host::app {
// Writes what the drawing holds, one fact a line: its file and the DXF version read, layouts (tab
// order, block), block definitions (entity count; layout and anonymous blocks marked), layers, text
// styles, entity counts by DXF name for each layout, block attributes by tag, and the named objects
// dictionary two levels deep with the data of its xrecords. Names are quoted; numbers use the C locale.
void DescribeDrawing(AcDbDatabase& db, const std::string& path, std::ostream& out);
} // namespace host::app
