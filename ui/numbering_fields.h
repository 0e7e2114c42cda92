#pragma once
// What the naming and numbering dialogs share: the digits choice, the start number read while it
// is typed, numbered texts and their example lines, and the sheet-order picture under the mouse.

#include "host/base/cstring.h"
#include "host/gui/dc/gdi_types.h"

#include <functional>

class CDataExchange;
class CDialog;

// a + b, held at the int range's ends instead of overflowing.
int Saturating_Add(int a, int b);
// Reads an integer edit: a number beyond the int range becomes the nearest int (so
// "99999999999" reads as 2147483647); text that is no integer is refused with the framework's
// message. Writing shows the number.
void DDX_Saturating_Int(CDataExchange* dx, int id, int& value);
// True when the start edit holds a number to read: not empty and not a lone "-" being typed.
bool Start_Text_Is_Readable(CDialog& dialog, int id);
// Fills the digits combo with "  1" .. "  5" (index = digits - 1).
void Fill_Digits_Combo(CDialog& dialog, int id);
// prefix + number padded with "0" to `digits` + suffix.
CString Numbered_Text(const CString& prefix, int number, int digits, const CString& suffix);
// "示   例" and the lines for offsets 0, 1, 2, a dotted line, then offsets 10 and 11, each line
// after a blank line.
CString Example_Text(const std::function<CString(int offset)>& line);

// The sheet-order picture: its rectangle in the dialog's client coordinates and what the mouse
// does over it. The body band lies 12 pixels below the top edge to 4 above the bottom, the tab
// strip is the top 10 pixels; a button release uses the band 4 below the top to 12 above the
// bottom. The left half steps back, the right half forward.
RECT Picture_Rect(CDialog& dialog, int id);
// The cursor resource for the point (previous or next), 0 outside the band.
UINT Order_Cursor_At(const RECT& picture, CPoint point, bool button_up);
// The order 1..9 of the tab under the point in the strip, 0 elsewhere.
int Order_Tab_At(const RECT& picture, CPoint point);
// The same for a band (exclusive) and a tab strip (inclusive) between the given client rows, as
// the old batch's picture has its tabs along the bottom edge. A picture at most 8 pixels wide has
// no tabs.
UINT Order_Cursor_In_Band(const RECT& picture, CPoint point, LONG top, LONG bottom);
int Order_Tab_In_Strip(const RECT& picture, CPoint point, LONG top, LONG bottom);
// The order one step back or forward, wrapping between 1 and `last`.
int Step_Order(int order, bool forward, int last);
// Shows the cursor resource; nothing for 0.
void Show_Order_Cursor(UINT cursor);
// The mouse over a dialog's order picture (control `id`) showing `order` of 1..`last`: the cursor
// for the point, and the order it leaves. Moving over the tab strip shows that tab's order (the
// ninth tab gives `last`); a click in the body steps back on the left half and forward on the
// right half, wrapping; a release only shows the cursor.
int Order_After_Mouse_Move(CDialog& dialog, int id, CPoint point, int order, int last);
int Order_After_Click(CDialog& dialog, int id, CPoint point, int order, int last);
void Order_Button_Released(CDialog& dialog, int id, CPoint point);
// The picture of a reading order 1..8, or of the selection order 9; out of range is brought in.
UINT Position_Order_Picture(int order);
