#pragma once
// Scripted operation of dialogs, for the console host and for tests: find a dialog, act on its
// controls by id as a user would (each action sends the notifications the user's action sends),
// read them, and save a picture of a dialog. Every action returns an empty string on success or
// a message saying what went wrong ("dialog 700 has no control 1099"). Control id 0 names the
// dialog's own window (its client area for the mouse actions).

#include "host/base/cstring.h"
#include "host/gui/dc/gdi_objects.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;

namespace host::gui::automation {

// The modal dialog on top, or nullptr.
CDialog* TopDialog();
// The top modal dialog with this resource id, else an open modeless one; nullptr when none.
CDialog* FindDialog(int resourceId);
// Runs `action` once the next modal dialog is shown and its loop runs (tests drive it from there).
void WhenModalShown(std::function<void(CDialog&)> action);

// Types `text` into an edit or an editable combo (focus first, EN_CHANGE for the edit).
std::string SetText(CDialog& dialog, int controlId, const CString& text);
// Moves the focus away from the control (EN_KILLFOCUS, CBN_KILLFOCUS).
std::string Leave(CDialog& dialog, int controlId);
// Clicks a check box or radio button until it shows `checked` (the focus first, as a click gives
// it, then BN_CLICKED per click).
std::string SetCheck(CDialog& dialog, int controlId, bool checked);
// Chooses an item of a combo box (CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP) or a list box
// (LBN_SELCHANGE), a tab of a tab control, a position of a trackbar.
std::string Choose(CDialog& dialog, int controlId, int index);
// Clicks a button (the focus first, as a click gives it: the control that had it hears its
// kill-focus before BN_CLICKED) or an SS_NOTIFY static.
std::string Click(CDialog& dialog, int controlId);
std::string DoubleClick(CDialog& dialog, int controlId);
// Presses a key in the dialog (VK_RETURN, VK_ESCAPE, VK_SPACE, VK_TAB, the arrows, VK_HOME,
// VK_END, VK_PRIOR, VK_NEXT, letters, digits) on the focused control.
std::string PressKey(CDialog& dialog, unsigned virtualKey);
// Only presses (down) or only releases a key, for keys that act on their release.
std::string SendKey(CDialog& dialog, unsigned virtualKey, bool down);
// The close box.
std::string Close(CDialog& dialog);
// Report lists. A cell click moves the virtual cursor to the cell's centre and clicks there as
// the mouse would (selection first, then NM_CLICK, NM_DBLCLK or NM_RCLICK); row -1 clicks the
// empty space below the rows. `keys` holds MK_CONTROL and MK_SHIFT.
enum class Mouse { Click, DoubleClick, RightClick };
std::string ClickListCell(CDialog& dialog, int controlId, int row, int column, Mouse action = Mouse::Click,
                          unsigned keys = 0);
// Clicks a row's check box (LVS_EX_CHECKBOXES) unless it already shows `checked`.
std::string CheckListRow(CDialog& dialog, int controlId, int row, bool checked);
// Clicks a column's header (LVN_COLUMNCLICK).
std::string ClickListHeader(CDialog& dialog, int controlId, int column);
// Moves the mouse to a client point of a control (WM_SETCURSOR, WM_MOUSEMOVE), or out of it
// (WM_MOUSELEAVE when asked for).
std::string MoveMouse(CDialog& dialog, int controlId, int x, int y);
std::string LeaveMouse(CDialog& dialog, int controlId);
// Presses or releases the left button on a control's client point.
std::string PressMouse(CDialog& dialog, int controlId, int x, int y, bool down);
// What the dialog's OnCtlColor gives a control (the colour hook applied to it when it paints).
struct ControlColors {
    bool hooked = false; // the hook changed something
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    bool transparent = false;
    bool hasBrush = false;
    COLORREF brushColor = 0;
    bool hasFont = false;
    LOGFONT font{};
};
std::string GetControlColors(CDialog& dialog, int controlId, ControlColors& colors);
// Saves the dialog's picture as PNG.
std::string SavePng(CDialog& dialog, const std::string& path);

// One cell of a report list: its row and column, its rectangle in the dialog's picture (as SavePng
// saves it) and its text.
struct ListCell {
    int row = 0;
    int column = 0;
    RECT rect{};
    CString text;
};
// Every cell of the list, row by row.
std::string ListCells(CDialog& dialog, int controlId, std::vector<ListCell>& cells);

} // namespace host::gui::automation
