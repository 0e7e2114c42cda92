#pragma once
// The lines that list() writes for an entity, labelled as the Chinese platform's LIST labels them,
// numbers in the C locale. They go to the command line: the editor installs its writer
// (host::EditorHost); without one they go to standard output.

#include "host/ge/point3d.h"

#include <concepts>
#include <string>
#include <string_view>

class AcDbEntity;

namespace host::ent {

// Takes each line list() writes (UTF-8, without its line end); null: standard output.
using ListWriter = void (*)(const std::string& line);
void SetListWriter(ListWriter writer);

std::string FormatNumber(double value);
// The entity's kind as LIST names it: every kind of the host by its Chinese name, as the Chinese
// platform names it ("直线", "块参照", "多段线" ...), also when its record was kept as read (a
// DIMENSION the reader keeps whole is "标注"), a proxy "代理实体", and a class the host does not know (a
// module's custom entity) by its DXF name.
std::string ListKind(const AcDbEntity& entity);
// "<KIND>  图层: "<name>"", then the space ("空间: 模型空间" or "空间: 图纸空间") of an entity of
// model space or a layout, and the handle ("句柄 = 2f") of an entity in a drawing: what
// AcDbEntity::list() writes of every entity before what its class lists of its own.
void ListHeader(const AcDbEntity& entity);
void ListPoint(std::string_view label, const AcGePoint3d& point);
void ListValue(std::string_view label, double value);
// A count (vertices, rows, a degree) as an integer.
void ListInteger(std::string_view label, long long value);
template <std::integral Integer> void ListValue(std::string_view label, Integer value) {
    ListInteger(label, static_cast<long long>(value));
}
void ListText(std::string_view label, std::u16string_view text);

} // namespace host::ent
