#pragma once
// The user's break: Esc pressed while a command works for long in one call. The key watcher notes
// every Esc press (host/ed/key_watcher.h); a long loop asks acedUsrBrk between its steps and stops
// when it answers 1. Input typed meanwhile (a script's "::key Esc" line, the window's keys) reaches
// the key watcher only while messages are pumped: acedUsrBrk pumps them itself, at most every
// 50 ms, through the pump the host program installs.

#include <functional>

namespace host {

// What takes the input that arrived (the host program's message pump); none by default. It pumps
// only on the thread that installed it, the one whose windows it serves.
void SetUserBreakPump(std::function<void()> pump);

// The next look for Esc pumps whenever the last was: the work that a line of input starts takes
// the input after it at its first look, however soon after another work's pump it begins.
void PumpAtNextBreakLook();

// How many times Esc was pressed so far, after pumping as acedUsrBrk does, without taking a press:
// work that is not a command's own (drawing the view) stops at a press made while it runs and
// leaves it to the command.
unsigned EscPresses();

} // namespace host

// 1 when Esc was pressed since the running command started (or since acedUsrBrk last answered 1),
// else 0.
int acedUsrBrk();
