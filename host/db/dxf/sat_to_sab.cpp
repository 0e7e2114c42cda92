#include "host/db/dxf/sat_to_sab.h"

#include "host/db/dxf/numbers.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace host::dxf {
namespace {

// Versions whose records carry identifiers and patterns and whose edges carry parameters, up to the
// version written.
constexpr std::int64_t kFirstVersion = 700;
constexpr std::int32_t kSabVersion = 21800;
constexpr char kSabSignature[] = "ACIS BinaryFile";
constexpr char kSabVersionText[] = "ACIS 218.00 NT";
constexpr char kAsmVersion[] = "208.0.4.7009";
// The header flags and entity count readers of R2013 and later files take.
constexpr std::int32_t kSabFlags = 12;

enum SabTag : unsigned char {
    kInt = 0x04,
    kDouble = 0x06,
    kString = 0x07,
    kTrue = 0x0A,
    kFalse = 0x0B,
    kPointer = 0x0C,
    kTypeName = 0x0D,
    kTypePart = 0x0E,
    kRecordEnd = 0x11,
    kLiteral = 0x12,
    kLocation = 0x13,
    kDirection = 0x14,
};

struct Token {
    std::string_view text;
    bool string = false; // "@<length> <characters>"
};

// The tokens of SAT text: words separated by blanks (a record's "#" standing apart even when it
// follows a word), and strings of a given length.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // False at the end of the text or at a string whose length runs past it.
    bool next(Token& token) {
        while (at_ < text_.size() && IsBlank(text_[at_]))
            ++at_;
        if (at_ >= text_.size())
            return false;
        if (text_[at_] == '@') {
            std::size_t end = at_ + 1;
            while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9')
                ++end;
            std::int64_t length = 0;
            if (end == at_ + 1 || end >= text_.size() || text_[end] != ' ' ||
                !ParseInt(text_.substr(at_ + 1, end - at_ - 1), length) ||
                static_cast<std::uint64_t>(length) > text_.size() - end - 1)
                return false;
            token = {text_.substr(end + 1, static_cast<std::size_t>(length)), true};
            at_ = end + 1 + static_cast<std::size_t>(length);
            return true;
        }
        std::size_t end = at_ + 1;
        if (text_[at_] != '#')
            while (end < text_.size() && !IsBlank(text_[end]) && text_[end] != '#')
                ++end;
        token = {text_.substr(at_, end - at_), false};
        at_ = end;
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    std::string_view text_;
    std::size_t at_ = 0;
};

struct SatRecord {
    std::string_view type;
    std::vector<Token> fields; // after the type, up to its "#"
};

// The binary form, little-endian.
class SabWriter {
public:
    void tag(SabTag tag) { out_ += static_cast<char>(tag); }
    void int32(SabTag tag, std::int32_t value) {
        this->tag(tag);
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i, bits >>= 8)
            out_ += static_cast<char>(bits & 0xFF);
    }
    void raw32(std::int32_t value) {
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i, bits >>= 8)
            out_ += static_cast<char>(bits & 0xFF);
    }
    void real(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i, bits >>= 8)
            out_ += static_cast<char>(bits & 0xFF);
    }
    void number(double value) {
        tag(kDouble);
        real(value);
    }
    // A text of at most 255 bytes after a tag and its length.
    void text(SabTag tag, std::string_view value) {
        this->tag(tag);
        out_ += static_cast<char>(value.size());
        out_ += value;
    }
    void literal(std::string_view value) {
        int32(kLiteral, static_cast<std::int32_t>(value.size()));
        out_ += value;
    }
    // A record's type: "plane-surface" is the part "plane", then the name "surface".
    void type(std::string_view name) {
        for (std::size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-')) {
            text(kTypePart, name.substr(0, dash));
            name.remove_prefix(dash + 1);
        }
        text(kTypeName, name);
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads the fields of one record in the order its type gives them and writes each in binary form.
class RecordConverter {
public:
    RecordConverter(const SatRecord& record, const std::vector<std::int32_t>& newIndex, SabWriter& sab)
        : fields_(record.fields), newIndex_(newIndex), sab_(sab) {}

    bool pointer() {
        const Token* t = word();
        std::int64_t index = 0;
        if (t == nullptr || t->text.size() < 2 || t->text[0] != '$' || !ParseInt(t->text.substr(1), index) ||
            index < -1 || index >= static_cast<std::int64_t>(newIndex_.size()))
            return false;
        sab_.int32(kPointer, index < 0 ? -1 : newIndex_[static_cast<std::size_t>(index)]);
        return true;
    }
    bool pointers(int count) {
        for (int i = 0; i < count; ++i)
            if (!pointer())
                return false;
        return true;
    }
    bool integer() {
        const Token* t = word();
        std::int64_t value = 0;
        if (t == nullptr || !ParseInt(t->text, value) || value < INT32_MIN || value > INT32_MAX)
            return false;
        sab_.int32(kInt, static_cast<std::int32_t>(value));
        return true;
    }
    bool real(double& value) {
        const Token* t = word();
        return t != nullptr && ParseDouble(t->text, value);
    }
    bool number() {
        double value = 0.0;
        if (!real(value))
            return false;
        sab_.number(value);
        return true;
    }
    bool vector(SabTag tag) {
        double xyz[3];
        for (double& v : xyz)
            if (!real(v))
                return false;
        sab_.tag(tag);
        for (double v : xyz)
            sab_.real(v);
        return true;
    }
    // One of two words, written as true or false.
    bool logical(std::string_view yes, std::string_view no, bool* value = nullptr) {
        const Token* t = word();
        if (t == nullptr || (t->text != yes && t->text != no))
            return false;
        sab_.tag(t->text == yes ? kTrue : kFalse);
        if (value != nullptr)
            *value = t->text == yes;
        return true;
    }
    // "I" for an infinite bound, or "F" and the bound.
    bool interval() {
        bool finite = false;
        return logical("F", "I", &finite) && (!finite || number());
    }
    bool string() {
        if (at_ >= fields_.size() || !fields_[at_].string || fields_[at_].text.size() > 255)
            return false;
        sab_.text(kString, fields_[at_++].text);
        return true;
    }
    // An integer binary files hold where text files hold none.
    void binaryOnlyInteger() { sab_.int32(kInt, 0); }
    // A transform: twelve numbers of its matrix, its scale and three words, which binary files hold as
    // one text ending in a blank.
    bool transform() {
        std::string text;
        for (int i = 0; i < 16; ++i) {
            const Token* t = word();
            double value = 0.0;
            if (t == nullptr || (i < 13 && !ParseDouble(t->text, value)))
                return false;
            text.append(t->text).append(" ");
        }
        sab_.literal(text);
        return true;
    }
    bool done() const { return at_ == fields_.size(); }

private:
    const Token* word() { return at_ < fields_.size() && !fields_[at_].string ? &fields_[at_++] : nullptr; }

    const std::vector<Token>& fields_;
    const std::vector<std::int32_t>& newIndex_;
    SabWriter& sab_;
    std::size_t at_ = 0;
};

// The fields of a record of a known type after its attribute pointer and identifier; false for a
// type without a known layout or fields that do not follow it.
bool ConvertFields(std::string_view type, RecordConverter& f) {
    if (type == "asmheader")
        return f.string();
    if (type == "transform")
        return f.transform();
    if (!f.pointer()) // the pattern
        return false;
    if (type == "body" || type == "lump" || type == "loop")
        return f.pointers(3);
    if (type == "shell")
        return f.pointers(5);
    if (type == "face") {
        bool doubleSided = false;
        return f.pointers(5) && f.logical("reversed", "forward") &&
               f.logical("double", "single", &doubleSided) && (!doubleSided || f.logical("in", "out"));
    }
    if (type == "coedge") {
        if (!f.pointers(4) || !f.logical("reversed", "forward") || !f.pointer())
            return false;
        f.binaryOnlyInteger();
        return f.pointer(); // the parameter curve
    }
    if (type == "edge")
        return f.pointer() && f.number() && f.pointer() && f.number() && f.pointers(2) &&
               f.logical("reversed", "forward") && f.string();
    if (type == "vertex") {
        if (!f.pointer())
            return false;
        f.binaryOnlyInteger();
        return f.pointer();
    }
    if (type == "point")
        return f.vector(kLocation);
    if (type == "plane-surface")
        return f.vector(kLocation) && f.vector(kDirection) && f.vector(kDirection) &&
               f.logical("reverse_v", "forward_v") && f.interval() && f.interval() && f.interval() &&
               f.interval();
    if (type == "straight-curve")
        return f.vector(kLocation) && f.vector(kDirection) && f.interval() && f.interval();
    return false;
}

// The records of the text after its header, up to its end marker.
bool ReadRecords(std::string_view text, std::vector<SatRecord>& records, std::string& why) {
    Tokenizer tokens(text);
    Token t;
    while (tokens.next(t)) {
        if (!t.string && (t.text == "End-of-ACIS-data" || t.text == "End-of-ASM-data"))
            return true;
        if (!t.string && t.text == "Begin-of-ACIS-History-data") {
            why = "建模历史";
            return false;
        }
        SatRecord record;
        // A record may lead with its sequence number, "-<n>".
        if (std::int64_t number = 0; !t.string && t.text.starts_with('-') && ParseInt(t.text, number)) {
            if (-number != static_cast<std::int64_t>(records.size()) || !tokens.next(t)) {
                why = "记录编号";
                return false;
            }
        }
        if (t.string || t.text == "#") {
            why = "记录类型";
            return false;
        }
        record.type = t.text;
        while (tokens.next(t) && (t.string || t.text != "#"))
            record.fields.push_back(t);
        if (t.string || t.text != "#") {
            why = "记录“" + std::string(record.type) + "”没有结束";
            return false;
        }
        records.push_back(std::move(record));
    }
    why = "数据没有结束标记";
    return false;
}

std::string_view LineAt(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = std::min(end + 1, text.size());
    return line;
}

} // namespace

