#pragma once
// The host's command-line plot command "-plot": its answers and its run. The answers accept what
// the plot-settings context set on the layout and give only what a plot chooses itself.

#include "host/base/cstring.h"

#include <vector>

// What one "-plot" answers beyond the settings the layout holds.
struct Plot_Answer_Choices {
    bool Paper_Space = false;
    // "M" for millimetres; empty keeps the layout's units.
    CString Units;
    // "P" or "L"; empty keeps the layout's orientation.
    CString Orientation;
    // "x,y" in millimetres; empty centres the plot.
    CString Offset;
    // The plot goes to a file, named by File, instead of the device's printer.
    bool To_File = false;
    CString File;
    // The device asks whether to plot to a file; one that only writes files asks for the file alone.
    bool Asks_To_File = true;
};

// The answers, the command name first.
std::vector<CString> Plot_Answers(const Plot_Answer_Choices& choices);

// Runs the answers through acedCommandS; true unless the nested command failed or was cancelled.
// The running command judges the nested one (host::JudgeNestedCommands): a failed plot fails the
// work only when the caller, having retried it or counted it, says so.
bool Run_Plot_Command(const std::vector<CString>& answers);
// Whether the last plot Run_Plot_Command ran was stopped by the user (Esc while its page was drawn:
// the nested command was cancelled).
bool Last_Plot_Stopped();
// What the page of the last plot Run_Plot_Command ran left out, as the host's plot said it (one
// line each); empty when the page has everything or the plot failed.
const std::vector<CString>& Last_Plot_Left_Out();
