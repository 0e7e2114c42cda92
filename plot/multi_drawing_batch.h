#pragma once
// The multi-drawing batch as the user handed it over with OK in the multi-file dialog: a snapshot
// of every kept frame of every listed drawing (filtered, ordered and given papers at OK), the
// drawings' copies to read them from, a copy of the options in force and the merge of the PDF
// pages. The driver plots each frame from its drawing's copy, read as a side database, to a file
// named after the drawing, and joins the pages as the merge mode says; it never reads a dialog nor
// the list of drawings.

#include "host/base/cstring.h"
#include "plot/batch_outcome.h"
#include "plot/batch_sheets.h"
#include "plot/left_out_report.h"
#include "plot/multi_drawing.h"
#include "shell/dwg_plot_setting.h"

#include <memory>
#include <vector>

// How the PDF pages of the batch are joined: one PDF per drawing (`<base>.pdf`), one PDF for the
// whole batch (its file asked for at OK), or a file per frame (`<base>.pdf` for a drawing of one
// frame, else `<base>_1.pdf`, `<base>_2.pdf` ...). Other formats always give a file per frame.
enum class Multi_Merge_Mode { Per_Drawing = 0, One_File = 1, None = 2 };

// A frame of a drawing: the sheet to plot, the space it lies in (0 model space, then the layouts in
// tab order) and the number its file takes after the drawing's name ("_3"; empty for a drawing of
// one frame).
struct Drawing_Frame {
    int Space_Index = 0;
    Batch_Sheet Sheet;
    CString Number;
};

// One drawing of the run: the drawing and the copy its frames were counted in, the drawing's own
// folder (the base of the output folder) and name without ".dxf", its plot style and signature
// switch, its frames in plotting order.
struct Drawing_Snapshot {
    CString Path;
    CString Copy_Path;
    CString Folder;
    CString Base_Name;
    int Style_Index = 0;
    int Signatures = 0;
    std::vector<Drawing_Frame> Frames;
};

class Multi_Drawing_Run {
public:
    Dwg_Plot_Setting Options;
    Multi_Merge_Mode Merge = Multi_Merge_Mode::Per_Drawing;
    // The batch's one PDF (Merge One_File).
    CString Merge_Target;
    bool Open_Merged = false;
    std::vector<Drawing_Snapshot> Drawings;
    std::vector<Config_Paper> Papers;

    // Filled while the run plots: the files written, in order, and the frames that could not be
    // plotted ("<drawing> : <n>").
    std::vector<CString> Written;
    std::vector<CString> Failed;
    // The frames plotted without part of their content, named as Failed names them.
    Left_Out_Sheets Left_Out;
    // Every frame set out, and those that reached the user (their file, or the merged file).
    Batch_Outcome Outcome;

    // Whether the PDF pages are joined.
    bool Merges() const;
};

// The run of the listed drawings: each filtered, ordered and given papers from one paper list for
// the batch, then its kept frames copied with their names (the base name for one frame, else
// "<base>_<n>"); the options are copied. The drawings' sequence numbers are set 1, 2 ...
std::unique_ptr<Multi_Drawing_Run> Make_Multi_Drawing_Run(Drawing_List& drawings,
                                                          const Dwg_Plot_Setting& options,
                                                          Multi_Merge_Mode merge,
                                                          const CString& merge_target);

// Plots the run: the plotter configuration for its format and papers, every frame of every
// drawing, the merge, then the layout's device and media put back. Frames that failed and a merge
// that failed are told, and the run's outcome ends with it. A run with no frame at all (every
// drawing dropped from the list) has nothing to plot: told, and the command ends as failed. True
// when every frame was plotted and every merge made.
bool Plot_Multi_Drawing_Run(Multi_Drawing_Run& run);

// The path a file of the run takes in `folder`: `name`, `number` (a frame's "_3", or nothing) and
// the extension, or, when an earlier file of the run took that path (without regard to case), with
// " (2)", " (3)" ... after the number. A long name is cut so that the whole file name fits
// (File_Name_With_Tail); the number, the clash number and the extension stay.
CString Unused_Output_Path(std::vector<CString>& used, const CString& folder, const CString& name,
                           const CString& extension, const CString& number = CString());
