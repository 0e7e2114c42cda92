#pragma once
// Windows face names mapped to installed font families, and the text metrics a font reports.
// Private to host/gui: it includes Qt.
//
// Metrics (cell height, ascent, descent, average character width) follow the named Windows face,
// so layouts measured with them come out as on Windows: 9-point "宋体" is 12 pixels high and 6
// wide on average. Glyphs are drawn with the mapped family at the face's character height and
// stay inside the cell.

#include "host/gui/dc/gdi_objects.h"

#include <QFont>

namespace host::gui::dc {

struct ResolvedFont {
    QFont font;      // the installed family at the character height, weight and style
    int height = 0;  // cell height
    int ascent = 0;  // from the cell top to the baseline
    int descent = 0; // from the baseline to the cell bottom
    int aveCharWidth = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
};

ResolvedFont ResolveFont(const LOGFONT& font);

// The font a device context starts with: 9-point "宋体".
LOGFONT DefaultLogFont();

// Copies a face name into a LOGFONT, truncated to fit with its terminating zero.
void SetFaceName(LOGFONT& font, LPCTSTR faceName);

} // namespace host::gui::dc
