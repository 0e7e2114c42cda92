#pragma once
// The small window icon every dialog of the plug-in shows (icon 674).

class CWnd;

// Sets icon 674 of the current resources as the dialog's small icon; the icon is loaded once and
// kept for the process.
void Set_Dialog_Icon(CWnd* dialog);
