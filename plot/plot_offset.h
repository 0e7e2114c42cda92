#pragma once
// The offset of a PDF plot on host release 2007, which fits the window to the paper inside the
// margins of the options in force by an offset instead of the plot's own centring.

#include "host/base/cstring.h"

struct Config_Paper;

// The offset text for host release 2007 PDF plots; empty otherwise.
CString Plot_Offset_Text(const Config_Paper* paper, double width, double height);
bool Fit_Scale_And_Offset(const Config_Paper& paper, double width, double height, double& scale, double& x,
                          double& y);
