/*
 * Turns DXF text in memory into tags, pairing a code line with the value line after it. Both
 * next() and peek() go through readTag(), which skips comment groups, then readGroup(), which
 * checks the code and takes two lines from readLine(). The methods share a byte position, a line
 * count and one peeked tag. The first failure is kept and moves the position to the end, so
 * reading stops there.
 */
#include "host/db/dxf/tag_reader.h"

#include "host/db/dxf/group_codes.h"
#include "host/db/dxf/numbers.h"

#include <algorithm>

namespace host::dxf {
namespace {

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kShownChars = 40;
constexpr int kCommentCode = 999;

std::string Shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kShownChars)) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7F) ? '?' : c;
    }
    if (text.size() > kShownChars)
        out += "...";
    return out;
}

} // namespace

bool IsBinaryDxf(std::string_view text) {
    return text.substr(0, kBinarySentinel.size()) == kBinarySentinel;
}

// A leading byte order mark is stepped over, or it would become part of the first code line and
// fail to parse.
TagReader::TagReader(std::string_view text) : text_(text) {
    if (IsBinaryDxf(text_)) {
        fail(1, "这是二进制 DXF 文件，不能读取；请把图形另存为 ASCII（文本）DXF");
        return;
    }
    if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        pos_ = kUtf8Bom.size();
}

void TagReader::fail(int line, std::string message) {
    if (error_.empty())
        error_ = "第 " + std::to_string(line) + " 行：" + message;
    pos_ = text_.size();
}

// The last line may lack a line feed; a final line feed starts no extra empty line.
bool TagReader::readLine(std::string_view& line) {
    if (pos_ >= text_.size())
        return false;
    const std::size_t end = text_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++line_;
    return true;
}

bool TagReader::readTag(Tag& tag) {
    do {
        // Noted on each pass, so the place kept is that of the group returned: after "999\nhi\n",
        // offset 7 with 2 lines before it.
        peekedAt_ = pos_;
        peekedLinesBefore_ = line_;
        if (!readGroup(tag))
            return false;
    } while (tag.code == kCommentCode);
    return true;
}

bool TagReader::readGroup(Tag& tag) {
    if (failed())
        return false;
    std::string_view codeLine;
    if (!readLine(codeLine))
        return false;
    const int codeLineNumber = line_;
    std::int64_t code = 0;
    if (!ParseInt(codeLine, code)) {
        fail(codeLineNumber, "此处应为组码，却是“" + Shown(codeLine) + "”，文件已损坏");
        return false;
    }
    // Checked while still 64 bits wide, before the cast to int.
    if (code < kMinGroupCode || code > kMaxGroupCode) {
        fail(codeLineNumber, "组码 " + std::to_string(code) + " 超出范围，文件已损坏");
        return false;
    }
    std::string_view value;
    if (!readLine(value)) {
        fail(codeLineNumber, "组码 " + std::to_string(code) + " 没有值，文件已被截断");
        return false;
    }
    tag.code = static_cast<int>(code);
    tag.value = value;
    tag.line = codeLineNumber;
    return true;
}

bool TagReader::next(Tag& tag) {
    if (hasPeeked_) {
        hasPeeked_ = false;
        tag = peeked_;
        return true;
    }
    return readTag(tag);
}

bool TagReader::peek(Tag& tag) {
    if (!hasPeeked_) {
        if (!readTag(peeked_))
            return false;
        hasPeeked_ = true;
    }
    tag = peeked_;
    return true;
}

void TagReader::seek(std::size_t offset, int linesBefore) {
    // A failed reader stays at the end, so seeking cannot revive it.
    if (failed())
        return;
    hasPeeked_ = false;
    pos_ = std::min(offset, text_.size());
    line_ = linesBefore;
}

} // namespace host::dxf
