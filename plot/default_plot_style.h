#pragma once
// The rule that picks the plot-style table a plot gets by default: the style remembered in the
// block in force wins; after it the policy (`BPlot_Config::Default_Style_Mode`) orders the layout's
// own style, the style last chosen and the fixed style: 0 layout, last, fixed; 1 last, layout,
// fixed; 2 fixed, layout, last. The first candidate the host lists (compared without regard to
// case) is taken; none gives table 0.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <vector>

class Plot_Settings_Context;

// The index in `styles` of the first candidate listed there (without regard to case), or -1.
int Find_First_Style(const CStringArray& styles, const std::vector<CString>& candidates);
// The three policy candidates after the block's style.
std::vector<CString> Policy_Style_Candidates(const CString& layout_style);
// The style-list index of the table to preselect for the current layout.
int Resolve_Default_Plot_Style(const Plot_Settings_Context& context);
