#include "host/db/dxf/text_codec.h"

#include "host/base/code_page.h"

#include <array>
#include <charconv>
#include <utility>

namespace host::dxf {
namespace {

bool HexValue(std::u16string_view digits, unsigned& value) {
    value = 0;
    for (char16_t c : digits) {
        value <<= 4;
        if (c >= u'0' && c <= u'9')
            value |= static_cast<unsigned>(c - u'0');
        else if (c >= u'A' && c <= u'F')
            value |= static_cast<unsigned>(c - u'A' + 10);
        else if (c >= u'a' && c <= u'f')
            value |= static_cast<unsigned>(c - u'a' + 10);
        else
            return false;
    }
    return true;
}

// The code page of "\M+n" escapes: 1 Japanese, 2 Traditional Chinese, 3 Korean, 5 Simplified Chinese.
int MbcsCodePage(char16_t digit) {
    switch (digit) {
    case u'1':
        return 932;
    case u'2':
        return 950;
    case u'3':
        return 949;
    case u'5':
        return 936;
    default:
        return 0;
    }
}

// "\\U+XXXX" at `i`, its value in `value`.
bool IsUnicodeEscape(std::u16string_view text, std::size_t i, unsigned& value) {
    return text[i] == u'\\' && i + 7 <= text.size() && (text[i + 1] == u'U' || text[i + 1] == u'u') &&
           text[i + 2] == u'+' && HexValue(text.substr(i + 3, 4), value);
}

// "\\M+nXXXX" at `i`, its two bytes in `value`.
bool IsMbcsEscape(std::u16string_view text, std::size_t i, unsigned& value) {
    return text[i] == u'\\' && i + 8 <= text.size() && (text[i + 1] == u'M' || text[i + 1] == u'm') &&
           text[i + 2] == u'+' && MbcsCodePage(text[i + 3]) != 0 && HexValue(text.substr(i + 4, 4), value);
}

void AppendEscape(std::string& out, char16_t unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(unit >> shift) & 0xF];
}

// True when GB18030 bytes hold a four-byte sequence: a character outside GBK, which readers of
// code page 936 do not know.
bool HasFourByteSequence(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9')
            return true;
        i += 2;
    }
    return false;
}

bool EncodesCleanly(int codePage, std::u16string_view text, std::string& bytes) {
    bool usedDefault = false;
    bytes = Utf16ToCodePage(codePage, text, '?', &usedDefault);
    return !usedDefault && !(codePage == 936 && HasFourByteSequence(bytes));
}

} // namespace

int CodePageFromDxfName(std::string_view name) {
    std::string upper;
    for (char c : name)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    if (upper == "UTF8" || upper == "UTF-8")
        return kCodePageUtf8;
    if (upper == "GB2312" || upper == "GBK")
        return 936;
    if (upper == "BIG5")
        return 950;
    if (upper == "KSC5601")
        return 949;
    if (upper == "DOS932")
        return 932;
    if (upper.rfind("ANSI_", 0) != 0)
        return 0;
    int codePage = 0;
    const char* first = upper.data() + 5;
    const char* last = upper.data() + upper.size();
    const auto [end, ec] = std::from_chars(first, last, codePage);
    return ec == std::errc() && end == last ? codePage : 0;
}

TextCodec CodecFor(std::string_view acadVersion, std::string_view dwgCodePage) {
    TextCodec codec;
    const int named = CodePageFromDxfName(dwgCodePage);
    // Versions are "AC10nn" and compare as text; AC1021 (2007) and later store UTF-8. The code page
    // still names the encoding of 8-bit texts inside binary data (proxy graphics).
    if (acadVersion.size() == 6 && acadVersion >= "AC1021") {
        codec.utf8 = true;
        codec.codePage =
            named != 0 && named != kCodePageUtf8 && IsCodePageSupported(named) ? named : GetAnsiCodePage();
        return codec;
    }
    if (named == kCodePageUtf8) {
        codec.utf8 = true;
    } else if (named != 0 && IsCodePageSupported(named)) {
        codec.codePage = named;
    } else {
        codec.codePage = GetAnsiCodePage();
    }
    return codec;
}

std::u16string DecodeEscapes(std::u16string text) {
    // Text without an escape (most multiline texts have backslashes of their own formatting codes)
    // is given back as it came, without a copy; otherwise the runs between escapes are copied whole.
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t i = text.find(u'\\'); i != std::u16string::npos; i = text.find(u'\\', i)) {
        unsigned value = 0;
        const bool unicode = IsUnicodeEscape(text, i, value);
        if (!unicode && !IsMbcsEscape(text, i, value)) {
            ++i;
            continue;
        }
        if (out.empty())
            out.reserve(text.size());
        out.append(text, from, i - from);
        if (unicode) {
            out += static_cast<char16_t>(value);
            i += 7;
        } else {
            const std::array<char, 2> bytes = {static_cast<char>(value >> 8),
                                               static_cast<char>(value & 0xFF)};
            out += CodePageToUtf16(MbcsCodePage(text[i + 3]), std::string_view(bytes.data(), bytes.size()));
            i += 8;
        }
        from = i;
    }
    if (from == 0)
        return text;
    out.append(text, from);
    return out;
}

std::u16string DecodeText(std::string_view raw, const TextCodec& codec) {
    bool ascii = true;
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    std::u16string text;
    if (ascii)
        text.assign(raw.begin(), raw.end());
    else
        text = codec.utf8 ? Utf8ToUtf16(raw) : CodePageToUtf16(codec.codePage, raw);
    return DecodeEscapes(std::move(text));
}

namespace {

std::string EncodePiece(std::u16string_view text, const TextCodec& codec) {
    std::string out;
    bool ascii = true;
    for (char16_t c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.assign(text.begin(), text.end());
        return out;
    }
    if (codec.utf8)
        return Utf16ToUtf8(text);
    if (EncodesCleanly(codec.codePage, text, out))
        return out;
    // Character by character: a surrogate pair travels as two escapes, as AutoCAD writes it.
    out.clear();
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            if (EncodesCleanly(codec.codePage, text.substr(i, 1), bytes))
                out += bytes;
            else
                AppendEscape(out, unit);
        } else {
            AppendEscape(out, unit);
        }
    }
    return out;
}

} // namespace

std::string EncodeText(std::u16string_view text, const TextCodec& codec) {
    return EncodeText(text, 0, text.size(), codec);
}

std::string EncodeText(std::u16string_view text, std::size_t begin, std::size_t end, const TextCodec& codec) {
    // A backslash that would start an escape is itself written as one, so that a typed "\\U+4E00"
    // reads back as text and not as the character it names; whether it would is seen in the whole
    // text, as a reader of its pieces joined sees it. A control character but the tab, which a
    // group's line cannot hold as it is, is written as the escape of its code.
    std::string out;
    std::size_t from = begin;
    for (std::size_t i = begin; i < end; ++i) {
        const char16_t c = text[i];
        const bool control = c < 0x20 && c != u'\t';
        unsigned value = 0;
        if (!control && (c != u'\\' || !(IsUnicodeEscape(text, i, value) || IsMbcsEscape(text, i, value))))
            continue;
        out += EncodePiece(text.substr(from, i - from), codec);
        AppendEscape(out, c);
        from = i + 1;
    }
    out += EncodePiece(text.substr(from, end - from), codec);
    return out;
}

} // namespace host::dxf
