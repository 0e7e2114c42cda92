#pragma once
// One raw DXF group: its code and its value as text. Proxies keep their record as a list of these so
// that they are written back unchanged.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct DxfTag {
    int code = 0;
    std::string value;
    // A real of extended data read that is no finite number ("1e999"), kept as the file gives it: a
    // save writes it as read, where it refuses such a value that code gave.
    bool keptAsRead = false;

    bool operator==(const DxfTag&) const = default;
};

using DxfTagList = std::vector<DxfTag>;

// Groups kept as read, packed into one string ("code\nvalue\n" each, as no value holds a line
// break): a few bytes a group instead of a string apiece, for the groups a drawing keeps of every
// one of many records until it is saved.
class PackedDxfTags {
public:
    // The bytes a group takes.
    static std::size_t size(int code, std::string_view value) {
        char digits[16];
        return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, code).ptr - digits) +
               value.size() + 2;
    }
    void reserve(std::size_t bytes) { mText.reserve(mText.size() + bytes); }
    void append(int code, std::string_view value) {
        char digits[16];
        mText.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
        mText += '\n';
        mText += value;
        mText += '\n';
    }
    // Appends the groups of `other`.
    void append(const PackedDxfTags& other) { mText += other.mText; }
    bool empty() const { return mText.empty(); }
    void clear() { std::string().swap(mText); }
    // Calls each(code, value) for every group in order.
    template <class Each> void forEach(Each each) const {
        const std::string_view text(mText);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t codeEnd = text.find('\n', at);
            const std::size_t valueEnd = text.find('\n', codeEnd + 1);
            int code = 0;
            std::from_chars(text.data() + at, text.data() + codeEnd, code);
            each(code, text.substr(codeEnd + 1, valueEnd - codeEnd - 1));
            at = valueEnd + 1;
        }
    }

private:
    std::string mText;
};

} // namespace host
