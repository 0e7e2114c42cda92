#pragma once
// The lines that list() writes for an entity, labelled as the Chinese platform's LIST labels them,
// numbers in the C locale. They go to the command line: the editor installs its writer
// (host::EditorHost); without one they go to standard output.

#include "host/ge/point3d.h"

#include <string>
#include <string_view>

class AcDbEntity;

namespace host::ent {

// Takes each line list() writes (UTF-8, without its line end); null: standard output.
using ListWriter = void (*)(const std::string& line);
void SetListWriter(ListWriter writer);

std::string FormatNumber(double value);
// "<KIND>  图层: "<name>"", then the space ("空间: 模型空间" or "空间: 图纸空间") of an entity of
// model space or a layout, and the handle ("句柄 = 2f") of an entity in a drawing.
void ListHeader(const AcDbEntity& entity, std::string_view kind);
void ListPoint(std::string_view label, const AcGePoint3d& point);
void ListValue(std::string_view label, double value);
void ListText(std::string_view label, std::u16string_view text);

} // namespace host::ent
