#pragma once
// The one-value-per-line conventions of the plug-in's own text files and drawing records: texts in
// the system ANSI code page with a blank written as "*?*" and the empty text as "<><", numbers in
// the C locale's default stream format (reals with six significant digits), and a leading format
// version yyyymmdd that gates the fields added later.
//
// Readers extract whitespace-separated tokens of at most Max_Token_Bytes. Once a value cannot be read
// (end of the data, a longer token, or a token that is not a number of the wanted kind) the stream
// stays failed and every later read leaves its field as it was.

#include "host/base/cstring.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

// The format version written by this build.
inline constexpr int g_Format_Version = 20260512;

// The longest token read: 128 KiB, more than the longest text an edit control takes (32,767
// characters of at most 4 bytes each in the ANSI code page).
inline constexpr std::size_t Max_Token_Bytes = 128 * 1024;

// Reads one whitespace-separated token. False at the end of the data and on a failed stream; a
// token longer than Max_Token_Bytes is damage: the stream fails with failbit and badbit.
bool Read_Token_Bytes(std::istream& in, std::string& token);

// Reads one token; a non-empty token is decoded from the ANSI code page into `text`. Nothing read
// leaves `text` unchanged. True when a token was read.
bool Read_Ansi_Token(std::istream& in, CString& text);
// Writes the text in the ANSI code page, without a line break.
void Write_Ansi_Chars(std::ostream& out, const wchar_t* text);
void Write_Ansi_String(std::ostream& out, const CString& text);

// A copy with every blank as "*?*"; the empty text becomes "<><".
CString Escape_Token(const CString& text);
// Every "*?*" becomes a blank; then "<><" alone becomes the empty text.
void Unescape_Token(CString& text);

// The text with tabs, line breaks and the other white-space controls turned into blanks, so that it
// stays one token once escaped.
CString Blank_Controls(const CString& text);

// One value and "\n".
void Write_Int_Value(std::ostream& out, int value);
void Write_Real_Value(std::ostream& out, double value);
// The text with its controls blanked and escaped, then "\n".
void Write_Text_Value(std::ostream& out, const CString& text);
// The text as it is, then "\n" (for files whose texts are not escaped).
void Write_Plain_Text_Value(std::ostream& out, const CString& text);

// Reads one token as a 32-bit integer or a finite real. A token of another kind fails the stream;
// the value changes only on success.
bool Read_Int_Value(std::istream& in, int& value);
bool Read_Real_Value(std::istream& in, double& value);
// Reads a token and unescapes it; nothing read leaves `text` unchanged.
bool Read_Text_Value(std::istream& in, CString& text);

// Text-mode line ends: every "\n" becomes "\r\n", as a text-mode file stores it.
std::string With_Crlf(const std::string& text);

// The fields of a versioned block read from a stream, for a visitor that walks them in their stored
// order with the format version that added each: a field is taken only when the stored version
// reaches its date.
struct Versioned_Stream_Reader {
    std::istream& in;
    int version;

    void Int(int date, int& field) {
        if (version >= date)
            Read_Int_Value(in, field);
    }
    void Real(int date, double& field) {
        if (version >= date)
            Read_Real_Value(in, field);
    }
    void Text(int date, CString& field) {
        if (version >= date)
            Read_Text_Value(in, field);
    }
};

// Every field of such a block written to a stream, whatever its date.
struct Versioned_Stream_Writer {
    std::ostream& out;

    void Int(int, int field) { Write_Int_Value(out, field); }
    void Real(int, double field) { Write_Real_Value(out, field); }
    void Text(int, const CString& field) { Write_Text_Value(out, field); }
};
