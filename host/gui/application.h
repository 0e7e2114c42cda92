#pragma once
// The Qt application the dialogs run in, and the pump of long loops.

namespace host::gui {

// Creates the QApplication when there is none yet: on the offscreen platform when no display is
// set (or QT_QPA_PLATFORM says so), and with LC_NUMERIC put back to "C" so that numbers are
// never formatted or read in the user's locale.
void EnsureApplication();

// Dispatches every pending input and paint event and returns without waiting.
void PumpMessages();

} // namespace host::gui
