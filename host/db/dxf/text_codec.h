#pragma once
// Text values of a DXF file: bytes in the drawing's code page (files before AC1021) or UTF-8
// (AC1021 and later), with "\U+XXXX" escapes for characters the code page cannot hold and, in old
// files, "\M+nXXXX" escapes for double-byte characters of another Asian code page.

#include <string>
#include <string_view>

namespace host::dxf {

struct TextCodec {
    int codePage = 936; // texts when utf8 is false; 8-bit texts in binary data always
    bool utf8 = false;
};

// The code page named by a $DWGCODEPAGE value ("ANSI_936" -> 936); 0 when it is not recognised.
int CodePageFromDxfName(std::string_view name);
// The codec of a file with this $ACADVER and $DWGCODEPAGE value (either may be empty).
TextCodec CodecFor(std::string_view acadVersion, std::string_view dwgCodePage);

std::u16string DecodeText(std::string_view raw, const TextCodec& codec);
// Only "\U+XXXX" and "\M+nXXXX" escapes; the rest of the text stays as it is.
std::u16string DecodeEscapes(std::u16string text);
// Characters the code page holds are written in it; the others, and control characters but the tab,
// as "\U+XXXX".
std::string EncodeText(std::u16string_view text, const TextCodec& codec);
// The characters [begin, end) of a text written in pieces (a multiline text's groups 3 and 1),
// which a reader joins before it decodes them.
std::string EncodeText(std::u16string_view text, std::size_t begin, std::size_t end, const TextCodec& codec);

} // namespace host::dxf
