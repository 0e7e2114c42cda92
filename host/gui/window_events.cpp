// From Qt to Win32 messages: control signals become notifications to the dialog, and input,
// focus, timer, close and paint events become window messages. Keys pass through the dialog's
// PreTranslateMessage first; Enter clicks the default push button and Escape means IDCANCEL.

#include "host/gui/control_widgets.h"
#include "host/gui/dc/cdc.h"
#include "host/gui/dc/cdc_internal.h"
#include "host/gui/main_window_widget.h"
#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "host/gui/window_impl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTimerEvent>
#include <QWindow>

#include <map>
#include <memory>

namespace host::gui::detail {
namespace {

// The window a caption drag moves, and the cursor's offset from its top-left corner.
struct CaptionDrag {
    // Null while no drag runs. QPointer also clears it when the window is deleted, which ends the
    // drag.
    QPointer<QWidget> window;
    QPoint grab;
};

// The one drag of the process: BeginCaptionDrag fills it, DragEvent follows and clears it.
CaptionDrag& Dragging() {
    static CaptionDrag drag;
    return drag;
}

// While a caption drag runs, mouse moves move the window and the left button's release ends it;
// returns true for the events the drag takes.
bool DragEvent(const QMouseEvent* e) {
    CaptionDrag& drag = Dragging();
    if (!drag.window)
        return false;
    const QPoint global = e->globalPosition().toPoint();
    // Done here because Mouse returns before its own SetCursorPos when the drag takes the event.
    SetCursorPos(global.x(), global.y());
    if (e->type() == QEvent::MouseMove)
        drag.window->move(global - drag.grab);
    else if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton)
        drag.window = nullptr;
    // Presses and releases of other buttons are taken too, so that no control is clicked while the
    // window moves.
    return true;
}

// Starts at the window itself: a dialog answers with itself, a control with the nearest dialog
// above it, and null comes back when there is none.
HWND__* DialogOf(HWND__* h) {
    while (h && !h->isDialog)
        h = h->parent;
    return h;
}

// The framework window of a widget or of the nearest framework widget above it.
HWND__* WindowAt(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (HWND__* h = HWND__::Of(o))
            return h;
        // Tested after the lookup, so that a top-level framework window is still found, while a
        // separate top-level widget such as a popup is not taken for part of the window that owns
        // it.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
            break;
    }
    return nullptr;
}

