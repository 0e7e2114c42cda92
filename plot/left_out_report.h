#pragma once
// The sheets a batch plotted without part of their content (what the host's plot could not draw,
// as it said: blocks nested too deep, a picture that cannot be read ...), and the batch's word on
// them at its end.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <vector>

struct Left_Out_Sheets {
    std::vector<CString> Titles; // each sheet once, in the order plotted
    CStringArray Causes;         // each of the plot's lines once

    // Notes the sheet when the plot run last (Run_Plot_Command) left content out.
    void Note_Last_Plot(const CString& title);
    // Notes the sheet with what its output left out, one line each; nothing when `lines` is empty.
    void Note(const CString& title, const std::vector<CString>& lines);
};

// Tells the user which sheets were plotted without part of their content and why
// ("以下图纸已打印，但有部分内容未能画出：…"); nothing when there are none.
void Report_Left_Out_Sheets(const Left_Out_Sheets& sheets, const CString& caption);
