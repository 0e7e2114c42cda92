// Scripted operation over the dialogs' Qt widgets.

#include "host/gui/automation.h"

#include "host/gui/application.h"
#include "host/gui/cdialog.h"
#include "host/gui/list_view_widget.h"
#include "host/gui/mouse_input.h"
#include "host/gui/window_impl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace host::gui::automation {
namespace {

// Operates dialogs from inside the process. An action on a control gets it through Control, or
// through ListOf for a report list, then changes the widget, emits its signal or sends it
// synthetic events; the key, close and picture calls start from the dialog's window instead.
// Events go out through sendEvent, so their handlers have run, and may have changed the dialog, by
// the time the send returns. The state kept between calls here is one slot holding the pending
// modal action, which WhenModalShown fills and its zero timer empties.
std::function<void(CDialog&)>& PendingModalAction() {
    static std::function<void(CDialog&)> action;
    return action;
}

std::string Describe(const CDialog& dialog) {
    return "dialog " + std::to_string(dialog.GetTemplateId());
}

// The control (id 0: the dialog itself), or an error message in `error`.
HWND__* Control(CDialog& dialog, int id, std::string& error) {
    // A dialog has a window between its creation and DestroyWindow; outside that span m_hWnd is
    // null and no id can be resolved.
    if (!dialog.m_hWnd) {
        error = Describe(dialog) + " is not open";
        return nullptr;
    }
    HWND__* h = id == 0 ? dialog.m_hWnd : dialog.m_hWnd->Child(id);
    if (!h || !h->widget) {
        error = Describe(dialog) + " has no control " + std::to_string(id);
        return nullptr;
    }
    // Qt reports a widget as disabled when an ancestor is, so disabling the dialog turns down its
    // controls too. Visibility is not tested: a hidden control can still be operated.
    if (!h->widget->isEnabled()) {
        error = "control " + std::to_string(id) + " of " + Describe(dialog) + " is disabled";
        return nullptr;
    }
    return h;
}

// Sends one event to the middle of the widget, for instance (40, 10) in one of 80 by 20. The
// held-buttons argument is the state after the event, hence none on a release. Unlike SendMouseAt
// this leaves the cursor position alone.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Translates a virtual-key code; Key_unknown marks one outside the table, which KeyTarget turns
// into an error text.
Qt::Key QtKey(unsigned vk) {
    switch (vk) {
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_UP:
        return Qt::Key_Up;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_END:
        return Qt::Key_End;
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    default:
        // Letter codes equal the upper-case ASCII letters and Qt's letter keys run in the same
        // order: 'C' is 'A' + 2 and gives Key_A + 2, Key_C. A lower-case 'a' (97) lies outside the
        // range and ends as Key_unknown.
        if (vk >= 'A' && vk <= 'Z')
            return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(vk - 'A'));
        if (vk >= '0' && vk <= '9')
            return static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(vk - '0'));
        return Qt::Key_unknown;
    }
}

// Sends one event at a point in the widget's own coordinates, with the modifier keys given.
void SendMouseAt(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at,
                 Qt::KeyboardModifiers keys) {
    const QPointF local(at);
    const QPointF global = w->mapToGlobal(local);
    // The cursor is placed before the event goes out, so that a handler asking for the cursor
    // position gets the point of this event and not of the last one.
    SetCursorPos(static_cast<int>(global.x()), static_cast<int>(global.y()));
    // A release leaves no button held, and a move is sent as hovering, not as dragging. A press or
    // double-click counts its own button as held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, keys);
    QApplication::sendEvent(w, &event);
}

// Other MK_ bits, such as those of the mouse buttons, are ignored.
Qt::KeyboardModifiers Keys(unsigned keys) {
    Qt::KeyboardModifiers m;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    return m;
}

