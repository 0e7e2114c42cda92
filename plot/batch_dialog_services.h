#pragma once
// What the plot code needs of the batch user interface besides the dialogs' own hooks
// (plot/batch_dialog_link.h, plot/batch_run.h): the choice popup, the resolution slider's scale and
// the plot style the dialogs accepted last. The dialogs replace the popup when they load; until
// then (and in tests) the default stands in.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

// The choice popup: the items, the columns beyond the first, the width, the note and the item
// highlighted on entry. Returns the chosen index, or -1 when dismissed.
using Options_Popup = int (*)(const CString& title, const CStringArray& items, int extra_columns, int width,
                              const CString& note, int current);
// Replaced by the dialog subsystem when it loads; the default dismisses without a choice.
extern Options_Popup g_Options_Popup;

// Dots per inch of a resolution slider position.
int Slider_To_Dpi(int position);

// The style-list index of the plot style table the output dialogs accepted last; a batch run takes
// it when it is handed over.
extern int g_Plot_Style_Index;
