#pragma once
// Makes a Qt widget the host's main window (the windowed host's window); nullptr goes back to the
// console's hidden one. Qt types only: for the host program.

#include "host/base/win_types.h"

class QKeyEvent;
class QWidget;

namespace host::gui {

void SetMainWindowWidget(QWidget* widget);

// The Win32 virtual key of a key event (VK_RETURN, 'A' ...), 0 for keys without one.
UINT VirtualKeyOf(const QKeyEvent* event);

} // namespace host::gui
