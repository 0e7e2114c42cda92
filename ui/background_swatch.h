#pragma once
// The background-colour swatch of the output dialogs (DWF, JPG and PNG output): filled with the
// options' colour; while hovered, an outline 5 pixels wide and the text "底 色" in the inverse
// colour, centred in a normal-weight copy of the dialog's font 0.7 (height) and 0.35 (width) of
// the swatch's height.

#include "host/gui/dc/gdi_types.h"

class CDC;
class CWnd;
class Dwg_Plot_Setting;

void Paint_Background_Swatch(CDC& dc, CWnd& dialog, const RECT& swatch, const Dwg_Plot_Setting& options,
                             bool hovered);
