#pragma once
// The plot-style combo every output dialog shares and the rule that picks the style table a
// drawing gets by default. Entry 0 is " --默认设置--"; entry i + 1 is style table i of the host's
// list with one leading blank.
//
// The rule: the style remembered in the block in force wins; after it the policy
// (`BPlot_Config::Default_Style_Mode`) orders the layout's own style, the style last chosen and the
// fixed style: 0 layout, last, fixed; 1 last, layout, fixed; 2 fixed, layout, last. The first
// candidate the host lists (compared without regard to case) is taken; none gives table 0.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/gui/controls.h"

#include <vector>

class Plot_Settings_Context;

// The index in `styles` of the first candidate listed there (without regard to case), or -1.
int Find_First_Style(const CStringArray& styles, const std::vector<CString>& candidates);
// The three policy candidates after the block's style.
std::vector<CString> Policy_Style_Candidates(const CString& layout_style);
// The style-list index of the table to preselect for the current layout.
int Resolve_Default_Plot_Style(const Plot_Settings_Context& context);
// Refills the combo from the current layout's style list; index = the style-list index to preselect
// (the caller selects index + 1). An empty list is reported to the user and gives index 0.
void Fill_Plot_Style_Combo(CComboBox& combo, int& index);
// Runs the default-style dialog; on OK the index becomes the table the new policy picks (else the
// current index), on Cancel the current index.
void Choose_Default_Plot_Style(int& index, int current_index);
