// Decodes arbitrary bytes in every supported encoding and checks the round trips that must hold.
// The first byte picks the ANSI code page, the rest is the text.

#include "host/base/code_page.h"
#include "host/base/cstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

bool IsWellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    return true;
}

constexpr int kCodePages[] = {936, 1252, 65001, 950, 932};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int codePage = kCodePages[data[0] % std::size(kCodePages)];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Decoding never yields ill-formed UTF-16; encoding it back and decoding again is stable.
    const std::u16string ansi = CodePageToUtf16(codePage, bytes);
    Require(IsWellFormed(ansi));
    bool usedDefault = false;
    const std::string reencoded = Utf16ToCodePage(codePage, ansi, '?', &usedDefault);
    if (!usedDefault && codePage != 950 && codePage != 932)
        Require(CodePageToUtf16(codePage, reencoded) == ansi);

    // UTF-8 decoding gives well-formed text, and UTF-16 -> UTF-8 -> UTF-16 is the identity on it.
    const std::u16string utf8 = Utf8ToUtf16(bytes);
    Require(IsWellFormed(utf8));
    Require(Utf8ToUtf16(Utf16ToUtf8(utf8)) == utf8);

    // UTF-16 bytes in either order: the units come back exactly; UTF-32 and UTF-8 round trips
    // hold for well-formed text.
    const std::string raw(bytes);
    const std::u16string le = Utf16LeBytesToUtf16(bytes);
    const std::u16string be = Utf16BeBytesToUtf16(bytes);
    if (raw.size() % 2 == 0) {
        Require(Utf16ToUtf16LeBytes(le) == raw);
        Require(Utf16ToUtf16BeBytes(be) == raw);
    }
    for (const std::u16string& units : {le, be}) {
        if (IsWellFormed(units)) {
            Require(Utf32ToUtf16(Utf16ToUtf32(units)) == units);
            Require(Utf8ToUtf16(Utf16ToUtf8(units)) == units);
        }
        Require(IsWellFormed(Utf8ToUtf16(Utf16ToUtf8(units))));
        const std::u32string points = Utf16ToUtf32(units);
        Require(Utf16ToWide(units) == std::wstring(points.begin(), points.end()));
        std::u16string replaced = units;
        ReplaceLoneSurrogates(replaced);
        Require(IsWellFormed(replaced) && Utf16ToWide(replaced) == Utf16ToWide(units));
    }
    Require(DecodeText(bytes).size() <= bytes.size() + 1);

    // CString operations over the decoded text stay within it.
    CString s(ansi);
    CString f;
    f.Format(L"%s|%5.2s|%d", s, s, s.GetLength());
    Require(f.GetLength() >= s.GetLength());
    s.MakeUpper();
    Require(s.GetLength() == static_cast<int>(ansi.size()));
    return 0;
}
