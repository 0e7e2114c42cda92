#include "host/db/dxf/tag_writer.h"

#include "host/db/dxf/numbers.h"

namespace host::dxf {

void TagWriter::code(int code) {
    // Codes are right-aligned in three columns, as AutoCAD writes them.
    if (code < 10)
        text_ += "  ";
    else if (code < 100)
        text_ += ' ';
    text_ += FormatInt(code);
    text_ += '\n';
}

void TagWriter::string(int groupCode, std::string_view value) {
    code(groupCode);
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            text_ += '^';
            text_ += static_cast<char>(byte + 0x40);
        } else {
            text_ += c;
        }
    }
    text_ += '\n';
}

void TagWriter::real(int groupCode, double value) {
    code(groupCode);
    text_ += FormatDouble(value);
    text_ += '\n';
}

void TagWriter::exact(int groupCode, double value) {
    code(groupCode);
    text_ += FormatDouble17(value);
    text_ += '\n';
}

void TagWriter::integer(int groupCode, std::int64_t value) {
    code(groupCode);
    text_ += FormatInt(value);
    text_ += '\n';
}

void TagWriter::hex(int groupCode, std::uint64_t value) {
    code(groupCode);
    text_ += FormatHex(value);
    text_ += '\n';
}

void TagWriter::point(int groupCode, double x, double y, double z) {
    real(groupCode, x);
    real(groupCode + 10, y);
    real(groupCode + 20, z);
}

void TagWriter::point2d(int groupCode, double x, double y) {
    real(groupCode, x);
    real(groupCode + 10, y);
}

} // namespace host::dxf
