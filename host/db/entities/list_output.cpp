#include "host/db/entities/list_output.h"

#include "host/base/code_page.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <iostream>

namespace host::ent {

namespace {

std::atomic<ListWriter> gWriter{nullptr};

void WriteLine(const std::string& line) {
    if (const ListWriter writer = gWriter.load())
        writer(line);
    else
        std::cout << line << "\n";
}

} // namespace

void SetListWriter(ListWriter writer) {
    gWriter = writer;
}

std::string FormatNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

void ListHeader(const AcDbEntity& entity, std::string_view kind) {
    WriteLine(std::string(kind) + "  图层: \"" + entity.layer().ToUtf8() + "\"");
    const AcDbDatabase* db = entity.database();
    const auto* owner = AcDbBlockTableRecord::cast(ObjectOf(entity.ownerId()));
    if (db != nullptr && entity.ownerId() == db->modelSpaceId())
        WriteLine("  空间: 模型空间");
    else if (owner != nullptr && owner->isLayout())
        WriteLine("  空间: 图纸空间");
    if (!entity.objectId().isNull()) {
        char handle[24];
        std::snprintf(handle, sizeof handle, "%llx",
                      static_cast<unsigned long long>(entity.objectId().handle().value()));
        WriteLine(std::string("  句柄 = ") + handle);
    }
}

void ListPoint(std::string_view label, const AcGePoint3d& point) {
    WriteLine("  " + std::string(label) + " X=" + FormatNumber(point.x) + "  Y=" + FormatNumber(point.y) +
              "  Z=" + FormatNumber(point.z));
}

void ListValue(std::string_view label, double value) {
    WriteLine("  " + std::string(label) + " " + FormatNumber(value));
}

void ListText(std::string_view label, std::u16string_view text) {
    WriteLine("  " + std::string(label) + " \"" + Utf16ToUtf8(text) + "\"");
}

} // namespace host::ent