// A mouse click gives a button the focus on the press, as the platform's buttons take it (a
// control that takes no focus on a click keeps it where it is): the control that had the focus
// hears its kill-focus first. Its handler may disable or destroy the clicked control or end the
// dialog: the control is looked up again, and an error says why the click cannot follow.
QAbstractButton* FocusForClick(CDialog& dialog, int id, QAbstractButton* button, std::string& error) {
    // Focus policies are bit sets: StrongFocus contains ClickFocus and passes this test, TabFocus
    // alone does not. With nothing to move, no handler runs and the pointer stays good.
    if (!(button->focusPolicy() & Qt::ClickFocus) || button->hasFocus())
        return button;
    button->setFocus(Qt::MouseFocusReason);
    HWND__* h = Control(dialog, id, error);
    if (!h)
        return nullptr;
    // The id may by now belong to a control of another kind, so the type is tested again. A null
    // result comes with a text in `error`, set here or by Control.
    button = qobject_cast<QAbstractButton*>(h->widget.data());
    if (!button)
        error = "control " + std::to_string(id) + " of " + Describe(dialog) + " is no longer a button";
    return button;
}

// The report list behind a control id. Null comes with a text in `error`, so callers can return
// that text as it is.
detail::ReportView* ListOf(CDialog& dialog, int controlId, std::string& error) {
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return nullptr;
    auto* view = dynamic_cast<detail::ReportView*>(h->widget.data());
    if (!view)
        error = "control " + std::to_string(controlId) + " is not a list control";
    return view;
}

} // namespace

CDialog* TopDialog() {
    return CDialog::TopModal();
}

// Of the modal dialogs just the top one is considered: one waiting beneath it is not in
// AfxLiveDialogs and is not found. Among modeless dialogs sharing an id, the one created first
// wins.
CDialog* FindDialog(int resourceId) {
    if (CDialog* top = CDialog::TopModal(); top && static_cast<int>(top->GetTemplateId()) == resourceId)
        return top;
    for (CDialog* d : AfxLiveDialogs()) {
        // EndDialog merely hides a modeless dialog, so one that was ended but not destroyed still
        // has its window and is found here.
        if (static_cast<int>(d->GetTemplateId()) == resourceId && d->m_hWnd)
            return d;
    }
    return nullptr;
}

// Call this right before the code that opens the dialog. If an event loop runs while no modal
// dialog is up, the timer fires there and the action is dropped. A second call before the timer
// fires replaces the first action.
void WhenModalShown(std::function<void(CDialog&)> action) {
    EnsureApplication();
    PendingModalAction() = std::move(action);
    // The zero timer fires once the modal loop runs, i.e. after the dialog is shown.
    QTimer::singleShot(0, [] {
        // The slot is emptied before the action runs, so the action can itself call WhenModalShown
        // for a dialog that it is about to open. The explicit nullptr is needed because a
        // moved-from std::function is left in an unspecified state.
        auto action = std::move(PendingModalAction());
        PendingModalAction() = nullptr;
        if (CDialog* top = CDialog::TopModal(); top && action)
            action(*top);
    });
}

// Tries the widget kinds in turn: single-line edit, multi-line edit, editable combo, date picker.
// An empty result says that the text was handed over; a mask or validator may still have changed
// or refused it.
std::string SetText(CDialog& dialog, int controlId, const CString& text) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    QWidget* w = h->widget;
    // The control that had the focus hears its kill-focus before any text changes.
    // OtherFocusReason also keeps the dialog's SelectOnTabFocus filter out of it, which acts on
    // Tab and Shift+Tab.
    w->setFocus(Qt::OtherFocusReason);
    const QString q = detail::ToQt(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly())
            return "control " + std::to_string(controlId) + " is read-only";
        // Inserting over a full selection replaces the old text, so an empty `text` clears the
        // edit.
        e->selectAll();
        e->insert(q); // as typed: masks and validators apply
        return {};
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        if (e->isReadOnly())
            return "control " + std::to_string(controlId) + " is read-only";
        e->selectAll();
        e->insertPlainText(q);
        return {};
    }
    // A drop-down list without an edit part has no lineEdit() and falls through to the error at
    // the end.
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) {
        c->lineEdit()->selectAll();
        c->lineEdit()->insert(q);
        return {};
    }
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
        // The text must fit the picker's own display format: under yyyy-MM-dd, "2024-05-01" parses
        // and "01.05.2024" does not. The range is tested here so that a date outside it is
        // reported; the minimum and maximum themselves are accepted.
        const QDate date = QDate::fromString(q.trimmed(), d->displayFormat());
        if (!date.isValid() || date < d->minimumDate() || date > d->maximumDate())
            return "control " + std::to_string(controlId) + " takes no date \"" + text.ToUtf8() + "\"";
        d->setDate(date); // DTN_DATETIMECHANGE follows from the picker's own signal
        return {};
    }
    return "control " + std::to_string(controlId) + " does not take typed text";
}

