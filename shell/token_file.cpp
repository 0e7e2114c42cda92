/*
 * Writes and reads values as whitespace-separated tokens in a byte stream. The typed readers all
 * draw their bytes from one tokenizer, and numbers are then parsed without regard to locale. A bad
 * token sets the stream's fail state, which makes the later reads return at once, so a caller can
 * read a run of fields and check the stream at the end. Texts pass through blanking and escaping
 * on the way out and through unescaping on the way in.
 */
#include "shell/token_file.h"

#include "host/base/code_page.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace {

// White space as the C locale's stream extraction knows it.
bool Is_Blank(int ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

} // namespace

bool Read_Token_Bytes(std::istream& in, std::string& token) {
    token.clear();
    if (!in)
        return false;
    // The bytes come straight from the buffer, not through the stream's own extraction, so the end
    // and fail bits have to be set by hand below.
    std::streambuf* buffer = in.rdbuf();
    int ch = buffer->sgetc();
    while (ch != std::char_traits<char>::eof() && Is_Blank(ch))
        ch = buffer->snextc();
    while (ch != std::char_traits<char>::eof() && !Is_Blank(ch)) {
        // Tested before appending: a token of exactly Max_Token_Bytes is accepted and one more
        // byte fails it.
        if (token.size() == Max_Token_Bytes) {
            token.clear();
            in.setstate(std::ios::failbit | std::ios::badbit);
            return false;
        }
        token += static_cast<char>(ch);
        ch = buffer->snextc();
    }
    // The end of the data alone is no failure: a last token without a line break still counts, and
    // only the next read, finding nothing, sets failbit.
    if (ch == std::char_traits<char>::eof())
        in.setstate(std::ios::eofbit);
    if (token.empty()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

bool Read_Ansi_Token(std::istream& in, CString& text) {
    std::string token;
    if (!Read_Token_Bytes(in, token))
        return false;
    if (!token.empty())
        text = CString(AnsiToUtf16(token));
    return true;
}

void Write_Ansi_Chars(std::ostream& out, const wchar_t* text) {
    Write_Ansi_String(out, CString(text));
}

void Write_Ansi_String(std::ostream& out, const CString& text) {
    out << Utf16ToAnsi(text.View());
}

CString Escape_Token(const CString& text) {
    CString escaped = text;
    escaped.Replace(L" ", L"*?*");
    if (escaped.IsEmpty())
        escaped = L"<><";
    return escaped;
}

void Unescape_Token(CString& text) {
    text.Replace(L"*?*", L" ");
    if (text == CString(L"<><"))
        text.Empty();
}

CString Blank_Controls(const CString& text) {
    CString blanked = text;
    for (const wchar_t ch : {L'\t', L'\n', L'\v', L'\f', L'\r'})
        blanked.Replace(ch, L' ');
    return blanked;
}

void Write_Int_Value(std::ostream& out, int value) {
    out << value << '\n';
}

void Write_Real_Value(std::ostream& out, double value) {
    // A fresh stream keeps the precision, flags and locale of `out` from shaping the number:
    // 1234567 is written as 1.23457e+06.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    out << text.str() << '\n';
}

void Write_Text_Value(std::ostream& out, const CString& text) {
    // Controls are blanked before escaping, so a tab ends as "*?*"; the other way round it would
    // leave a bare blank that splits the token.
    Write_Ansi_String(out, Escape_Token(Blank_Controls(text)));
    out << '\n';
}

void Write_Plain_Text_Value(std::ostream& out, const CString& text) {
    Write_Ansi_String(out, text);
    out << '\n';
}

bool Read_Int_Value(std::istream& in, int& value) {
    std::string token;
    if (!Read_Token_Bytes(in, token))
        return false;
    int parsed = 0;
    const char* end = token.data() + token.size();
    // from_chars takes no leading plus, so it is skipped; a lone "+" is left in place and fails.
    const char* first = token.data() + (token.size() > 1 && token[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, end, parsed);
    // The whole token must be used up: "12x" and "3.5" fail here, as does a number beyond the int
    // range.
    if (ec != std::errc() || ptr != end) {
        in.setstate(std::ios::failbit);
        return false;
    }
    value = parsed;
    return true;
}

bool Read_Real_Value(std::istream& in, double& value) {
    std::string token;
    if (!Read_Token_Bytes(in, token))
        return false;
    double parsed = 0.0;
    const char* end = token.data() + token.size();
    const char* first = token.data() + (token.size() > 1 && token[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, end, parsed);
    // from_chars accepts "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    value = parsed;
    return true;
}

bool Read_Text_Value(std::istream& in, CString& text) {
    CString read = text;
    if (!Read_Ansi_Token(in, read))
        return false;
    Unescape_Token(read);
    text = read;
    return true;
}

std::string With_Crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        // Expects bare line feeds: a "\r\n" already in the text would come out as "\r\r\n".
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}
