#pragma once
// The checks of the frame-type sheet list: titles that are blank or repeated (duplicate drawing
// numbers and file names are found by Duplicate_Rows, shell/string_utils.h).

#include "host/base/cstring.h"
#include "host/base/obarray.h"

#include <vector>

class Plot_Drawing2;

using Sheet_Array = CTypedPtrArray<CObArray, Plot_Drawing2*>;

// The title of a sheet in lines: the text trimmed, then cut at every line joiner "[++}", each piece
// after a joiner trimmed again. An empty title has no lines.
std::vector<CString> Split_Title_Lines(const CString& title);

enum class Title_Remark { None, Blank, Repeated };
// Per sheet: "图名空白" for a sheet that takes part in the title check without a title, "图名重复"
// for sheets that share a title line with another taking part; none for the rest.
std::vector<Title_Remark> Title_Remarks(const Sheet_Array& sheets);
CString Title_Remark_Text(Title_Remark remark);
