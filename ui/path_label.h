#pragma once
// The label of a folder or file path that works as a link (control 877 of the batch dialogs and the
// library managers): blue at rest, bold and a brighter blue while the mouse is over it.

#include "host/gui/cwnd.h"
#include "host/gui/dc/gdi_objects.h"

class CDC;

// For the owner's WM_CTLCOLOR of the label: the text colour, and while hovered a bold copy of the
// owner's font (made once in `bold_font`).
void Colour_Path_Label(CWnd& owner, CDC* dc, CFont& bold_font, bool hovered);
