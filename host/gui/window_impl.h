#pragma once
// The window behind an HWND: its Qt widget, what the template said about it, and the state Win32
// keeps for it. Private to host/gui: it includes Qt.

#include "host/gui/cwnd.h"
#include "host/gui/dc/gdi_objects.h"
#include "host/gui/owner_draw.h"
#include "host/gui/resource_types.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QPainter;
class QImage;

// Ownership: the window knows the objects attached to it (`handlers`) and each knows its window
// (m_hWnd). An object that goes detaches itself; a window that goes (with its controls) detaches
// every object still attached, so neither side ever points at the other once it is gone.
struct HWND__ {
    HWND__() = default;
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;
    ~HWND__();

    QPointer<QWidget> widget;
    CWnd* wnd = nullptr; // the object messages go to: the last handler, else ownWrapper
    // The wrapper made with a control, of its class (CComboBox for a combo box ...), answered while
    // nobody subclassed it; like the platform's temporary wrappers it gets no reflected messages.
    std::unique_ptr<CWnd> ownWrapper;
    // The objects that subclassed the window, in that order: the last sees a message first and
    // hands what it leaves to the one before.
    std::vector<CWnd*> handlers;
    HWND__* parent = nullptr;
    std::vector<std::unique_ptr<HWND__>> children; // controls, in template order
    host::gui::ControlKind kind = host::gui::ControlKind::Unknown;
    bool isDialog = false;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int templateId = 0;                // dialogs: the resource id
    QPainter* painter = nullptr;       // set while the widget paints, for CPaintDC
    std::map<UINT_PTR, int> timers;    // Win32 timer id -> Qt timer id
    CFont* font = nullptr;             // set by WM_SETFONT
    std::unique_ptr<CFont> dialogFont; // dialogs: the template's font, answered by GetFont
    int progressLower = 0, progressUpper = 100, progressPos = 0, progressStep = 10;
    int defaultButton = 0; // dialogs: id of the default push button (0: IDOK)
    bool redraw = true;
    bool quiet = false;       // set while code changes a control, so that it notifies nothing
    bool trackLeave = false;  // TrackMouseEvent(TME_LEAVE) asked for a WM_MOUSELEAVE
    bool acceptFiles = false; // DragAcceptFiles
    HICON icons[2] = {};      // SetIcon: small, big

    // The object becomes the window's last handler.
    void Attach(CWnd* handler);
    // The object stops handling the window, wherever it stands in the chain.
    void Detach(CWnd* handler);
    // The handler that subclassed the window before `handler`, or nullptr.
    CWnd* HandlerBefore(const CWnd* handler) const;

    // The dialog's control with this id.
    HWND__* Child(int controlId) const;
    // The window of a widget created by the framework, or nullptr.
    static HWND__* Of(const QObject* widget);
    void Bind(QWidget* w);
};

namespace host::gui::detail {

// Thrown by CDataExchange::Fail, caught by CDialog::UpdateData.
struct ExchangeFailed {};

// Builds the widget of every control of `tpl` under the dialog window `dialog`.
void CreateControls(HWND__* dialog, const DialogTemplate& tpl);
// Builds one control under the dialog window at a rectangle of its client area in pixels.
HWND__* CreateControl(HWND__* dialog, const ControlTemplate& c, const QRect& pixels);
// Sends a WM_COMMAND notification from `control` to its dialog.
void NotifyParent(HWND__* control, UINT code);
// Sends a WM_NOTIFY notification from `control` to its dialog; returns the handler's result.
LRESULT NotifyParentNm(HWND__* control, UINT code);
// Asks the dialog's colour hook for a control and applies the answer to its widget.
void ApplyCtlColor(HWND__* control);
// Hands a control's draw request to its owner: WM_DRAWITEM to the parent, whose default handling
// reflects it to the control's object (DrawItem); straight to the control when it has no parent.
void ReflectDrawItem(HWND__* control, DRAWITEMSTRUCT* drawItem);
// Moves a top-level window so that it is centred on its owner's window (frame included), or on
// the screen when the owner is not shown.
void CentreOnOwner(QWidget* window);
// Tells the progress listener (progress_watch.h) of a change of a progress control, when it and
// its windows are shown.
void ReportProgress(const HWND__* bar);
// Default handling of a control message on the widget (BM_SETCHECK, CB_ADDSTRING ...).
LRESULT ControlMessage(HWND__* control, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
// Dialog units to pixels (x: 6/4, y: 12/8 with MulDiv rounding).
int DialogUnitsX(int du);
int DialogUnitsY(int du);
// The dialog font: 9-point "宋体" mapped to the installed CJK face, 12 pixels high.
QFont DialogFont(const DialogTemplate& tpl);
// A window's text as GetWindowText answers it (statics and buttons keep their "&" prefixes).
CString GetText(const HWND__* window);
// Sets a window's text as WM_SETTEXT does.
void SetText(HWND__* window, const CString& text);
// Text of a list item (combo or list box); false for a bad index.
bool ItemText(const HWND__* window, int index, CString& text);
// Adds a tab at `index` (clamped); returns its index.
int InsertTab(HWND__* window, int index, const CString& text);
// A static's text as shown: "&&" is "&" and a single "&" is dropped, unless SS_NOPREFIX.
QString ShownStaticText(const QString& raw, DWORD style);
// Connects the widget's signals and events to the framework's notifications.
void WireNotifications(HWND__* control);
// Installs the framework's event handling on a dialog's widget.
void WireDialog(HWND__* dialog);
// Starts moving a top-level window with the mouse, as a press on its caption does: the platform's
// own move where it has one, else the window follows the (virtual) cursor until the left button
// is released.
void BeginCaptionDrag(HWND__* window);
QString ToQt(const CString& text);
CString FromQt(const QString& text);
// Tells the dialog escape listener (main_window.h), when there is one, of an Esc pressed in a dialog.
void HearDialogEscape();

} // namespace host::gui::detail
