#pragma once
// Names of frame-type sheets: the naming rule of a library record applied to a sheet's field
// texts and paper, and the output name made from it with the library's sequence settings.

#include "host/base/cstring.h"

class TK_Library;

// The four characters that join the lines of a field text.
inline constexpr const wchar_t* kLine_Joiner = L"[++}";

// The rule with A to F replaced by the six texts and T by the paper name; a doubled letter (AA ...
// FF, TT) stands for the letter itself, and letters inside the inserted texts are never read as
// rule letters. The result is made usable as a file name, line breaks dropped.
CString Apply_Naming_Rule(const CString& rule, const CString (&texts)[6], const CString& paper_name);

// The output name of the sheet at that list index: the sequence prefix, then (with the sequence
// on) the index plus the start number padded with "0" to the sequence digits and the suffix, then
// the file name by rule; made usable as a file name, line breaks dropped.
CString Compose_Sheet_Output_Name(const TK_Library& library, int index, const CString& file_name_by_rule);

// The name as the user and the output files see it: every line joiner becomes the separator.
CString Sheet_Display_Name(const CString& name, const CString& separator);
