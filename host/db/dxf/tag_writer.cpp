/*
 * Appends DXF groups to one growing buffer: the value methods write the code line through code(),
 * then the value and a line feed. A group with code 0 also marks where the current record starts,
 * and describe() reads back from there to name the record in a failure message. A number that is
 * not finite sets the failure but is still written, so callers check failed() at the end. Once
 * noting is on, string() and hex() also collect the handles they write.
 */
#include "host/db/dxf/tag_writer.h"

#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"

#include <algorithm>
#include <cmath>

namespace host::dxf {

// The mark is taken before the padding, so the record's text begins with "  0". describe()
// compares codes in this padded form, so the two must change together.
void TagWriter::code(int code) {
    if (code == 0)
        recordAt_ = text_.size();
    // Codes are right-aligned in three columns, as AutoCAD writes them.
    if (code < 10)
        text_ += "  ";
    else if (code < 100)
        text_ += ' ';
    text_ += FormatInt(code);
    text_ += '\n';
}

void TagWriter::noteHandle(int groupCode, std::string_view value) {
    std::uint64_t handle = 0;
    if (noting_ && (groupCode == 5 || groupCode == 1005 || KindOfCode(groupCode) == ValueKind::Handle) &&
        ParseHex(value, handle))
        named_.insert(handle);
}

// Counts up from 1 to the first gap: with 1, 2 and 4 noted it answers 3, and with none noted 1.
std::uint64_t TagWriter::lowestUnnamedHandle() const {
    std::uint64_t handle = 1;
    while (named_.contains(handle))
        ++handle;
    return handle;
}

void TagWriter::string(int groupCode, std::string_view value) {
    noteHandle(groupCode, value);
    code(groupCode);
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            text_ += '^';
            // Adding 0x40 gives the caret letter: a line feed, 0x0A, becomes "^J".
            text_ += static_cast<char>(byte + 0x40);
        } else {
            text_ += c;
        }
    }
    text_ += '\n';
}

void TagWriter::binary(int groupCode, std::string_view value) {
    code(groupCode);
    for (char c : value) {
        // A carriage return is included because a reader drops one that stands before the line
        // feed.
        if (c == '\n' || c == '\r') {
            text_ += '^';
            text_ += static_cast<char>(c + 0x40);
        } else {
            text_ += c;
        }
    }
    text_ += '\n';
}

void TagWriter::number(int groupCode, double value, std::string text) {
    // Must come before the group is appended, so that describe() sees only the complete groups
    // ahead of it.
    if (!std::isfinite(value))
        unreadable(groupCode, text);
    code(groupCode);
    text_ += text;
    text_ += '\n';
}

void TagWriter::real(int groupCode, double value) {
    number(groupCode, value, FormatDouble(value));
}

void TagWriter::exact(int groupCode, double value) {
    number(groupCode, value, FormatDouble17(value));
}

void TagWriter::unreadable(int groupCode, std::string_view value) {
    if (failure_.empty())
        failure_ = describe(groupCode, value);
}

std::string TagWriter::describe(int groupCode, std::string_view value) const {
    // The record's type and handle (or the header variable), from its groups written so far.
    std::string_view rest = std::string_view(text_).substr(recordAt_);
    const auto line = [&rest] {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view got = rest.substr(0, end);
        // Clamped, since the last line may have no line feed to step over.
        rest.remove_prefix(std::min(rest.size(), end + 1));
        return got;
    };
    std::string_view type, handle, variable;
    while (!rest.empty()) {
        const std::string_view groupCode = line();
        const std::string_view groupValue = line();
        if (groupCode == "  0")
            type = groupValue;
        else if ((groupCode == "  5" || groupCode == "105") && handle.empty())
            handle = groupValue;
        else if (groupCode == "  9")
            variable = groupValue;
    }
    // A header variable wins over the type, which there is only that of the enclosing section; the
    // latest variable read is the one named.
    std::string named(!variable.empty() ? variable : !type.empty() ? type : "记录");
    named += handle.empty() ? " " : "（句柄 " + std::string(handle) + "）";
    return named + "组码 " + FormatInt(groupCode) + " 的值为 " + std::string(value);
}

void TagWriter::integer(int groupCode, std::int64_t value) {
    code(groupCode);
    text_ += FormatInt(value);
    text_ += '\n';
}

void TagWriter::hex(int groupCode, std::uint64_t value) {
    code(groupCode);
    const std::size_t at = text_.size();
    text_ += FormatHex(value);
    // The view covers the digits only and is used before the next append, which could move the
    // buffer.
    noteHandle(groupCode, std::string_view(text_).substr(at));
    text_ += '\n';
}

// Each coordinate goes through real(), so a bad y of point 11 is reported under its own code, 21.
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
