#pragma once
// The batch user interface's choice popup and progress window as the range discovery calls them.
// The batch user interface installs its own link when it loads; until then the default link says
// on the command line that the popup is not available (a cancelled choice) and shows no progress.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

class Range_Ui_Link {
public:
    virtual ~Range_Ui_Link() = default;
    // The borderless choice popup at the cursor, items in one column: the index chosen, or -1 when
    // the user cancelled.
    virtual int Choose_Option(const CString& title, const CStringArray& items, int width, int current) = 0;
    // Text mode 0 counts sheets, 1 shows a percentage, 2 counts files.
    virtual void Open_Progress_Window_Max(const CString& title, int maximum, int text_mode) = 0;
    // Pumps the pending window messages and advances the bar, when a window is open.
    virtual void Step_Progress_Window() = 0;
    virtual void Close_Progress_Window() = 0;
};

// The link in force.
Range_Ui_Link& Range_Ui();
// Installs a link (not owned); null puts the default back.
void Set_Range_Ui(Range_Ui_Link* link);

// The "自动遍历" popup of the traversal: in paper space "模型空间", "所有布局", "模型+布局",
// "当前布局" (the last preselected), in model space "当前模型", "所有布局", "模型+布局". Returns the
// row chosen, or -1 when the user cancelled.
int Choose_Traversal(bool paper);
