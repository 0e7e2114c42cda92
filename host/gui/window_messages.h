/*
 * Gives the window code one set of compile-time numbers for sending and recognising messages, plus
 * helpers that pack two 16-bit halves into a message parameter and take them apart. A control's
 * event reaches its parent either as WM_COMMAND, with id and code packed into wParam, or as
 * WM_NOTIFY, with an NMHDR at lParam. Many values repeat between kinds of control, so a code or
 * control message has a meaning only together with the control it belongs to. The values follow
 * Win32 and must not be renumbered.
 */
#pragma once
// Window messages, notification codes, control messages and the small structs that go with them,
// with their Win32 values. The message struct, the keyboard messages and the virtual keys, which
// the editor uses too, are in host/base/key_messages.h.

#include "host/base/key_messages.h"
#include "host/base/win_types.h"
#include "host/gui/dc/gdi_types.h"

// An iteration position of MFC's collections and lists (nullptr: the end).
struct POSITION__;
using POSITION = POSITION__*;

// In Win32 the larger notification structs begin with this one, so a handler reads the code here
// before it casts lParam to the struct that code implies.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    // Holds all 32 bits, which the negative NM_, LVN_, TCN_ and DTN_ codes need; the high word of
    // a WM_COMMAND wParam would cut them.
    UINT code;
};
using LPNMHDR = NMHDR*;

// Each half is cut to 16 bits, so an id of -1 becomes 0xFFFF. The high half is widened to DWORD
// before the shift, as a WORD would promote to int and could shift into its sign bit.
constexpr WPARAM MAKEWPARAM(int low, int high) {
    return static_cast<WPARAM>((static_cast<DWORD>(static_cast<WORD>(low))) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
// MAKELPARAM(-5, 10) gives 0x000AFFFB: the negative x keeps its 16-bit pattern and does not spill
// into y.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
// The cast to short brings the sign back: 0xFFFB is read as -5. Mouse coordinates can be negative,
// for instance while the capture is held left of the window.
constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<short>(static_cast<WORD>(l & 0xFFFF));
}
// The mask after the shift drops whatever lies above bit 31, so the result is the same for a
// 32-bit and a 64-bit LPARAM.
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<short>(static_cast<WORD>((l >> 16) & 0xFFFF));
}

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019; // the framework's one message for every WM_CTLCOLORxxx
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// wParam has the id in the low word and the code in the high word; lParam is the control's handle,
// or 0 for a command that comes from no control, as Escape sends it.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
// Scroll bars and sliders share these two messages; the scroll code is in the low word of wParam
// and the position in the high word.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Control messages defined from here upwards are private to a kind of window, and their values
// overlap between kinds.
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// The types follow the order of the specific messages, so WM_CTLCOLORMSGBOX plus the type gives
// the message: 0x0132 + 6 is 0x0138, WM_CTLCOLORSTATIC. Adding a type in the middle would break
// that.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Mouse-message key flags.
inline constexpr UINT MK_LBUTTON = 0x0001;
// The flags are single bits to be combined: left button with Ctrl is 0x0001 | 0x0008 = 0x0009.
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// Notification codes of WM_COMMAND.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;
// Same value under a second name, so the two cannot both be cases of one switch.
inline constexpr UINT BN_DBLCLK = BN_DOUBLECLICKED;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
// Combo box, list box and static codes reuse small numbers: 1 is CBN_SELCHANGE, LBN_SELCHANGE and
// STN_DBLCLK, and 4 is CBN_KILLFOCUS but LBN_SETFOCUS. A handler has to know which control sent
// the code.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CBN_SELENDCANCEL = 10;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SELCANCEL = 3;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;
// Equal to BN_CLICKED, so a clicked static and a clicked button send the same code.
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT STN_DBLCLK = 1;

// Notification codes of WM_NOTIFY.
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
// Negative numbers stored as unsigned, to compare equal with NMHDR::code: -3 is 0xFFFFFFFD.
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RETURN = static_cast<UINT>(-4);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_RDBLCLK = static_cast<UINT>(-6);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
inline constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
// As a 32-bit value, 0xFFFFFDD9.
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

// Date and time picker messages: a SYSTEMTIME (host/os/clock.h) at lParam, or two for the range
// (minimum, maximum) with GDTR_MIN and GDTR_MAX in wParam saying which apply.
inline constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
inline constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
inline constexpr UINT DTM_GETRANGE = 0x1003;
inline constexpr UINT DTM_SETRANGE = 0x1004;
// GDT_VALID and GDT_NONE are alternatives that say whether a date is given, not flags to combine.
inline constexpr WPARAM GDT_VALID = 0;
inline constexpr WPARAM GDT_NONE = 1;
// The range values are bits: 1 | 2 = 3 says that both limits apply.
inline constexpr WPARAM GDTR_MIN = 1;
inline constexpr WPARAM GDTR_MAX = 2;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_ENDSCROLL = 8;
// Same number as SB_THUMBTRACK, so one scroll handler can treat both alike. Here sliders report
// this code, while scroll bars report SB_THUMBPOSITION.
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_ENDTRACK = 8;

// Button messages and states.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
// The check states 0 to 2 exclude one another, while BST_PUSHED and BST_FOCUS are bits added to
// them in the BM_GETSTATE answer: checked with the focus is 1 | 8 = 9, and masking with 3 gives
// the check state back.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;
inline constexpr UINT BST_PUSHED = 4;
inline constexpr UINT BST_FOCUS = 8;

// Edit messages.
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Combo box messages.
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// Signed, because item indexes start at 0 and a valid answer can be 0; compare it with a signed
// result.
inline constexpr int CB_ERR = -1;

// List box messages.
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr int LB_ERR = -1;

// Progress bar messages.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
// In Win32 PBM_SETRANGE packs both limits into 16-bit halves of lParam, while PBM_SETRANGE32 takes
// one whole parameter for each.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Trackbar messages.
inline constexpr UINT TBM_GETPOS = WM_USER;
// Equal to PBM_SETRANGE and DM_SETDEFID, all WM_USER + 1: the receiver has to look at the kind of
// window before it reads the number.
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;

// Tab control messages.
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
// 62 is 0x3E, which makes this 0x133E.
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// In Win32 the high word of a DM_GETDEFID answer when the dialog has a default button, with its id
// in the low word: id 1 gives 0x534B0001. The mark tells a real id from no answer.
inline constexpr WORD DC_HASDEFID = 0x534B;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
// ShowWindow called with TRUE or FALSE still works, as TRUE is 1 (SW_SHOWNORMAL) and FALSE is 0
// (SW_HIDE).
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Dialog results.
inline constexpr int IDOK = 1;
// The command that Escape sends. IDOK is where Enter goes when a dialog names no default button.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
// Shared by controls that need no id of their own, so it does not single one out in a lookup;
// packed into a WM_COMMAND it reads as 0xFFFF.
inline constexpr int IDC_STATIC = -1;

// The host's keep-focus query.
inline constexpr UINT WM_ACAD_KEEPFOCUS = 0x7101;
