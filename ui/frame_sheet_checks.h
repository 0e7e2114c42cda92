#pragma once
// The checks of the frame-type sheet list: duplicate drawing numbers and file names, and titles
// that are blank or repeated. Each returns, per row, whether that row's cell is marked red.

#include "host/base/cstring.h"
#include "host/base/obarray.h"

#include <vector>

class Plot_Drawing2;

using Sheet_Array = CTypedPtrArray<CObArray, Plot_Drawing2*>;

// Rows whose text equals, without regard to case, another row's text (empty texts count as equal).
std::vector<bool> Duplicate_Rows(const std::vector<CString>& texts);

// The title of a sheet in lines: the text trimmed, then cut at every line joiner "[++}", each piece
// after a joiner trimmed again. An empty title has no lines.
std::vector<CString> Split_Title_Lines(const CString& title);
// True when the two titles share at least one identical line.
bool Title_Lines_Overlap(const std::vector<CString>& a, const std::vector<CString>& b);

enum class Title_Remark { None, Blank, Repeated };
// Per sheet: "图名空白" for a sheet that takes part in the title check without a title, "图名重复"
// for sheets that share a title line with another taking part; none for the rest.
std::vector<Title_Remark> Title_Remarks(const Sheet_Array& sheets);
CString Title_Remark_Text(Title_Remark remark);
