/*
 * Reads PIA files, plain or zlib-compressed, into a tree of named blocks and settings. ReadPiaFile
 * loads the bytes; ParsePiaFile checks the version line and tag, inflates the body when the line
 * says so, and passes the text to ParseBody. The accessors of PiaBlock then search one level of
 * the tree and convert values on demand, so a malformed number shows up at the lookup and not as a
 * parse error. Size, entry count and nesting are limited along the way, and failures come back as
 * text, with no partial tree.
 */
#include "host/plot/devices/pia_file.h"

#include "host/os/read_file.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace host::plot {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Tests the two-byte zlib header: the low four bits of the first byte must be 8, for deflate, and
// both bytes read as a big-endian number must divide by 31. 0x78 0x9C passes: 120 * 256 + 156 =
// 30876 = 31 * 996.
bool LooksLikeZlib(std::string_view bytes, std::size_t offset) {
    if (offset + 2 > bytes.size())
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[offset]);
    const auto b1 = static_cast<unsigned char>(bytes[offset + 1]);
    return (b0 & 0x0F) == 8 && (b0 * 256 + b1) % 31 == 0;
}

// Inflates the body of a compressed file into `out`; false with a message when it is damaged.
bool Inflate(std::string_view bytes, std::size_t offset, std::string& out, std::string& error) {
    // Zeroed so that zlib uses its own allocators; inflateInit reads these fields.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "the compressed body cannot be opened";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
    stream.avail_in = static_cast<uInt>(bytes.size() - offset);
    char buffer[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each chunk, so a small file that expands enormously is stopped at most one
        // 64 KiB buffer past the limit.
        if (out.size() > kMaxPiaFileBytes) {
            inflateEnd(&stream);
            error = "the compressed body is too large";
            return false;
        }
        // The input ran out with room left in the buffer, so the stream is cut short. rc stays
        // Z_OK, which the test after the loop reports as damage.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break;
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        error = "the compressed body is damaged";
        return false;
    }
    // Padding at the end is dropped here because ParsePiaFile refuses a body with a zero byte in
    // it.
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return true;
}

// The text of a compressed file after its version line, or an error.
bool Decompress(std::string_view bytes, std::size_t bodyStart, std::string& out, std::string& error) {
    static constexpr std::string_view kCodec = "pmzlibcodec";
    if (bytes.substr(bodyStart, kCodec.size()) != kCodec) {
        error = "the compressed file has no codec name";
        return false;
    }
    const std::size_t words = bodyStart + kCodec.size();
    // Three 32-bit words normally; some writers use 64-bit words.
    for (std::size_t wordSize : {4u, 8u}) {
        if (LooksLikeZlib(bytes, words + 3 * wordSize))
            return Inflate(bytes, words + 3 * wordSize, out, error);
    }
    error = "the compressed file has no zlib stream where expected";
    return false;
}

// Works line by line with a stack of open blocks: a setting goes into the block on top, "name{"
// pushes a new one and "}" pops it. Blank lines are skipped; a line of no known form ends the
// parse with an error.
bool ParseBody(std::string_view text, PiaBlock& root, std::string& error) {
    // The raw pointers stay valid while the tree grows, because the blocks are held by unique_ptr
    // and do not move when a list is reallocated. The root stays at the bottom.
    std::vector<PiaBlock*> stack{&root};
    std::size_t nodes = 0;
    std::size_t lineNumber = 1;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r'))
            line.remove_suffix(1);
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        if (trimmed.empty())
            continue;
        // Closing braces count as entries too.
        if (++nodes > kMaxPiaNodes) {
            error = "too many entries";
            return false;
        }
        const std::size_t eq = trimmed.find('=');
        // Tested before the braces, so a value such as "a{" or "}" after an equals sign is kept as
        // text and does not open or close a block.
        if (eq != std::string_view::npos) {
            PiaSetting setting;
            setting.name = std::string(TrimBlanks(trimmed.substr(0, eq)));
            std::string_view value = trimmed.substr(eq + 1);
            // Only an opening quote marks text, and a missing closing one is tolerated:
            // name="ZK_A3 gives ZK_A3. Blanks inside the quotes are kept, while an unquoted value
            // is trimmed.
            if (!value.empty() && value.front() == '"') {
                value.remove_prefix(1);
                if (!value.empty() && value.back() == '"')
                    value.remove_suffix(1);
                setting.isText = true;
            } else {
                value = TrimBlanks(value);
            }
            setting.value = std::string(value);
            stack.back()->settings.push_back(std::move(setting));
            continue;
        }
        const std::string_view bare = TrimBlanks(trimmed);
        if (bare == "}") {
            // Only the root is open, so there is nothing to close; popping it would leave later
            // lines without a block to go into.
            if (stack.size() == 1) {
                error = "unbalanced '}' at line " + std::to_string(lineNumber);
                return false;
            }
            stack.pop_back();
            continue;
        }
        // The size test refuses a lone "{", as a block needs a name.
        if (bare.size() > 1 && bare.back() == '{') {
            // The root is on the stack as well, so exactly kMaxPiaDepth levels of blocks can be
            // open beneath it.
            if (static_cast<int>(stack.size()) > kMaxPiaDepth) {
                error = "blocks nested too deeply";
                return false;
            }
            auto block = std::make_unique<PiaBlock>();
            block->name = std::string(TrimBlanks(bare.substr(0, bare.size() - 1)));
            PiaBlock* raw = block.get();
            stack.back()->blocks.push_back(std::move(block));
            stack.push_back(raw);
            continue;
        }
        error = "unreadable line " + std::to_string(lineNumber);
        return false;
    }
    if (stack.size() != 1) {
        error = "a block is not closed";
        return false;
    }
    return true;
}

} // namespace

