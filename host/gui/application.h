#pragma once
// The Qt application the dialogs run in, and the pump of long loops.

class QWidget;

namespace host::gui {

// Creates the QApplication when there is none yet: on the offscreen platform when no display is
// set (or QT_QPA_PLATFORM says so), and with LC_NUMERIC put back to "C" so that numbers are
// never formatted or read in the user's locale. Qt's own texts are Chinese (qtbase_zh_CN.qm).
void EnsureApplication();

// Dispatches every pending input and paint event and returns without waiting.
void PumpMessages();

// Whether windows show on a real display (X11, Wayland), not on the offscreen platform.
bool OnRealDisplay();

// Keeps Qt's own debug, information and warning messages (platform notes) and every note of Qt's
// path library ("QStandardPaths: ...", about the runtime folder) off the standard streams; other
// critical and fatal messages still reach standard error. The console host calls it: its output is
// the command line's.
void QuietQtMessages();

// Raises a top-level window (where the platform stacks windows: not offscreen, where Qt would only
// warn) and gives it the keyboard.
void ActivateWindow(QWidget* window);

} // namespace host::gui
