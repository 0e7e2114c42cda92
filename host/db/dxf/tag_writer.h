#pragma once
// Writes ASCII DXF groups (code line, value line) into a text buffer, numbers in the C locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace host::dxf {

class TagWriter {
public:
    // A text value as given; line breaks and other control characters, which would break the
    // group structure, are written in the caret form DXF uses ("^J").
    void string(int code, std::string_view value);
    // Binary data as read, byte for byte; only a line break, which no value read holds, is written in
    // the caret form.
    void binary(int code, std::string_view value);
    void real(int code, double value);  // shortest round-trip form
    void exact(int code, double value); // 17 significant digits
    void integer(int code, std::int64_t value);
    void hex(int code, std::uint64_t value);
    void point(int code, double x, double y, double z); // code, code+10, code+20
    void point2d(int code, double x, double y);

    const std::string& text() const { return text_; }
    std::string& text() { return text_; }

    // A value that no reader takes back (a number that is not finite): the text holds it as
    // given, and the writer's caller must not keep the text. Only the first is kept.
    void unreadable(int code, std::string_view value);
    // The record being written (its type and handle) or the header variable, with the group:
    // "ELLIPSE（句柄 2F）组码 21 的值为 inf".
    std::string describe(int code, std::string_view value) const;
    // From now on, every handle written (a record's 5 or 105 group, or a group naming an object) is
    // noted.
    void noteHandles() { noting_ = true; }
    // The lowest handle above 0 that no group written since noteHandles names.
    std::uint64_t lowestUnnamedHandle() const;

    // Whether a value no reader takes back was written.
    bool failed() const { return !failure_.empty(); }
    // The first one, with the record that holds it ("ELLIPSE（句柄 2F）组码 21 的值为 inf"); empty
    // when there was none.
    const std::string& failure() const { return failure_; }

private:
    void code(int code);
    void number(int code, double value, std::string text);

    void noteHandle(int code, std::string_view value);

    std::string text_;
    std::size_t recordAt_ = 0; // where the last "0" group starts
    std::string failure_;
    bool noting_ = false;
    std::unordered_set<std::uint64_t> named_;
};

} // namespace host::dxf
