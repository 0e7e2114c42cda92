#pragma once
// Small text operations shared by every subsystem: lookup and de-duplication in string lists,
// blank trimming, the tolerant digit reader, trailing numbers, display forms of scales and sizes,
// the cancel characters sent ahead of queued commands and the file-name sanitiser.
// A blank is the space character only.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <vector>

// Index of the first element equal to the text without regard to case, or -1.
int Find_In_String_Array(const CStringArray& list, const CString& text);
// Of every group of texts equal without regard to case only the last stays, at its own place.
void Remove_Duplicate_Strings(CStringArray& list);
// Per text, whether another text of the list equals it without regard to case (empty texts are
// equal too). Hashed, so a list of thousands of rows is checked in one pass.
std::vector<bool> Duplicate_Rows(const std::vector<CString>& texts);

void Remove_Spaces(CString& text);
void Trim_Right_Spaces(CString& text);
void Trim_Left_Spaces(CString& text);
void Trim_Spaces(CString& text);

// Reads the digits of the text from the right, each character taking one decimal place: a leading
// "-" gives the sign, "0" and any character that is not a digit add nothing ("1x5" gives 105). A
// value outside the int range gives INT_MIN.
int Digits_To_Int(const CString& text);
// The number formed by the digits at the end of the text (rest: the text before them), or -1 when
// the text does not end in a digit (rest: the whole text).
int Split_Trailing_Number(const CString& text, CString& rest);
// Adds one to the trailing number, keeping its width: "A009" becomes "A010", "B99" becomes "B100".
void Increment_Trailing_Number(CString& text);

// Rounds a scale or size for display: to two decimals, then to one or none when the dropped part
// is below one percent of the value (2.996 gives 3, 150.44 gives 150, 0.125 gives 0.13).
void Round_Display_Number(double& value);
// How many decimals (0..6) the value needs, within 1e-8.
int Decimals_Needed(double value);
// The rounded value with no, one or two decimals.
void Format_Number(double value, CString& text);

// One U+0003, the host's cancel input.
CString Cancel_String();
// Two U+0003: sent ahead of a queued internal command so that a running prompt ends first.
CString Double_Cancel_String();
// The literal followed by the text.
CString Concat_Literal_String(const wchar_t* literal, const CString& text);

// Makes a sheet name or title-block text usable as a file name: removes < > \ | * " ? : and the
// control characters, turns "/" into U+2215; line feeds and carriage returns go only when asked.
void Sanitize_File_Name(CString& text, bool remove_line_breaks);
// Cuts the text after its last whole character that fits in `max_bytes` bytes of UTF-8.
void Limit_Utf8_Length(CString& text, int max_bytes);