// The state as Qt reports it with the event: on a release the released button is no longer in
// buttons(), so letting go of the left button with Ctrl held gives MK_CONTROL alone, 0x0008.
UINT MouseFlags(const QMouseEvent* e) {
    UINT flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Owner-drawn buttons count as push buttons. Check boxes and radio buttons do not, so Enter on one
// of them goes to the default button.
bool IsPushButton(const HWND__* h) {
    if (!h || h->kind != ControlKind::Button)
        return false;
    const DWORD type = h->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// Enter and Escape as the dialog manager handles them; true when the key was used.
bool DialogKey(HWND__* dialog, HWND__* focus, UINT vk) {
    if (vk == VK_ESCAPE) {
        dialog->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (vk != VK_RETURN)
        return false;
    // Such an edit takes Enter as a new line, so the key is left to the widget. A multiline edit
    // without ES_WANTRETURN gives it to the default button.
    if (focus && focus->kind == ControlKind::Edit && (focus->style & ES_MULTILINE) &&
        (focus->style & ES_WANTRETURN))
        return false;
    if (IsPushButton(focus)) {
        // Enter on a disabled push button is used up without a command; it does not fall through
        // to the default button.
        if (focus->widget && focus->widget->isEnabled())
            dialog->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(focus->id, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(focus));
        return true;
    }
    const int id = dialog->defaultButton != 0 ? dialog->defaultButton : IDOK;
    HWND__* button = dialog->Child(id);
    // A default button that is disabled holds the command back. When the dialog has no control of
    // this id the command is still sent, with a null lParam.
    if (button && button->widget && !button->widget->isEnabled())
        return true;
    dialog->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return true;
}

// Auto radio buttons: checking one clears the others of its group (from the WS_GROUP control at
// or before it to the next WS_GROUP control).
void CheckInGroup(HWND__* radio) {
    HWND__* dialog = radio->parent;
    if (!dialog)
        return;
    auto& all = dialog->children;
    std::size_t self = 0;
    while (self < all.size() && all[self].get() != radio)
        ++self;
    if (self == all.size())
        return;
    // With WS_GROUP on children 0 and 3 and the radio at 2, first walks back to 0 and the loop
    // below covers 0 to 2, stopping at 3. When no control before it has WS_GROUP, the group begins
    // at child 0.
    std::size_t first = self;
    while (first > 0 && !(all[first]->style & WS_GROUP))
        --first;
    for (std::size_t i = first; i < all.size(); ++i) {
        // The control at first usually carries WS_GROUP itself, so only a later one ends the
        // group.
        if (i > first && (all[i]->style & WS_GROUP))
            break;
        HWND__* other = all[i].get();
        if (other == radio || other->kind != ControlKind::Button)
            continue;
        const DWORD type = other->style & BS_TYPEMASK;
        if (type == BS_AUTORADIOBUTTON && other->widget) {
            // Blocked so that clearing a neighbour emits no signals; the owner hears only of the
            // button that was clicked.
            other->widget->blockSignals(true);
            static_cast<QAbstractButton*>(other->widget.data())->setChecked(false);
            other->widget->blockSignals(false);
        }
    }
}

// WM_SETCURSOR before a mouse move: the window under the mouse first, then its parents, until one
// returns TRUE (it has set the cursor).
void SetCursorFor(HWND__* h) {
    // HTCLIENT is 1 and WM_MOUSEMOVE 0x0200, which packs to 0x02000001. wParam below stays the
    // window under the mouse, even when a parent is being asked.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    for (HWND__* w = h; w; w = w->parent) {
        if (w->wnd && w->wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(h), hit))
            return;
    }
}

// The event filter shared by dialogs and controls. True keeps an event from the widget, false lets
// Qt handle it after the message was sent. It holds no state of its own (that is in HWND__ and the
// caption drag), so one instance can serve the whole process.
class WindowEvents : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        HWND__* h = HWND__::Of(object);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return Key(object, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (h && !h->isDialog)
                Focus(h, event->type() == QEvent::FocusIn);
            return false;
        case QEvent::Paint:
            if (h && !h->isDialog) {
                // Comes before either way of painting, because both Qt's drawing and the erase
                // fill in PaintControl use the widget's palette.
                ApplyCtlColor(h);
                return PaintControl(h);
            }
            return false;
        case QEvent::Leave:
            if (h && h->trackLeave && h->wnd) {
                // Cleared before the send: one request gives one WM_MOUSELEAVE, and a handler that
                // asks again from inside it must not have its request wiped.
                h->trackLeave = false;
                h->wnd->SendMessage(WM_MOUSELEAVE);
            }
            return false;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (h)
                return Mouse(h, static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::Timer:
            if (h && h->wnd) {
                const int qtId = static_cast<QTimerEvent*>(event)->timerId();
                // Finds the Win32 id behind Qt's. The return right after the send matters, as a
                // WM_TIMER handler may set or kill timers and so change this map. Timers the
                // widget runs for itself match nothing and go on to it.
                for (const auto& [id, q] : h->timers) {
                    if (q == qtId) {
                        h->wnd->SendMessage(WM_TIMER, id, 0);
                        return true;
                    }
                }
            }
            return false;
        case QEvent::Close:
            if (h && h->isDialog && h->wnd) {
                // Keeps Qt from closing the widget by itself: what happens to the dialog is left
                // to its WM_CLOSE handling.
                event->ignore();
                h->wnd->SendMessage(WM_CLOSE);
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A press goes to the dialog's PreTranslateMessage, then to DialogKey, then to the widget, and
    // the first that uses it ends the chain. The object may be an inner widget with no framework
    // window of its own, hence the climb through WindowAt.
    static bool Key(QObject* object, QKeyEvent* e) {
        HWND__* focus = WindowAt(object);
        HWND__* dialog = DialogOf(focus);
        if (!dialog || !dialog->wnd)
            return false;
        const UINT vk = host::gui::VirtualKeyOf(e);
        const bool down = e->type() == QEvent::KeyPress;
        // The message carries the cursor's screen position, as the Win32 queue stamps it.
        POINT cursor{};
        GetCursorPos(&cursor);
        MSG msg{focus, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP), vk, 0, 0, cursor};
        // Told before PreTranslateMessage, so that the listener hears the key even when the dialog
        // uses it up.
        if (down && vk == VK_ESCAPE)
            HearDialogEscape();
        if (dialog->wnd->PreTranslateMessage(&msg))
            return true;
        // When the dialog itself has the focus there is no focused control to consider, and Enter
        // goes straight to the default button.
        if (down && DialogKey(dialog, focus == dialog ? nullptr : focus, vk))
            return true;
        // Releases of Enter and Escape stop here; other keys nobody used, and an Enter press left
        // to a multiline edit, go on to the widget.
        return !down && (vk == VK_RETURN || vk == VK_ESCAPE);
    }

    // A control whose object handles WM_PAINT paints itself in place of the widget: WM_ERASEBKGND
    // first (the window colour when no handler erases), then WM_PAINT through CPaintDC.
    static bool PaintControl(HWND__* h) {
        // Without a WM_PAINT entry in the object's message map the answer is false, and Qt draws
        // the widget as usual.
        if (!h->wnd || !h->widget || !AfxFindMessageEntry(h->wnd->GetMessageMap(), WM_PAINT, 0, 0))
            return false;
        QPainter painter(h->widget);
        CDC erase;
        erase.AttachToPainter(&painter);
        const bool erased = h->wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(erase.m_hDC)) != 0;
        // The erase context lets go of the painter here, before the painter is used directly and
        // then lent to CPaintDC.
        erase.DeleteDC();
        if (!erased)
            painter.fillRect(h->widget->rect(), h->widget->palette().window());
        // Lent only for the length of this send: a CPaintDC made in the handler attaches to it. It
        // must be null again before the local painter is destroyed, or a later CPaintDC would
        // attach to a dead one.
        h->painter = &painter;
        h->wnd->SendMessage(WM_PAINT);
        h->painter = nullptr;
        // The border is the frame's, not the control's painting.
        if (h->style & WS_BORDER) {
            painter.setPen(host::gui::dc::ToQColor(GetSysColor(COLOR_WINDOWFRAME)));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel past the rectangle's width and height: for a
            // 100 by 20 widget, 99 by 19 puts the right and bottom lines on column 99 and row 19,
            // still inside.
            painter.drawRect(h->widget->rect().adjusted(0, 0, -1, -1));
        }
        return true;
    }

    static void Focus(HWND__* h, bool in) {
        if (h->wnd) {
            // The window losing the focus hears which one takes it, as Win32 tells it.
            QWidget* other = in ? nullptr : QApplication::focusWidget();
            // Null when the window gains the focus, when the focus leaves the application, or when
            // it goes to a widget outside any framework window.
            HWND__* next = other != nullptr && other != h->widget ? WindowAt(other) : nullptr;
            h->wnd->SendMessage(in ? WM_SETFOCUS : WM_KILLFOCUS, reinterpret_cast<WPARAM>(next));
        }
        UINT code = 0;
        switch (h->kind) {
        case ControlKind::Edit:
            code = in ? EN_SETFOCUS : EN_KILLFOCUS;
            break;
        case ControlKind::ComboBox:
            code = in ? CBN_SETFOCUS : CBN_KILLFOCUS;
            break;
        case ControlKind::ListBox:
            code = in ? LBN_SETFOCUS : LBN_KILLFOCUS;
            break;
        case ControlKind::Button:
            // Buttons tell the parent about focus only with BS_NOTIFY; the button's own object has
            // had its focus message by now.
            if (!(h->style & BS_NOTIFY))
                return;
            code = in ? BN_SETFOCUS : BN_KILLFOCUS;
            break;
        default:
            return;
        }
        NotifyParent(h, code);
    }

    static bool Mouse(HWND__* h, QMouseEvent* e) {
        if (!h->wnd)
            return false;
        // A running drag comes before hit tests, capture and controls, since its moves and its
        // final release may arrive over any of them.
        if (DragEvent(e))
            return true;
        const QPoint global = e->globalPosition().toPoint();
        SetCursorPos(global.x(), global.y());
        // A dialog whose hit test calls the point its caption is dragged from there.
        if (h->isDialog && !::GetCapture() && e->type() == QEvent::MouseButtonPress &&
            e->button() == Qt::LeftButton &&
            h->wnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y())) == HTCAPTION) {
            // Carries screen coordinates, unlike the client coordinates of the messages below. The
            // press is not sent again as WM_LBUTTONDOWN.
            h->wnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(global.x(), global.y()));
            return true;
        }
        // A window holding the capture gets the mouse wherever it is, in its own coordinates.
        HWND__* target = h;
        QPoint p = e->position().toPoint();
        if (HWND__* holder = ::GetCapture(); holder && holder != h && holder->wnd && holder->widget) {
            target = holder;
            p = holder->widget->mapFromGlobal(global);
        }
        const LPARAM at = MAKELPARAM(p.x(), p.y());
        const UINT flags = MouseFlags(e);
        UINT message = WM_MOUSEMOVE;
        if (e->type() == QEvent::MouseButtonPress)
            message = e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        else if (e->type() == QEvent::MouseButtonRelease)
            message = e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
        else if (e->type() == QEvent::MouseButtonDblClick)
            message = e->button() == Qt::RightButton ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        // A move redirected to a capture holder asks nobody for a cursor.
        if (target == h && message == WM_MOUSEMOVE)
            SetCursorFor(h);
        target->wnd->SendMessage(message, flags, at);
        // The widget under the mouse must not react to an event that went to the capture holder.
        if (target != h)
            return true;
        // Sent after the control's own message, so its object sees the click before the parent
        // does.
        if (h->kind == ControlKind::Static && (h->style & SS_NOTIFY)) {
            if (message == WM_LBUTTONUP)
                NotifyParent(h, STN_CLICKED);
            else if (message == WM_LBUTTONDBLCLK)
                NotifyParent(h, STN_DBLCLK);
        }
        return false;
    }
};

