#pragma once
// Plotting one prepared sheet through the host's command-line plot command "-plot" (plot_command.h):
// the paper units, the offset, the orientation for devices and the output file. A sheet counts as
// plotted only when the nested command did not fail and the output file exists afterwards.

#include "host/base/cstring.h"

bool Plot_One_Sheet(bool paper_space, const CString& path, int signatures, bool portrait,
                    const CString& media, const CString& offset);
// Plots the prepared layout on its device, or to a PLT file when the batch to paper writes files;
// true when the printer's queue took the job, or the file is there.
bool Plot_To_Device(bool paper_space, const CString& path, int signatures, bool portrait);
