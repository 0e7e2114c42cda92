#pragma once
// The plug-in's ways of telling the user something: a message box owned by the host's main window
// (also as the last word of a command that failed, as is a command-line line), and the line printed
// by a command whose work is not available on this build yet.

#include "host/base/cstring.h"
#include "host/base/win_types.h"

// Shows a message box and answers the button chosen (0 when the box could not be answered).
int Show_Message(const CString& text, const CString& caption, UINT type);
// Shows the last message of a command that could not do its work (nothing to plot, a printer or a
// paper that cannot be used) and ends the command as failed, so that the host and a script running
// it learn it. A batch's sheets are not told this way: its outcome (plot/batch_outcome.h) decides.
void Show_Failure_Message(const CString& text, const CString& caption, UINT type);
// Prints the last command-line line of a command that could not do its work (nothing found to
// plot) and ends the command as failed, as Show_Failure_Message does.
void Print_Failure_Line(const CString& text);
// Prints one command-line line saying that the named function is not available yet.
void Print_Not_Available(const wchar_t* function_name);
