#pragma once
// Paper fitting and the plot-scale proposal. A plot scale s means s drawing units per paper
// millimetre. The fitting itself is Plot_Drawing1::Fit_Paper and Plot_Range_Set::Assign_Papers;
// this header holds the proposal for one range and the scale's display text.

#include "host/base/cstring.h"

class Plot_Drawing1;

// The default scale of the options in force multiplied or divided by ten until it lies within a
// factor 5 of the scale at which the range's mean side is 500 mm. With ask set and a proposal
// that differs, the default scale is replaced (the first time in a user profile without asking,
// later after a Yes) and the options are stored in the drawing.
double Propose_Plot_Scale(const Plot_Drawing1& range, bool ask);
// "1:100" for 100, "2:1" for 0.5, empty below 1e-5.
CString Scale_Text(double scale);