std::string Leave(CDialog& dialog, int controlId) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    // A control without the focus is left alone, and that counts as success. clearFocus passes the
    // focus to no other control, so until one takes it KeyTarget falls back to the dialog itself.
    if (h->widget->hasFocus() || h->widget->isAncestorOf(QApplication::focusWidget()))
        h->widget->clearFocus();
    return {};
}

std::string SetCheck(CDialog& dialog, int controlId, bool checked) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    auto* b = qobject_cast<QAbstractButton*>(h->widget.data());
    // Push buttons are QAbstractButtons too; being checkable tells check boxes and radio buttons
    // from them.
    if (!b || !b->isCheckable())
        return "control " + std::to_string(controlId) + " is not a check box or radio button";
    // Nothing to change: no click, no notification, and the focus stays where it is.
    if (b->isChecked() == checked)
        return {};
    b = FocusForClick(dialog, controlId, b, error);
    if (!b)
        return error;
    // The state is read again because a kill-focus handler run by FocusForClick may have set it.
    // If that handler has just checked the box the caller wants checked, a click now would clear
    // it.
    if (b->isChecked() != checked)
        b->click();
    return {};
}

std::string Choose(CDialog& dialog, int controlId, int index) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    QWidget* w = h->widget;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Qt uses -1 for "no selection", but here it is refused like any index past the end.
        if (index < 0 || index >= c->count())
            return "combo box " + std::to_string(controlId) + " has no item " + std::to_string(index);
        // setCurrentIndex does not emit the signal of a user's choice, so the notifications are
        // sent by hand in the order of a user's action. CBN_SELCHANGE follows the index change so
        // that its handler reads the new item; it is sent even when the item was already current.
        detail::NotifyParent(h, CBN_DROPDOWN);
        c->setCurrentIndex(index);
        detail::NotifyParent(h, CBN_SELCHANGE);
        detail::NotifyParent(h, CBN_CLOSEUP);
        return {};
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index >= l->count())
            return "list box " + std::to_string(controlId) + " has no item " + std::to_string(index);
        l->setCurrentRow(index);
        // Making a row current is not a click to Qt, so the click signal is emitted separately,
        // once the row is current.
        emit l->itemClicked(l->item(index));
        return {};
    }
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        if (index < 0 || index >= t->count())
            return "tab control " + std::to_string(controlId) + " has no tab " + std::to_string(index);
        t->setCurrentIndex(index);
        return {};
    }
    if (auto* s = qobject_cast<QSlider*>(w)) {
        // For a trackbar `index` is the position itself. Qt clamps it to the slider's range
        // instead of failing: 150 on a range of 0 to 100 ends at 100.
        s->setValue(index);
        return {};
    }
    return "control " + std::to_string(controlId) + " has no items to choose";
}

std::string Click(CDialog& dialog, int controlId) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    if (auto* b = qobject_cast<QAbstractButton*>(h->widget.data())) {
        b = FocusForClick(dialog, controlId, b, error);
        if (!b)
            return error;
        // If the click's handler runs DoModal, this returns after that dialog has ended. Whatever
        // is to operate the inner dialog has to be set up with WhenModalShown beforehand.
        b->click();
        return {};
    }
    // A Win32 static reports clicks to its parent under SS_NOTIFY alone; without that style the
    // click is refused, not silently lost.
    if (h->kind == ControlKind::Static && (h->style & SS_NOTIFY)) {
        SendMouse(h->widget, QEvent::MouseButtonPress, Qt::LeftButton);
        SendMouse(h->widget, QEvent::MouseButtonRelease, Qt::LeftButton);
        return {};
    }
    return "control " + std::to_string(controlId) + " cannot be clicked";
}

