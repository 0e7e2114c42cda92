#pragma once
// The single plot: one window of the current space, picked by two corners ("SinglePlot_SelectP")
// or as the extents of picked objects ("SinglePlot_SelectW"), plotted at once to a file of the
// output format in force and opened, or exported to a drawing file. A plot whose file did not come
// is tried once more by "SinglePlot_Plot_Standby".

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/ge/point3d.h"

// A plot waiting for its retry: its path (empty when none waits), signature switch and
// orientation, cleared by the retry; and the medium set for the last single plot.
extern CString g_Single_Plot_Path;
extern CString g_Single_Plot_Media;
extern int g_Single_Plot_Signatures;
extern Adesk::UInt8 g_Single_Plot_Portrait;

// Handlers of "SinglePlot_SelectP", "SinglePlot_SelectW" and "SinglePlot_Plot_Standby"; the first
// two are also called directly by the single-plot command. The retry does nothing when no plot
// waits for it.
void Single_Plot_By_Window();
void Single_Plot_By_Object();
void Single_Plot_Retry();

// Plots the window spanned by two opposite corners (UCS, any order) with the options in force.
void Single_Plot(const AcGePoint3d& a, const AcGePoint3d& b);
// The output path: in the temporary folder under a "BP" name when the user does not choose files
// (never for PLT and EPS), else by the save dialog, proposing the drawing's name cut to fit; false
// when the dialog was cancelled. A file chosen again is left for the plot to replace.
bool Single_Plot_File_Name(CString& path);
