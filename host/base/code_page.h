#pragma once
// Text encodings: the system ANSI code page (a host setting, 936 by default), UTF-8, UTF-16 as
// bytes in either order, and UTF-32.
//
// Code page 936 is encoded and decoded as GB18030, which agrees with GBK on every GBK character
// and encodes every other one too. Other code pages: 932, 949, 950, 1250-1258 (through iconv) and
// 65001 (UTF-8). No function here throws; damaged input never stops a conversion:
//   - decoding turns each invalid byte sequence into U+FFFD;
//   - encoding turns each character the code page cannot hold (and each lone surrogate) into the
//     default character and reports that through `usedDefault`.
// All functions may be called from several threads at once.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr int kCodePageUtf8 = 65001;

// The system ANSI code page. Setting an unsupported one is refused (false) and changes nothing.
int GetAnsiCodePage();
bool SetAnsiCodePage(int codePage);
bool IsCodePageSupported(int codePage);

std::string Utf16ToCodePage(int codePage, std::u16string_view text, char defaultChar = '?',
                            bool* usedDefault = nullptr);
std::u16string CodePageToUtf16(int codePage, std::string_view bytes);

std::string Utf16ToAnsi(std::u16string_view text, char defaultChar = '?', bool* usedDefault = nullptr);
std::u16string AnsiToUtf16(std::string_view bytes);

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view bytes);

std::string Utf16ToUtf16LeBytes(std::u16string_view text);
std::string Utf16ToUtf16BeBytes(std::u16string_view text);
// An odd last byte decodes as U+FFFD.
std::u16string Utf16LeBytesToUtf16(std::string_view bytes);
std::u16string Utf16BeBytesToUtf16(std::string_view bytes);

// Code points above U+10FFFF and surrogates in UTF-32 become U+FFFD.
std::u16string Utf32ToUtf16(std::u32string_view text);
std::u32string Utf16ToUtf32(std::u16string_view text);
// Calls visit(code point) for each character of the text in turn, as Utf16ToUtf32 gives them (a
// surrogate without its pair as U+FFFD), without making the string.
template <class Visit> void ForEachCodePoint(std::u16string_view text, Visit visit) {
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (high(c) && i + 1 < text.size() && low(text[i + 1])) {
            visit(static_cast<char32_t>(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                        (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            visit(high(c) || low(c) ? char32_t{0xFFFD} : static_cast<char32_t>(c));
        }
    }
}
// wchar_t is 32 bits here: wide text is UTF-32.
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view text);
// Each surrogate without its pair becomes U+FFFD, in place, as Utf16ToWide reads it.
void ReplaceLoneSurrogates(std::u16string& text);

enum class TextEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

struct ByteOrderMark {
    TextEncoding encoding;
    std::size_t length; // bytes the mark takes, 0 when there is none
};

// The byte-order mark at the start of `bytes`; without one, `fallback` with length 0.
ByteOrderMark DetectByteOrderMark(std::string_view bytes, TextEncoding fallback = TextEncoding::Ansi);
// Decodes a whole text file: by its byte-order mark (dropped), else as `fallback`.
std::u16string DecodeText(std::string_view bytes, TextEncoding fallback = TextEncoding::Ansi);
