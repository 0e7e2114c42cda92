#pragma once
// What the two batch-to-file dialogs share from OK to the end of their run: the checks of the
// papers, the merged file's name, and the keys while the batch plots.

#include "host/base/cstring.h"
#include "host/gui/cwnd.h"
#include "ranges/paper.h"
#include "shell/dwg_plot_setting.h"

#include <vector>

class Batch_Progress;
class Batch_Run;

// The merged PDF the dialogs propose: the drawing's name with ".pdf", in the output folder of the
// options.
CString Merge_Target_Proposal(const Dwg_Plot_Setting& options);
// Asks where the merged PDF goes, starting at the proposal; false on Cancel. A name given without
// a folder lands in the proposal's folder; the chosen folder is made when missing.
bool Ask_Merge_Target(const Dwg_Plot_Setting& options, CString& target);

// DWG output, at OK: every sheet of the run written to its own drawing (with the run's progress),
// the sheets that could not be written named to the user, the output folder opened when the
// settings ask and every sheet was written. The caller holds the document's lock.
void Export_Run_To_Dwg(Batch_Run& run);

// Refuses the plot with a message when a sheet's paper is larger than the plot devices take; true
// when refused.
bool Refuse_Too_Large_Papers(const std::vector<const MyPaper*>& papers);
// The preview of a sheet on such a paper is refused the same way; true when refused.
bool Refuse_Too_Large_Preview(const MyPaper* paper);

// While its batch plots, a batch dialog hears only its abort button: Esc asks to stop as the
// button does, Enter and Space act on the abort button alone, other keys are dropped. True when
// the key message was taken.
bool Take_Key_While_Plotting(const CWnd& dialog, const MSG& message, int abort_button, Batch_Progress& run);