// Returns the first setting of that name when there are several, and searches this block only, not
// the blocks inside it. The typed accessors below build on it.
const PiaSetting* PiaBlock::setting(std::string_view key) const {
    for (const auto& s : settings)
        if (EqualsNoCase(s.name, key))
            return &s;
    return nullptr;
}

const PiaBlock* PiaBlock::block(std::string_view key) const {
    for (const auto& b : blocks)
        if (EqualsNoCase(b->name, key))
            return b.get();
    return nullptr;
}

// Gives a copy of the value whether or not it was quoted; an empty value is returned as an empty
// string, not as absent.
std::optional<std::string> PiaBlock::text(std::string_view key) const {
    const PiaSetting* s = setting(key);
    if (!s)
        return std::nullopt;
    return s->value;
}

// A missing setting and one that is neither TRUE nor FALSE both come back empty, so a caller
// cannot tell them apart. The number accessors do the same.
std::optional<bool> PiaBlock::boolean(std::string_view key) const {
    const PiaSetting* s = setting(key);
    return s ? ParseBoolean(s->value) : std::nullopt;
}

std::optional<double> PiaBlock::number(std::string_view key) const {
    const PiaSetting* s = setting(key);
    return s ? ParseNumber(s->value) : std::nullopt;
}

std::optional<long long> PiaBlock::integer(std::string_view key) const {
    const PiaSetting* s = setting(key);
    return s ? ParseInteger(s->value) : std::nullopt;
}

std::optional<bool> ParseBoolean(std::string_view text) {
    if (EqualsNoCase(text, "TRUE"))
        return true;
    if (EqualsNoCase(text, "FALSE"))
        return false;
    return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars does not accept a leading plus, so "+12.5" needs this to be read as 12.5.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12 mm" stops after 12 and is refused.
    if (ec != std::errc{} || ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses "12.5", where reading stops at the point, and a value outside the range of long
    // long.
    if (ec != std::errc{} || ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

PiaParseResult ParsePiaFile(std::string_view bytes, std::string_view expectedTag) {
    PiaParseResult result;
    if (bytes.size() > kMaxPiaFileBytes) {
        result.error = "the file is too large";
        return result;
    }
    // A UTF-8 byte order mark would make the version test below fail.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t lineEnd = bytes.find('\n');
    std::string_view firstLine = bytes.substr(0, lineEnd);
    if (firstLine.ends_with('\r'))
        firstLine.remove_suffix(1);
    // Never past the end, even for a file of one line; the substr calls on the body would throw
    // otherwise.
    const std::size_t bodyStart = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;

    static constexpr std::string_view kVersion = "PIAFILEVERSION_2.0,";
    if (!firstLine.starts_with(kVersion)) {
        result.error = "the file does not start with PIAFILEVERSION_2.0";
        return result;
    }
    std::string_view tag = firstLine.substr(kVersion.size());
    bool compressed = false;
    // The part after the tag is optional: "PIAFILEVERSION_2.0,PC3VER1,compress" gives the tag
    // PC3VER1 and a compressed body, and another word there leaves the body plain.
    if (const std::size_t comma = tag.find(','); comma != std::string_view::npos) {
        compressed = EqualsNoCase(TrimBlanks(tag.substr(comma + 1)), "compress");
        tag = tag.substr(0, comma);
    }
    if (!EqualsNoCase(TrimBlanks(tag), expectedTag)) {
        result.error =
            "the file is a " + std::string(TrimBlanks(tag)) + " file, not " + std::string(expectedTag);
        return result;
    }

    PiaFile file;
    file.versionLine = std::string(firstLine);
    file.wasCompressed = compressed;
    // Declared out here because body may become a view into it and must stay valid until ParseBody
    // is done.
    std::string inflated;
    std::string_view body = bytes.substr(bodyStart);
    if (compressed) {
        if (!Decompress(bytes, bodyStart, inflated, result.error))
            return result;
        body = inflated;
    }
    // Applies to the inflated text as well as to a plain file.
    if (body.find('\0') != std::string_view::npos) {
        result.error = "the file holds binary data";
        return result;
    }
    if (!ParseBody(body, file.root, result.error))
        return result;
    result.file = std::move(file);
    return result;
}

PiaParseResult ReadPiaFile(const std::string& utf8Path, std::string_view expectedTag) {
    PiaParseResult result;
    std::string bytes;
    host::os::ReadError why = host::os::ReadError::None;
    if (!host::os::ReadWholeFile(utf8Path, kMaxPiaFileBytes, bytes, &why)) {
        result.error = why == host::os::ReadError::TooLarge ? utf8Path + ": the file is too large"
                                                            : "cannot open " + utf8Path;
        return result;
    }
    result = ParsePiaFile(bytes, expectedTag);
    // ParsePiaFile knows no path, so it is put before its message here; the read errors above
    // already name it.
    if (!result.file)
        result.error = utf8Path + ": " + result.error;
    return result;
}

} // namespace host::plot
