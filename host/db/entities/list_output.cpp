#include "host/db/entities/list_output.h"

#include "host/base/code_page.h"
#include "host/db/entity.h"

#include <charconv>
#include <iostream>

namespace host::ent {

std::string FormatNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("?");
}

void ListHeader(const AcDbEntity& entity, std::string_view kind) {
    std::cout << kind << "  Layer: \"" << entity.layer().ToUtf8() << "\"\n";
}

void ListPoint(std::string_view label, const AcGePoint3d& point) {
    std::cout << "  " << label << " X=" << FormatNumber(point.x) << "  Y=" << FormatNumber(point.y)
              << "  Z=" << FormatNumber(point.z) << "\n";
}

void ListValue(std::string_view label, double value) {
    std::cout << "  " << label << " " << FormatNumber(value) << "\n";
}

void ListText(std::string_view label, std::u16string_view text) {
    std::cout << "  " << label << " \"" << Utf16ToUtf8(text) << "\"\n";
}

} // namespace host::ent
