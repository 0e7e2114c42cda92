#pragma once
// Progress shown to a person: whoever cannot look at the windows (the console host, which prints
// the steps on its terminal) hears of every change of a progress control that is shown: the
// caption of its window, its range and its position.

#include "host/base/cstring.h"

#include <functional>

namespace host::gui {

struct ProgressReport {
    CString caption; // the top-level window's caption
    int lower = 0;
    int upper = 0;
    int position = 0;
};

using ProgressListener = std::function<void(const ProgressReport&)>;
// One listener at a time; an empty function stops the reports.
void SetProgressListener(ProgressListener listener);

} // namespace host::gui
