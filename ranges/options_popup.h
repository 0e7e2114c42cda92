#pragma once
// The choice popup of the batch user interface (a column of rows opened at the cursor), which the
// range discovery asks for a traversal choice. The user interface installs it; the discovery
// reaches it only through this seam.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <functional>

// Answers the chosen row, or -1 when the popup was cancelled.
using Options_Popup =
    std::function<int(const CString& title, const CStringArray& rows, int current, int width)>;

// Installs the popup (an empty function removes it).
void Set_Options_Popup(Options_Popup popup);
// The row the user chose, or -1 when cancelled; without an installed popup the command line says
// that the choice cannot be shown and the answer is -1.
int Choose_Option(const CString& title, const CStringArray& rows, int current, int width);
