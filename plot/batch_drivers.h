#pragma once
// The batch drivers behind the internal plot commands: every sheet of a handed-over run plotted to
// files, or every range of a batch to paper plotted to the printer, with the run's progress and
// abort, one retry of the failed sheets and the merge of the PDF pages.

#include "host/base/cstring.h"

#include <vector>

class Batch_Run;
class Dwg_Plot_Setting;
class Frame_Stamp_Run;
struct Batch_Sheet;
struct Config_Paper;

// How one sheet is plotted to a file: with the options' output format and the run's papers, the
// plot style and signature switch, in paper space or model space, to the path; the stamps of a
// frame-type run placed once the layout is set.
struct Sheet_Plot {
    const Dwg_Plot_Setting& Options;
    const std::vector<Config_Paper>& Papers;
    int Style_Index = 0;
    int Signatures = 0;
    bool Paper_Space = false;
    CString Path;
    Frame_Stamp_Run* Stamps = nullptr;
};

// Sets the sheet on the current layout (the generated device of the format, the sheet's paper, the
// plot style, its window and scale, no rotation) and plots it to the path. False when the device
// or the medium could not be set, the nested plot command failed or the file is missing
// afterwards; an earlier file of that name is replaced only by a complete new one.
bool Plot_Sheet_To_File(const Batch_Sheet& sheet, const Sheet_Plot& plot);

// Plots the run's sheets to files, setting them out in the run's outcome and noting each that
// reaches the user (for a merged run, all with the merged file). False when the user aborted (how
// many sheets were written is told) or the output folder could not be made. Sheets that failed are
// in run.Failed, and their retry is queued.
bool Plot_Batch_To_Files(Batch_Run& run);
// Replots the failed sheets once, closes the window and merges; sheets that fail again are listed
// to the user and stay in run.Failed. True when every sheet is plotted now.
bool Retry_Failed_Sheets(Batch_Run& run);
// Prints every copy of the run's sheets on its printer, or writes each sheet once to a PLT file
// named after the drawing; every copy is a sheet of the run's outcome. Sheets whose job the printer
// refused, or whose file did not come, are in run.Failed and are named to the user once each. False
// when the user aborted, told as for files.
bool Plot_Batch_To_Device(Batch_Run& run);
