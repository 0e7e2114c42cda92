#pragma once
// The batch drivers behind the internal plot commands: every sheet of a handed-over run plotted to
// files, or every range of a batch to paper plotted to the printer, with the run's progress and
// abort, one retry of the failed sheets and the merge of the PDF pages.

class Batch_Run;

// Plots the run's sheets to files. False when the user aborted or the output folder could not be
// made. Sheets that failed are in run.Failed, and their retry is queued.
bool Plot_Batch_To_Files(Batch_Run& run);
// Replots the failed sheets once, closes the window and merges; sheets that fail again are listed
// to the user and stay in run.Failed. True when every sheet is plotted now.
bool Retry_Failed_Sheets(Batch_Run& run);
bool Plot_Batch_To_Device(Batch_Run& run);
