#pragma once
// The plot-style combo every output dialog shares and the rule that picks the style table a
// drawing gets by default. Entry 0 is " --默认设置--"; entry i + 1 is style table i of the host's
// list with one leading blank.
//
// The rule that picks the table is plot/default_plot_style.h.

#include "host/gui/controls.h"
#include "plot/default_plot_style.h"

// Refills the combo from the current layout's style list; index = the style-list index to preselect
// (the caller selects index + 1). An empty list is reported to the user and gives index 0.
void Fill_Plot_Style_Combo(CComboBox& combo, int& index);
// Runs the default-style dialog; on OK the index becomes the table the new policy picks (else the
// current index), on Cancel the current index.
void Choose_Default_Plot_Style(int& index, int current_index);