std::string DecipherSat(const std::vector<std::pair<int, std::string_view>>& groups) {
    // Each character c but the blank is 159 - c ('@' and '_' trade places); an 'A' is written as "^ ".
    std::string text;
    for (const auto& [code, value] : groups) {
        if (code == 1 && !text.empty())
            text += '\n';
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto c = static_cast<unsigned char>(value[i]);
            if (c == ' ')
                text += ' ';
            else if (c == '@')
                text += '_';
            else if (c == '_')
                text += '@';
            else if (c >= 0x41 && c <= 0x5E)
                text += static_cast<char>(0x9F - c);
            else
                text += static_cast<char>(c ^ 0x5F);
            if (c == '^' && i + 1 < value.size() && value[i + 1] == ' ')
                ++i;
        }
    }
    return text;
}

bool SatToSab(std::string_view sat, std::string& sab, std::string& why) {
    std::size_t at = 0;
    const std::string_view counts = LineAt(sat, at);
    const std::string_view names = LineAt(sat, at);
    const std::string_view units = LineAt(sat, at);
    Tokenizer countTokens(counts);
    Token t;
    std::int64_t version = 0;
    if (!countTokens.next(t) || !ParseInt(t.text, version) || version < kFirstVersion ||
        version > kSabVersion) {
        why = "版本“" + std::string(t.text.substr(0, 20)) + "”";
        return false;
    }
    // The product, the modeller's version and the date the body was saved.
    std::vector<std::string_view> strings;
    Tokenizer nameTokens(names);
    while (nameTokens.next(t) && t.string && t.text.size() <= 255)
        strings.push_back(t.text);
    double tolerances[3] = {};
    Tokenizer unitTokens(units);
    for (double& value : tolerances)
        if (!unitTokens.next(t) || !ParseDouble(t.text, value))
            strings.clear();
    if (strings.size() != 3) {
        why = "文件头";
        return false;
    }
    std::vector<SatRecord> records;
    if (!ReadRecords(sat.substr(at), records, why))
        return false;
    // The ASM header leads (one is made when the text has none), the other records follow in order.
    std::size_t header = records.size();
    for (std::size_t i = 0; i < records.size() && header == records.size(); ++i)
        if (records[i].type == "asmheader")
            header = i;
    const std::int32_t shift = header == records.size() ? 1 : 0;
    std::vector<std::size_t> order;
    if (header != records.size())
        order.push_back(header);
    std::int32_t bodies = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i != header)
            order.push_back(i);
        bodies += records[i].type == "body" ? 1 : 0;
    }
    std::vector<std::int32_t> newIndex(records.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        newIndex[order[k]] = static_cast<std::int32_t>(k) + shift;
    if (bodies == 0) {
        why = "记录（其中没有 body）";
        return false;
    }
    SabWriter out;
    out.bytes() = kSabSignature;
    for (std::int32_t value : {kSabVersion, 0, bodies + 1, kSabFlags})
        out.raw32(value);
    out.text(kString, strings[0]);
    out.text(kString, kSabVersionText);
    out.text(kString, strings[2]);
    for (double value : tolerances)
        out.number(value);
    if (shift == 1) {
        out.type("asmheader");
        out.int32(kPointer, -1);
        out.int32(kInt, -1);
        out.text(kString, kAsmVersion);
        out.tag(kRecordEnd);
    }
    for (std::size_t i : order) {
        const SatRecord& record = records[i];
        if (record.type.size() > 255) {
            why = "记录类型";
            return false;
        }
        out.type(record.type);
        RecordConverter fields(record, newIndex, out);
        if (!fields.pointer() || !fields.integer() || !ConvertFields(record.type, fields) || !fields.done()) {
            why = "记录“" + std::string(record.type.substr(0, 40)) + "”";
            return false;
        }
        out.tag(kRecordEnd);
    }
    out.type("End-of-ASM-data");
    sab = std::move(out.bytes());
    return true;
}

} // namespace host::dxf