std::string DoubleClick(CDialog& dialog, int controlId) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    // A list box gets its double-click on the current item, so choose the row first. With no
    // current item it takes the plain mouse events below.
    if (auto* l = qobject_cast<QListWidget*>(h->widget.data()); l && l->currentItem()) {
        emit l->itemDoubleClicked(l->currentItem());
        return {};
    }
    // Qt's order for a double-click: the second press arrives as MouseButtonDblClick, not as
    // another MouseButtonPress, and each has its release.
    SendMouse(h->widget, QEvent::MouseButtonPress, Qt::LeftButton);
    SendMouse(h->widget, QEvent::MouseButtonRelease, Qt::LeftButton);
    SendMouse(h->widget, QEvent::MouseButtonDblClick, Qt::LeftButton);
    SendMouse(h->widget, QEvent::MouseButtonRelease, Qt::LeftButton);
    return {};
}

namespace {

// The key of a virtual-key code and the widget a key goes to: the dialog's focused control, else
// the dialog itself. Returns an error text when the dialog is closed or the key unknown.
std::string KeyTarget(CDialog& dialog, unsigned virtualKey, Qt::Key& key, QWidget*& target) {
    if (!dialog.m_hWnd)
        return Describe(dialog) + " is not open";
    key = QtKey(virtualKey);
    if (key == Qt::Key_unknown)
        return "key " + std::to_string(virtualKey) + " is not supported";
    // The focus may be in another window or nowhere. A focused control on a tab page inside this
    // dialog still counts, since isAncestorOf looks through all levels of one window.
    target = QApplication::focusWidget();
    if (!target || !dialog.m_hWnd->widget->isAncestorOf(target))
        target = dialog.m_hWnd->widget;
    return {};
}

} // namespace

// The target is worked out anew on each call, so if a press moves the focus, a release sent by a
// second call goes to the newly focused control. PressKey ties its release to the widget of the
// press.
std::string SendKey(CDialog& dialog, unsigned virtualKey, bool down) {
    Qt::Key key = Qt::Key_unknown;
    QWidget* target = nullptr;
    if (std::string error = KeyTarget(dialog, virtualKey, key, target); !error.empty())
        return error;
    // The event carries a key but no text, so a letter reaches key handlers without being typed
    // into an edit; SetText is the way to enter text.
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return {};
}

std::string PressKey(CDialog& dialog, unsigned virtualKey) {
    Qt::Key key = Qt::Key_unknown;
    QWidget* target = nullptr;
    if (std::string error = KeyTarget(dialog, virtualKey, key, target); !error.empty())
        return error;
    // The press may end the dialog. Its window may go, which the test of m_hWnd below covers, but
    // the CDialog object itself has to outlive the event.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The release goes where the press went while that is still there: the focused control, or
    // the dialog itself when no control holds the focus (windows that act on the release).
    if (dialog.m_hWnd && (QApplication::focusWidget() == target || target == dialog.m_hWnd->widget)) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    return {};
}

std::string Close(CDialog& dialog) {
    if (!dialog.m_hWnd)
        return Describe(dialog) + " is not open";
    // close() sends a close event that the widget may refuse. Its result is not looked at, so
    // success here means that the dialog was asked to close.
    dialog.m_hWnd->widget->close();
    return {};
}

namespace {

// The middle of the part of a cell (or header) that the list shows, where a person clicks a column
// wider than the list; none when the cell lies wholly beyond the list's width.
std::optional<QPoint> Visible_Centre(const detail::ReportView* view, const QRect& cell, int y) {
    // `right` is exclusive, unlike QRect::right(). A cell at -50, 400 wide, in a list 300 wide is
    // clipped to 0..300 and gives x = 299 / 2 = 149. A cell at -120, 100 wide, gives left 0 and
    // right -20, hence none.
    const int left = std::max(cell.left(), 0);
    const int right = std::min(cell.left() + cell.width(), view->ClientWidth());
    if (right <= left)
        return std::nullopt;
    return QPoint((left + right - 1) / 2, y);
}

} // namespace

