#pragma once
// The background colour swatch of an output dialog (DWF, JPG and PNG output only): filled with the
// block's background colour and, while the mouse is over it, framed with a 5-pixel outline and
// labelled "底 色" in the inverse colour; a click opens the colour dialog.

#include "host/gui/cdialog.h"
#include "shell/dwg_plot_setting.h"

// Paints the swatch into the rectangle (dialog client coordinates) with the dialog's font.
void Paint_Background_Swatch(CDC& dc, CDialog& dialog, const RECT& swatch, const Dwg_Plot_Setting& block,
                             bool hovered);
// The colour dialog owned by the dialog; on OK the block takes the chosen colour and true comes back.
bool Pick_Background_Colour(CDialog& dialog, Dwg_Plot_Setting& block);