WindowEvents* Events() {
    static WindowEvents* events = new WindowEvents; // lives with the process, like the application
    return events;
}

} // namespace

void BeginCaptionDrag(HWND__* window) {
    QWidget* w = window ? window->widget.data() : nullptr;
    if (!w || !w->isWindow())
        return;
    if (QWindow* handle = w->windowHandle(); handle && handle->startSystemMove())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // With the cursor at (500, 300) and the window at (420, 280) the grab is (80, 20); a move to
    // (510, 305) then puts the window at (430, 285), the same point still under the cursor.
    Dragging() = CaptionDrag{w, QPoint(cursor.x, cursor.y) - w->pos()};
}

// The quiet flag silences changes made by code, so that filling a control does not look like user
// input to the dialog.
void NotifyParent(HWND__* control, UINT code) {
    if (!control || control->quiet || !control->parent || !control->parent->wnd)
        return;
    // Control 1001 (0x03E9) sending EN_CHANGE (0x0300) gives wParam 0x030003E9.
    control->parent->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(control->id, code),
                                      reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParentNm(HWND__* control, UINT code) {
    if (!control || control->quiet || !control->parent || !control->parent->wnd)
        return 0;
    // Lives on this stack frame, so a handler may use the pointer only during the call. The step
    // through UINT keeps an id of -1 at 0xFFFFFFFF in idFrom instead of extending its sign to a
    // wider type.
    NMHDR nm{control, static_cast<UINT_PTR>(static_cast<UINT>(control->id)), code};
    return control->parent->wnd->SendMessage(WM_NOTIFY, static_cast<WPARAM>(control->id),
                                             reinterpret_cast<LPARAM>(&nm));
}

// The lambdas keep the raw HWND__ pointer, so it must outlive any signal of the widget. With w as
// their context the connections end when the widget is destroyed. Calling this twice for one
// control would connect the signals twice and double its notifications.
void WireNotifications(HWND__* h) {
    QWidget* w = h->widget;
    w->installEventFilter(Events());
    // Every window hears the mouse move over it, buttons pressed or not, as Win32 windows do.
    w->setMouseTracking(true);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // textChanged also fires for text set by code; the quiet check in NotifyParent is what
        // holds those back.
        QObject::connect(e, &QLineEdit::textChanged, w, [h] { NotifyParent(h, EN_CHANGE); });
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(e, &QPlainTextEdit::textChanged, w, [h] { NotifyParent(h, EN_CHANGE); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Qt has already toggled the button when this signal arrives. The final check state is
        // settled before BN_CLICKED goes out, so that a handler reading it sees the result.
        QObject::connect(b, &QAbstractButton::clicked, w, [h, b](bool checked) {
            const DWORD type = h->style & BS_TYPEMASK;
            if (type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE) {
                // Not automatic: the click changes nothing until the owner sets the check.
                b->blockSignals(true);
                b->setChecked(!checked);
                b->blockSignals(false);
            } else if (type == BS_AUTORADIOBUTTON) {
                b->blockSignals(true);
                // The clicked radio button ends up on whatever the toggle did, even when it was on
                // before.
                b->setChecked(true);
                b->blockSignals(false);
                CheckInGroup(h);
            }
            NotifyParent(h, BN_CLICKED);
        });
    } else if (auto* c = dynamic_cast<NotifyingComboBox*>(w)) {
        c->onDropDown = [h] { NotifyParent(h, CBN_DROPDOWN); };
        c->onCloseUp = [h] { NotifyParent(h, CBN_CLOSEUP); };
        // activated comes only from a choice by the user, also when the current item is chosen
        // again; a selection set by code does not emit it.
        QObject::connect(c, &QComboBox::activated, w, [h] { NotifyParent(h, CBN_SELCHANGE); });
        if (c->lineEdit()) {
            // In an editable combo box the inner line edit has the keyboard, so its keys need the
            // filter too; WindowAt then climbs from it to the combo box.
            c->lineEdit()->installEventFilter(Events());
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, w,
                             [h] { NotifyParent(h, CBN_EDITCHANGE); });
        }
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QObject::connect(l, &QListWidget::itemClicked, w, [h] {
            if (h->style & LBS_NOTIFY)
                NotifyParent(h, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, w, [h] {
            if (h->style & LBS_NOTIFY)
                NotifyParent(h, LBN_DBLCLK);
        });
    } else if (auto* s = qobject_cast<QSlider*>(w)) {
        QObject::connect(s, &QSlider::valueChanged, w, [h](int value) {
            if (h->quiet || !h->parent || !h->parent->wnd)
                return;
            const UINT message = (h->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            // The position travels in the high word: 50 gives 0x00320005. Only its low 16 bits fit
            // there. lParam is the control's CWnd object, where WM_COMMAND notifications carry the
            // HWND__.
            h->parent->wnd->SendMessage(message, MAKEWPARAM(TB_THUMBTRACK, value),
                                        reinterpret_cast<LPARAM>(h->wnd));
        });
    } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
        QObject::connect(sb, &QScrollBar::valueChanged, w, [h](int value) {
            if (h->quiet || !h->parent || !h->parent->wnd)
                return;
            const UINT message = (h->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            // Packed as for the slider, but with SB_THUMBPOSITION: 50 gives 0x00320004.
            h->parent->wnd->SendMessage(message, MAKEWPARAM(SB_THUMBPOSITION, value),
                                        reinterpret_cast<LPARAM>(h->wnd));
        });
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        QObject::connect(t, &QTabBar::currentChanged, w, [h] { NotifyParentNm(h, TCN_SELCHANGE); });
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
        QObject::connect(d, &QDateEdit::dateChanged, w, [h] { NotifyParentNm(h, DTN_DATETIMECHANGE); });
    }
}

// Wires the controls present at the time of the call, so their widgets must have been created
// before it.
void WireDialog(HWND__* dialog) {
    dialog->widget->installEventFilter(Events());
    dialog->widget->setMouseTracking(true);
    for (auto& child : dialog->children)
        WireNotifications(child.get());
}

// Dialogs paint here because the event filter leaves their paint events alone. The background is
// filled first, even with no object attached, and the painter is lent to CPaintDC for the WM_PAINT
// send only.
void DialogWidget::paintEvent(QPaintEvent*) {
    HWND__* h = HWND__::Of(this);
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!h || !h->wnd)
        return;
    h->painter = &painter;
    h->wnd->SendMessage(WM_PAINT);
    h->painter = nullptr;
}

} // namespace host::gui::detail

// ---- painting contexts of a window ----

namespace {

// Images of the contexts made outside a paint, one per context: drawing there reaches no
// window (Qt paints widgets only in their paint events), measuring text works.
std::map<const CDC*, std::unique_ptr<QImage>>& ScratchImages() {
    // Keyed by the context's address, so an entry has to go with its context: another one may
    // later be built at the same address.
    static std::map<const CDC*, std::unique_ptr<QImage>> images;
    return images;
}

QImage* ScratchImage(const CDC* dc, CWnd* wnd) {
    // A client rectangle starts at (0, 0), so right and bottom are its size. Without a window, or
    // with an empty one, the image is still 1 by 1, as QPainter cannot work on a null image.
    RECT r{0, 0, 1, 1};
    if (wnd)
        wnd->GetClientRect(&r);
    auto image = std::make_unique<QImage>(std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom),
                                          QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels until it is filled.
    image->fill(Qt::white);
    QImage* raw = image.get();
    // Moving the unique_ptr leaves the image where it is on the heap, so raw stays valid until the
    // entry is erased or replaced.
    ScratchImages()[dc] = std::move(image);
    return raw;
}

void ReleaseScratch(CDC* dc) {
    // The context must release the image before the map frees it. For a CPaintDC that used a real
    // painter the map has no entry and the erase does nothing.
    dc->DeleteDC();
    ScratchImages().erase(dc);
}

} // namespace

// Inside a paint the context draws on the painter lent by PaintControl or DialogWidget; outside
// one it gets a scratch image. The handle is copied to m_ps after attaching, and the whole client
// area is reported as needing paint.
CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
    HWND__* h = wnd ? wnd->m_hWnd : nullptr;
    if (h && h->painter)
        AttachToPainter(h->painter);
    else
        AttachToImage(ScratchImage(this, wnd));
    m_ps.hdc = m_hDC;
    m_ps.fErase = TRUE;
    if (wnd)
        wnd->GetClientRect(&m_ps.rcPaint);
}

CPaintDC::~CPaintDC() {
    ReleaseScratch(this);
}

// Uses a scratch image even while the window paints, so what is drawn through it does not appear
// on the window.
CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) {
    AttachToImage(ScratchImage(this, wnd));
}

CClientDC::~CClientDC() {
    ReleaseScratch(this);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_pWnd(wnd) {
    AttachToImage(ScratchImage(this, wnd));
}

CWindowDC::~CWindowDC() {
    ReleaseScratch(this);
}

namespace host::gui {

// Letters and digits map by offset from the first of their range: Qt::Key_C is two past Key_A and
// gives 'C', and F5 gives VK_F1 + 4. Letters give the upper-case code whatever the Shift state.
UINT VirtualKeyOf(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return static_cast<UINT>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<UINT>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; Win32 has only VK_TAB, with Shift seen separately.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    default:
        // No virtual key for this one. DialogKey ignores 0, but PreTranslateMessage still sees the
        // message with it.
        return 0;
    }
}

} // namespace host::gui
