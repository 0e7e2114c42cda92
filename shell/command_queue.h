#pragma once
// Commands the plug-in queues for itself on the current document (run after the current command).

#include "host/base/cstring.h"

// Two cancel characters first, so that a running prompt ends, then the command name and a line
// break in a second string. False when there is no current document or the host refused.
bool Queue_Internal_Command(const CString& name);
// The command name, a line break and two cancel characters as one string: how a finished internal
// plot command runs its batch command again.
bool Queue_Command_Again(const CString& name);
// One cancel character: ends the prompt or the plot preview that waits.
bool Queue_Cancel();
// The text as it stands, no cancel characters first.
bool Queue_Command_Text(const CString& text);