std::string ClickListCell(CDialog& dialog, int controlId, int row, int column, Mouse action, unsigned keys) {
    std::string error;
    detail::ReportView* view = ListOf(dialog, controlId, error);
    if (!view)
        return error;
    const int rows = static_cast<int>(view->rows.size());
    if (row < -1 || row >= rows || column < 0 || column >= static_cast<int>(view->columns.size()))
        return "list " + std::to_string(controlId) + " has no cell " + std::to_string(row) + "," +
               std::to_string(column);
    QRect cell;
    if (row >= 0) {
        // Scrolling comes before CellRect, whose answer depends on the scroll position. FALSE asks
        // for the whole row, not a part of it.
        HWND__::Of(view)->wnd->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        cell = view->CellRect(row, column);
    } else {
        // The empty space under the last row (or under the header of an empty list).
        const QRect last = view->CellRect(std::min(rows, view->TopIndex() + view->CountPerPage()), column);
        // Row -1 aims at the slot after the last row: with 3 rows, TopIndex 0 and CountPerPage 10,
        // min(3, 10) gives slot 3. With 50 rows it gives slot 10, just past the page, and the
        // height test decides whether that is on show.
        cell = rows == 0 ? view->CellRect(0, column) : last;
        // QRect::bottom() is the last pixel row inside the cell, so a value equal to the client
        // height is already outside.
        if (cell.bottom() >= view->ClientHeight())
            return "list " + std::to_string(controlId) + " has no empty space to click";
    }
    const std::optional<QPoint> visible = Visible_Centre(view, cell, cell.center().y());
    if (!visible)
        return "list " + std::to_string(controlId) + " does not show column " + std::to_string(column);
    const QPoint at = *visible;
    const Qt::KeyboardModifiers m = Keys(keys);
    const Qt::MouseButton button = action == Mouse::RightClick ? Qt::RightButton : Qt::LeftButton;
    // The move goes first, as a real pointer arrives before it presses, so hover handling has run
    // by the time of the press.
    SendMouseAt(view, QEvent::MouseMove, Qt::NoButton, at, m);
    SendMouseAt(view, QEvent::MouseButtonPress, button, at, m);
    SendMouseAt(view, QEvent::MouseButtonRelease, button, at, m);
    // A double-click follows a complete single click, so the list handles the first click, with
    // its selection change, before the second.
    if (action == Mouse::DoubleClick) {
        SendMouseAt(view, QEvent::MouseButtonDblClick, button, at, m);
        SendMouseAt(view, QEvent::MouseButtonRelease, button, at, m);
    }
    return {};
}

