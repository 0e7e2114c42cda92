#pragma once
// The scale steps of frame insertion: a step restricts a frame's scale to round values within
// its decade (the power of ten the scale lies in), and the scale label shows the scale as a
// percentage with as many decimals as the decade and the step need.

#include "host/base/cstring.h"

// Scale steps: 0 no scaling, 1 any scale, 2..7 steps of 1, 5, 10, 15, 20, 25 percent, 8 and above
// the custom percent.
inline constexpr int kFrame_Step_None = 0;
inline constexpr int kFrame_Step_Any = 1;
inline constexpr int kFrame_Step_Custom = 8;

// The step as a fraction: 0 for steps 0 and 1, the custom percent / 100 when it lies in 1..100
// (else 0) for step 8 and above.
double Scale_Step_Fraction(int step, int custom_percent);
// The same for the settings in force.
double Scale_Step_Fraction();
// The power of ten a positive scale lies in: from 1 upward the one at or below s (at most 100000),
// below 0.1 the one at or above s; 1 for 0.1 <= s < 10 and for a scale that is not positive.
double Scale_Decade(double s);
// Rounds a decade-normalised value to the step: to the nearest step, or in fit mode up to the next
// step unless it lies within 1 percent of the one below; never past the next whole number. A step
// of 0 and the value 1 leave it as it is.
void Round_To_Step(double& value, double fraction, bool fit_mode);
// Snaps the scale to the step within its decade and returns the decade of the value given.
double Snap_Scale(double& s, double fraction, bool fit_mode);
// The same with the settings in force (fit mode when the insertion mode is 2).
double Snap_Scale(double& s);
// The label of a scale: "100%" for step 0, else s x 100 with the decimals of the decade (one more
// for step 1).
CString Scale_Label_Text(double s, int step);
