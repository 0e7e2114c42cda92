#pragma once
// The key watcher: sees every window message the host sees and turns a few key presses into
// actions while certain prompts or a batch dialog's plot preview run (see watch_flags.h). It acts
// only on the keys named below and leaves every other key to the prompt, so coordinates and
// keywords can still be typed:
// - S while the outer-frame tool or the single plot waits opens their settings dialog and erases
//   the typed letter;
// - Tab at the single plot's prompt switches its picking mode; while a signature's direction is
//   asked it cycles the direction, while a frame is placed the frame's orientation;
// - Page Up, Left and Up step a batch dialog's preview to the previous sheet, Page Down, Right and
//   Down to the next, and close the preview shown so that the dialog shows that sheet.

#include "host/gui/window_messages.h"

void Key_Watcher(const MSG* message);
// True for a key-down of the S key (key code 0x53) while neither Ctrl nor Alt is held.
bool Is_S_Key(const MSG& message);
// True while the key is held down.
bool Key_Is_Down(int virtual_key);
// Posts one backspace character to the host's document window.
void Post_Backspace();
