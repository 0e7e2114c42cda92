#pragma once
// The process-wide flags through which the tools, the frame insertion, the signatures, the single
// plot and the batch dialogs' previews tell the key watcher and the input-point monitor what runs
// at the moment, and the plot tells the signature entities. The owners set and clear them; the
// readers only read them, except the values Tab cycles and the preview row the arrow keys move.

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/ge/point2d.h"
#include "host/ge/point_arrays.h"

// Set while the outer-frame tool waits for its picks: S opens its settings dialog.
extern Adesk::UInt8 g_Outer_Frame_Picking;
// Set while the single plot waits for its window or object pick: S opens its settings, Tab
// switches between the two picking modes.
extern Adesk::UInt8 g_Single_Plot_Prompt;
// Set while a signature's direction point is asked: Tab cycles g_Sign_Direction 0, 1, 2.
extern Adesk::UInt8 g_Sign_Direction_Picking;
extern int g_Sign_Direction;
// Set while a frame is placed or fitted: Tab cycles g_Frame_Orientation 0, 1, 2 (0 as drawn,
// 1 turned by +90 degrees, 2 by -90 degrees).
extern Adesk::UInt8 g_Frame_Jig_Active;
extern int g_Frame_Orientation;

// The overlays of the input-point monitor: the text brush's glyph with the start of its source
// text, the scale text of the frame scaling and the miniature of the frame outline.
extern Adesk::UInt8 g_Text_Brush_Show_Source;
extern CString g_Text_Brush_Source_Preview;
extern Adesk::UInt8 g_Show_Scale_Text;
extern CString g_Scale_Text;
extern Adesk::UInt8 g_Show_Outline_Preview;
// The frame outline as segments (points 2i and 2i + 1), in UCS coordinates about the frame's base.
extern AcGePoint2dArray g_Frame_Outline_Segments;
// Toggled at every drawing of the brush glyph; swaps the colours of its roller stripes.
extern Adesk::UInt8 g_Glyph_Blink;

// The plot preview of a batch dialog: its kind (1 generic, 2 frame-type, 3 to paper; 0 none) and
// the row the dialog previews next (-1 none). The dialog sets both; the keys of the key watcher
// move the row.
extern int g_Preview_Dialog_Kind;
extern int g_Preview_Next_Row;

// Set while a sheet is plotted or previewed: g_Show_Signatures 0 leaves the signatures out, and
// g_Plot_Running 1 has an unauthorised signature draw nothing instead of its dashed outline.
extern int g_Show_Signatures;
extern int g_Plot_Running;
