#pragma once
// Writes ASCII DXF groups (code line, value line) into a text buffer, numbers in the C locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace host::dxf {

class TagWriter {
public:
    // A text value as given; line breaks and other control characters, which would break the
    // group structure, are written in the caret form DXF uses ("^J").
    void string(int code, std::string_view value);
    void real(int code, double value);  // shortest round-trip form
    void exact(int code, double value); // 17 significant digits
    void integer(int code, std::int64_t value);
    void hex(int code, std::uint64_t value);
    void point(int code, double x, double y, double z); // code, code+10, code+20
    void point2d(int code, double x, double y);

    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

private:
    void code(int code);

    std::string text_;
};

} // namespace host::dxf