std::string CheckListRow(CDialog& dialog, int controlId, int row, bool checked) {
    std::string error;
    detail::ReportView* view = ListOf(dialog, controlId, error);
    if (!view)
        return error;
    if (!(view->extendedStyle & LVS_EX_CHECKBOXES))
        return "list " + std::to_string(controlId) + " has no check boxes";
    if (row < 0 || row >= static_cast<int>(view->rows.size()))
        return "list " + std::to_string(controlId) + " has no row " + std::to_string(row);
    // The state image index sits in bits 12 to 15, and image 2 is the ticked box: 2 << 12 =
    // 0x2000. The mask drops the selection and focus bits; 0x1000 (image 1) and 0 both read as
    // unchecked.
    const bool now =
        (view->rows[static_cast<std::size_t>(row)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    if (now == checked)
        return {};
    // The row is scrolled into view first, since the check box's position is taken from where the
    // row then stands.
    HWND__::Of(view)->wnd->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    const QPoint at = view->CheckBoxRect(row).center();
    SendMouseAt(view, QEvent::MouseMove, Qt::NoButton, at, Qt::NoModifier);
    SendMouseAt(view, QEvent::MouseButtonPress, Qt::LeftButton, at, Qt::NoModifier);
    SendMouseAt(view, QEvent::MouseButtonRelease, Qt::LeftButton, at, Qt::NoModifier);
    return {};
}

std::string ClickListHeader(CDialog& dialog, int controlId, int column) {
    std::string error;
    detail::ReportView* view = ListOf(dialog, controlId, error);
    if (!view)
        return error;
    // A header height of 0 means that no header is shown, so there is nothing to click even for a
    // valid column.
    if (column < 0 || column >= static_cast<int>(view->columns.size()) || view->HeaderHeight() == 0)
        return "list " + std::to_string(controlId) + " has no header " + std::to_string(column);
    // The top row's cell lends just its horizontal extent, which the header shares; the height
    // comes from the middle of the header.
    const std::optional<QPoint> at =
        Visible_Centre(view, view->CellRect(view->TopIndex(), column), view->HeaderHeight() / 2);
    if (!at)
        return "list " + std::to_string(controlId) + " does not show column " + std::to_string(column);
    SendMouseAt(view, QEvent::MouseButtonPress, Qt::LeftButton, *at, Qt::NoModifier);
    SendMouseAt(view, QEvent::MouseButtonRelease, Qt::LeftButton, *at, Qt::NoModifier);
    return {};
}

std::string MoveMouse(CDialog& dialog, int controlId, int x, int y) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    // The point is passed on without a range check, so it may lie outside the control.
    SendMouseAt(h->widget, QEvent::MouseMove, Qt::NoButton, QPoint(x, y), Qt::NoModifier);
    return {};
}

std::string LeaveMouse(CDialog& dialog, int controlId) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    // Just the Leave event is sent; the cursor position stays where the last mouse action put it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(h->widget, &leave);
    return {};
}

// Press and release are separate calls, each looking the control up again, so moves or other
// actions can come between them.
std::string PressMouse(CDialog& dialog, int controlId, int x, int y, bool down) {
    std::string error;
    HWND__* h = Control(dialog, controlId, error);
    if (!h)
        return error;
    SendMouseAt(h->widget, down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::LeftButton,
                QPoint(x, y), Qt::NoModifier);
    return {};
}

std::string ListCells(CDialog& dialog, int controlId, std::vector<ListCell>& cells) {
    std::string error;
    detail::ReportView* view = ListOf(dialog, controlId, error);
    if (!view)
        return error;
    // Cleared after the list is found: on an error the caller's vector keeps what it held.
    cells.clear();
    QWidget* picture = dialog.m_hWnd->widget;
    for (int row = 0; row < static_cast<int>(view->rows.size()); ++row) {
        const std::vector<QString>& texts = view->rows[static_cast<std::size_t>(row)].texts;
        for (int column = 0; column < static_cast<int>(view->columns.size()); ++column) {
            // Rows scrolled out of view are listed too, with rectangles that lie outside the
            // list's visible part.
            const QRect cell = view->CellRect(row, column);
            const QPoint top_left = view->mapTo(picture, cell.topLeft());
            ListCell item;
            item.row = row;
            item.column = column;
            // RECT's right and bottom are exclusive, hence left plus width: a cell at 10, 80 wide,
            // ends at 90, where QRect::right() would say 89.
            item.rect = {top_left.x(), top_left.y(), top_left.x() + cell.width(),
                         top_left.y() + cell.height()};
            // A row may hold fewer texts than the list has columns; the cells left over keep an
            // empty text.
            if (column < static_cast<int>(texts.size()))
                item.text = CString(texts[static_cast<std::size_t>(column)].toStdU16String());
            cells.push_back(item);
        }
    }
    return {};
}

std::string SavePng(CDialog& dialog, const std::string& path) {
    if (!dialog.m_hWnd || !dialog.m_hWnd->widget)
        return Describe(dialog) + " is not open";
    // grab() has the widget and its children paint into the pixmap, so the picture does not depend
    // on other windows covering the dialog.
    const QPixmap picture = dialog.m_hWnd->widget->grab();
    // The format is given outright, so the file is a PNG whatever extension `path` has.
    if (!picture.save(QString::fromStdString(path), "PNG"))
        return "cannot write " + path;
    return {};
}

} // namespace host::gui::automation
