// The default handling of control messages: what Win32's control classes do with BM_, EM_, CB_,
// LB_, PBM_, TBM_ and TCM_ messages, carried out on the Qt widgets. Changes made this way notify
// nothing, except edit text changes, which send EN_CHANGE as on Win32.

#include "host/gui/dc/font_map.h"
#include "host/gui/list_view_widget.h"
#include "host/gui/window_impl.h"
#include "host/os/clock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextBlock>

#include <cwchar>

namespace host::gui::detail {
namespace {

// Silences a control's notifications while code changes it.
class Quiet {
public:
    // The previous flag is saved, not assumed false, so nested use works: if the window was
    // already quiet, the inner object puts back true and the outer silence holds until its own
    // scope ends. The window must outlive this object, because the destructor writes to it.
    explicit Quiet(HWND__* h) : m_h(h), m_old(h->quiet) { h->quiet = true; }
    ~Quiet() { m_h->quiet = m_old; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    HWND__* m_h;
    bool m_old;
};

CString TextArg(LPARAM l) {
    return CString(reinterpret_cast<LPCTSTR>(l));
}

// Copies text into a caller's buffer of `size` wide characters (Win32 WM_GETTEXT/CB_GETLBTEXT).
LRESULT CopyOut(const CString& text, LPARAM buffer, std::size_t size) {
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    // With no buffer the result is the text's length, and nothing is written.
    if (!out)
        return text.GetLength();
    const std::wstring wide(text.GetString());
    // A size of 0 means no limit, which CB_GETLBTEXT and LB_GETTEXT pass because those messages
    // carry no buffer size. Otherwise one place is kept for the terminator: "Hello" with size 4
    // copies "Hel" and returns 3.
    const std::size_t n = size == 0 ? wide.size() : std::min(wide.size(), size - 1);
    std::wmemcpy(out, wide.c_str(), n);
    out[n] = L'\0';
    return static_cast<LRESULT>(n);
}

// Searches in a circle, beginning after `start` and testing `start` itself last. Case is ignored;
// `exact` compares the whole item, otherwise a matching beginning is enough. The -1 for no match
// doubles as CB_ERR and LB_ERR for the callers.
int FindItem(const QStringList& items, int start, const QString& text, bool exact) {
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
        // With 5 items and start 2 the order is 3, 4, 0, 1, 2. A start of -1 gives 0, 1, 2 and so
        // on, a search from the top. An empty list never gets here, so there is no division by
        // zero.
        const int i = (start + 1 + k + n) % n;
        const QString& item = items[i];
        if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QStringList ComboItems(const QComboBox* c) {
    QStringList list;
    for (int i = 0; i < c->count(); ++i)
        list << c->itemText(i);
    return list;
}

QStringList ListItems(const QListWidget* l) {
    QStringList list;
    for (int i = 0; i < l->count(); ++i)
        list << l->item(i)->text();
    return list;
}

// Like the other handlers below, sets `handled` to true first and takes it back in the default
// case, so a new case counts as handled without further work.
LRESULT ButtonMessage(HWND__* h, QAbstractButton* b, UINT message, WPARAM w, bool& handled) {
    handled = true;
    auto* box = qobject_cast<QCheckBox*>(b);
    switch (message) {
    case BM_GETCHECK:
        // The partial state has to be tested first: Qt's isChecked() is also true for a partially
        // checked box, so the plain test would report it as BST_CHECKED.
        if (box && box->isTristate())
            return box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                   : box->isChecked()                        ? BST_CHECKED
                                                             : BST_UNCHECKED;
        return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        Quiet quiet(h);
        // Only a check box can show the third state. Any other checkable button given
        // BST_INDETERMINATE falls to the next branch and is unchecked, since w is not BST_CHECKED.
        if (box && w == BST_INDETERMINATE) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        } else if (b->isCheckable()) {
            b->setChecked(w == BST_CHECKED);
        }
        return 0;
    }
    case BM_GETSTATE:
        return (b->isChecked() ? BST_CHECKED : 0) | (b->isDown() ? BST_PUSHED : 0) |
               (b->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        b->setDown(w != 0);
        return 0;
    case BM_CLICK:
        // No Quiet here, unlike BM_SETCHECK: click() is meant to act as a user's click, with Qt's
        // signals sent. Qt ignores it on a disabled button.
        b->click();
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, which hold the button's own style, are replaced; the general
        // window style bits above them stay. For example 0x50010000 with w = 0x000B becomes
        // 0x5001000B. The repaint that follows lets a style read while painting take effect.
        h->style = (h->style & ~0xFFFFu) | static_cast<DWORD>(w & 0xFFFF);
        b->update();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT LineEditMessage(HWND__* h, QLineEdit* e, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    switch (message) {
    case EM_SETSEL: {
        const int len = static_cast<int>(e->text().size());
        // Going through LONG keeps the sign of a 32-bit -1 even where WPARAM is a wider unsigned
        // type. The tests for negative values below depend on this.
        int start = static_cast<int>(static_cast<LONG>(w));
        int end = static_cast<int>(static_cast<LONG>(l));
        if (start < 0) {
            e->deselect();
            return 0;
        }
        // A negative end means the end of the text, so 0 and -1 on a text of 5 characters gives
        // setSelection(0, 5), the whole text.
        if (end < 0 || end > len)
            end = len;
        // Qt refuses a start beyond the text and would leave the old selection in place. An end
        // before the start is allowed: 4 and 1 give a length of -3, which selects backwards and
        // leaves the caret at 1.
        start = std::min(start, len);
        e->setSelection(start, end - start);
        return 0;
    }
    case EM_GETSEL: {
        // Qt reports -1 as the selection's start when nothing is selected, so the caret position
        // stands in for both ends.
        const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        const int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
        if (w)
            *reinterpret_cast<DWORD*>(w) = static_cast<DWORD>(start);
        if (l)
            *reinterpret_cast<DWORD*>(l) = static_cast<DWORD>(end);
        // The return value has just 16 bits for each end; the optional DWORD outputs above carry
        // the full positions.
        return MAKELPARAM(start, end);
    }
    case EM_REPLACESEL:
        // insert() replaces the selected text, or inserts at the caret if there is none. There is
        // no Quiet because this is a text change that must send EN_CHANGE.
        e->insert(ToQt(TextArg(l)));
        return 0;
    case EM_LIMITTEXT:
        e->setMaxLength(w == 0 ? 0x7FFFFFFE : static_cast<int>(w));
        return 0;
    case EM_GETLIMITTEXT:
        return e->maxLength();
    case EM_SETREADONLY:
        e->setReadOnly(w != 0);
        // The style bit is kept in step with the widget, so that code reading h->style sees the
        // same read-only state as the user does.
        h->style = w ? (h->style | ES_READONLY) : (h->style & ~ES_READONLY);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        // Only zero or non-zero matters: the character passed in w is not used, and Qt's password
        // mode draws its own.
        e->setEchoMode(w ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case EM_SCROLLCARET:
        e->end(e->hasSelectedText());
        return TRUE;
    case EM_GETMODIFY:
        return e->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        e->setModified(w != 0);
        return 0;
    case EM_GETLINECOUNT:
        return 1;
    default:
        handled = false;
        return 0;
    }
}

LRESULT TextEditMessage(HWND__* h, QPlainTextEdit* e, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    // textCursor() returns a copy. Moving it changes nothing on screen until setTextCursor() hands
    // it back, as EM_SETSEL does; inserting text through it edits the document at once, so
    // EM_REPLACESEL needs no such step.
    QTextCursor cursor = e->textCursor();
    switch (message) {
    case EM_SETSEL: {
        const int len = static_cast<int>(e->toPlainText().size());
        int start = static_cast<int>(static_cast<LONG>(w));
        int end = static_cast<int>(static_cast<LONG>(l));
        if (start < 0) {
            cursor.clearSelection();
        } else {
            if (end < 0 || end > len)
                end = len;
            cursor.setPosition(std::min(start, len));
            // KeepAnchor leaves the anchor at the start set just before and moves only the caret,
            // which makes the span between them the selection.
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        }
        e->setTextCursor(cursor);
        return 0;
    }
    case EM_GETSEL:
        return MAKELPARAM(cursor.selectionStart(), cursor.selectionEnd());
    case EM_REPLACESEL:
        cursor.insertText(ToQt(TextArg(l)));
        return 0;
    case EM_SETREADONLY:
        e->setReadOnly(w != 0);
        h->style = w ? (h->style | ES_READONLY) : (h->style & ~ES_READONLY);
        return TRUE;
    case EM_SCROLLCARET:
        e->ensureCursorVisible();
        return TRUE;
    case EM_GETLINECOUNT:
        return e->document()->blockCount();
    case EM_LIMITTEXT:
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT ComboMessage(HWND__* h, QComboBox* c, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    // Covers the whole switch, so selection changes made by Qt as a side effect, for instance when
    // an item is inserted or removed, are silenced along with the direct ones.
    Quiet quiet(h);
    const int count = c->count();
    // Means an item index in most cases, and the item to search after in the find and select
    // cases. A w of -1 stays -1 here.
    const int index = static_cast<int>(static_cast<LONG>(w));
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const int before = c->currentIndex();
        // The typed text is saved before the insertion because selecting an item, or clearing the
        // selection again, overwrites the edit field.
        const QString edit = c->isEditable() ? c->currentText() : QString();
        // An index outside the list appends: with 3 items, both -1 and 7 insert at 3. The position
        // really used is returned.
        const int at = message == CB_ADDSTRING || index < 0 || index > count ? count : index;
        c->insertItem(at, ToQt(TextArg(l)));
        // Win32 selects nothing when items are added; Qt would select the first.
        if (before < 0) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(edit);
        }
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= count)
            return CB_ERR;
        c->removeItem(index);
        return c->count();
    case CB_RESETCONTENT:
        c->clear();
        return 0;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return c->currentIndex();
    case CB_SETCURSEL:
        // An index of -1 is the normal way to clear the selection. It also returns CB_ERR, so that
        // result does not by itself mean that nothing was done.
        if (index < 0 || index >= count) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->setEditText(QString());
            return CB_ERR;
        }
        c->setCurrentIndex(index);
        return index;
    case CB_GETLBTEXT:
        if (index < 0 || index >= count)
            return CB_ERR;
        return CopyOut(FromQt(c->itemText(index)), l, 0);
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= count)
            return CB_ERR;
        return c->itemText(index).toStdU16String().size();
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindItem(ComboItems(c), index, ToQt(TextArg(l)), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = FindItem(ComboItems(c), index, ToQt(TextArg(l)), false);
        // Without a match the current selection is left alone, and the -1 returned is CB_ERR.
        if (found >= 0)
            c->setCurrentIndex(found);
        return found;
    }
    case CB_SETITEMDATA:
        if (index < 0 || index >= count)
            return CB_ERR;
        // Stored as a 64-bit integer so that a pointer passed as item data survives. An item that
        // was never given data reads back as 0, since an empty QVariant converts to 0.
        c->setItemData(index, QVariant::fromValue<qlonglong>(l));
        return TRUE;
    case CB_GETITEMDATA:
        if (index < 0 || index >= count)
            return CB_ERR;
        return static_cast<LRESULT>(c->itemData(index).toLongLong());
    case CB_SHOWDROPDOWN:
        if (w)
            c->showPopup();
        else
            c->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->view() && c->view()->isVisible() ? TRUE : FALSE;
    case CB_LIMITTEXT:
        // A combo box has a line edit only while it is editable; for a plain drop-down list the
        // message is accepted without effect.
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(w == 0 ? 0x7FFFFFFE : static_cast<int>(w));
        return TRUE;
    case CB_SETEDITSEL:
        if (c->lineEdit()) {
            // Both ends share l as 16-bit halves, so the cast to short is what turns 0xFFFF back
            // into -1. Halves of 0 and -1 on a text of 5 characters select all 5.
            const int start = static_cast<short>(LOWORD(l));
            const int end = static_cast<short>(HIWORD(l));
            const int len = static_cast<int>(c->lineEdit()->text().size());
            if (start < 0)
                c->lineEdit()->deselect();
            else
                c->lineEdit()->setSelection(std::min(start, len),
                                            (end < 0 || end > len ? len : end) - std::min(start, len));
        }
        return TRUE;
    default:
        handled = false;
        return 0;
    }
}

LRESULT ListMessage(HWND__* h, QListWidget* list, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    Quiet quiet(h);
    const int count = list->count();
    const int index = static_cast<int>(static_cast<LONG>(w));
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const int at = message == LB_ADDSTRING || index < 0 || index > count ? count : index;
        auto* item = new QListWidgetItem(ToQt(TextArg(l)));
        // The height set by LB_SETITEMHEIGHT is remembered as a property of the widget, because Qt
        // keeps size hints per item and a new item would otherwise miss it. It also survives
        // LB_RESETCONTENT.
        const QVariant height = list->property("itemHeight");
        if (height.isValid())
            item->setSizeHint(QSize(0, height.toInt()));
        // The list owns the item from here on.
        list->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING:
        if (index < 0 || index >= count)
            return LB_ERR;
        // takeItem() removes the item and gives up its ownership, so it has to be deleted here or
        // it would leak.
        delete list->takeItem(index);
        return list->count();
    case LB_RESETCONTENT:
        list->clear();
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL: {
        const int row = list->currentRow();
        // Qt keeps the current row apart from the selection, so a row can be current without being
        // selected; that counts as no selection here. The row test comes first because item(-1) is
        // null.
        return row >= 0 && list->item(row)->isSelected() ? row : LB_ERR;
    }
    case LB_SETCURSEL:
        if (index < 0 || index >= count) {
            // Both steps are needed, for the same reason: one drops the highlight, the other the
            // current row.
            list->clearSelection();
            list->setCurrentRow(-1);
            return LB_ERR;
        }
        list->setCurrentRow(index);
        return index;
    case LB_GETTEXT:
        if (index < 0 || index >= count)
            return LB_ERR;
        return CopyOut(FromQt(list->item(index)->text()), l, 0);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count)
            return LB_ERR;
        return list->item(index)->text().toStdU16String().size();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return FindItem(ListItems(list), index, ToQt(TextArg(l)), message == LB_FINDSTRINGEXACT);
    case LB_SETITEMDATA:
        if (index < 0 || index >= count)
            return LB_ERR;
        list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(l));
        return TRUE;
    case LB_GETITEMDATA:
        if (index < 0 || index >= count)
            return LB_ERR;
        return static_cast<LRESULT>(list->item(index)->data(Qt::UserRole).toLongLong());
    case LB_SETITEMHEIGHT:
        // Recorded for items added later, then applied to the existing ones. The width of 0 is a
        // valid hint, so only the height is being asked for.
        list->setProperty("itemHeight", static_cast<int>(LOWORD(l)));
        for (int i = 0; i < count; ++i)
            list->item(i)->setSizeHint(QSize(0, static_cast<int>(LOWORD(l))));
        return 0;
    case LB_GETITEMHEIGHT: {
        const QVariant height = list->property("itemHeight");
        return height.isValid() ? height.toInt() : list->fontMetrics().height();
    }
    case LB_GETSEL:
        if (index < 0 || index >= count)
            return LB_ERR;
        return list->item(index)->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT:
        return static_cast<LRESULT>(list->selectedItems().size());
    default:
        handled = false;
        return 0;
    }
}

LRESULT ProgressMessage(HWND__* h, QProgressBar* bar, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    // The range, position and step live in the window's fields, and this copies them to the bar.
    // An upper bound below the lower one is raised to it, as std::clamp needs ordered bounds. The
    // range goes first because Qt ignores a value outside the current range.
    auto apply = [&] {
        bar->setRange(h->progressLower, std::max(h->progressLower, h->progressUpper));
        bar->setValue(
            std::clamp(h->progressPos, h->progressLower, std::max(h->progressLower, h->progressUpper)));
        ReportProgress(h);
    };
    const int oldPos = h->progressPos;
    switch (message) {
    case PBM_SETRANGE: {
        // The old range is packed into 16-bit halves, also for PBM_SETRANGE32; PBM_GETRANGE
        // returns a single bound in full.
        const LRESULT old = MAKELPARAM(h->progressLower, h->progressUpper);
        // The halves are unsigned here, so this form covers 0 to 65535. Negative or larger bounds
        // need PBM_SETRANGE32.
        h->progressLower = LOWORD(l);
        h->progressUpper = HIWORD(l);
        apply();
        return old;
    }
    case PBM_SETRANGE32: {
        const LRESULT old = MAKELPARAM(h->progressLower, h->progressUpper);
        h->progressLower = static_cast<int>(static_cast<LONG>(w));
        h->progressUpper = static_cast<int>(static_cast<LONG>(l));
        apply();
        return old;
    }
    case PBM_GETRANGE:
        return w ? h->progressLower : h->progressUpper;
    case PBM_SETPOS:
        h->progressPos = std::clamp(static_cast<int>(static_cast<LONG>(w)), h->progressLower,
                                    std::max(h->progressLower, h->progressUpper));
        apply();
        return oldPos;
    case PBM_DELTAPOS:
        // Clamped, not wrapped as in PBM_STEPIT: in a range of 0 to 100, a position of 95 moved by
        // 10 stops at 100.
        h->progressPos = std::clamp(h->progressPos + static_cast<int>(static_cast<LONG>(w)), h->progressLower,
                                    std::max(h->progressLower, h->progressUpper));
        apply();
        return oldPos;
    case PBM_SETSTEP: {
        const int old = h->progressStep;
        h->progressStep = static_cast<int>(static_cast<LONG>(w));
        return old;
    }
    case PBM_STEPIT:
        h->progressPos += h->progressStep;
        // In a range of 0 to 100 with step 10, a position of 90 goes to 100 and stays there; 95
        // would reach 105 and goes back to 0.
        if (h->progressPos > h->progressUpper) // past the end the bar starts over
            h->progressPos = h->progressLower;
        apply();
        return oldPos;
    case PBM_GETPOS:
        return h->progressPos;
    default:
        handled = false;
        return 0;
    }
}

LRESULT SliderMessage(HWND__* h, QSlider* s, UINT message, WPARAM, LPARAM l, bool& handled) {
    handled = true;
    Quiet quiet(h);
    switch (message) {
    case TBM_GETPOS:
        return s->value();
    case TBM_SETPOS:
        s->setValue(static_cast<int>(static_cast<LONG>(l)));
        return 0;
    case TBM_SETRANGE:
        // The halves are signed, unlike those of PBM_SETRANGE: 0xFFCE and 50 give a range of -50
        // to 50. Qt moves the slider's value into the new range if it lies outside.
        s->setRange(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 0;
    case TBM_SETRANGEMIN:
        s->setMinimum(static_cast<int>(static_cast<LONG>(l)));
        return 0;
    case TBM_SETRANGEMAX:
        s->setMaximum(static_cast<int>(static_cast<LONG>(l)));
        return 0;
    case TBM_GETRANGEMIN:
        return s->minimum();
    case TBM_GETRANGEMAX:
        return s->maximum();
    default:
        handled = false;
        return 0;
    }
}

QDate DateOf(const SYSTEMTIME& time) {
    // The time of day is ignored. An impossible date such as 30 February gives an invalid QDate,
    // which callers must test for.
    return QDate(time.wYear, time.wMonth, time.wDay);
}

void PutDate(const QDate& date, SYSTEMTIME& time) {
    time = SYSTEMTIME{};
    time.wYear = static_cast<WORD>(date.year());
    time.wMonth = static_cast<WORD>(date.month());
    time.wDay = static_cast<WORD>(date.day());
    // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0; the remainder turns 7
    // into 0 and leaves the other days unchanged.
    time.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
}

LRESULT DateMessage(HWND__* h, QDateEdit* d, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = true;
    switch (message) {
    case DTM_GETSYSTEMTIME:
        if (l == 0)
            return GDT_NONE;
        PutDate(d->date(), *reinterpret_cast<SYSTEMTIME*>(l));
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        if (l == 0 || w != GDT_VALID)
            return FALSE;
        const QDate date = DateOf(*reinterpret_cast<const SYSTEMTIME*>(l));
        // Checked before anything is changed, so a refused date leaves the control as it was and
        // the caller gets FALSE instead of a date moved to the nearest bound.
        if (!date.isValid() || date < d->minimumDate() || date > d->maximumDate())
            return FALSE;
        Quiet quiet(h);
        d->setDate(date);
        return TRUE;
    }
    case DTM_GETRANGE: {
        if (l == 0)
            return 0;
        // The caller passes an array of two entries, the minimum first and the maximum second.
        auto* range = reinterpret_cast<SYSTEMTIME*>(l);
        PutDate(d->minimumDate(), range[0]);
        PutDate(d->maximumDate(), range[1]);
        return GDTR_MIN | GDTR_MAX;
    }
    case DTM_SETRANGE: {
        if (l == 0)
            return FALSE;
        const auto* range = reinterpret_cast<const SYSTEMTIME*>(l);
        // A bound whose flag is missing keeps its current value and its array entry is not read.
        // The order test below therefore also catches a new minimum that lies after the existing
        // maximum.
        const QDate minimum = (w & GDTR_MIN) ? DateOf(range[0]) : d->minimumDate();
        const QDate maximum = (w & GDTR_MAX) ? DateOf(range[1]) : d->maximumDate();
        if (!minimum.isValid() || !maximum.isValid() || maximum < minimum)
            return FALSE;
        Quiet quiet(h);
        d->setDateRange(minimum, maximum);
        return TRUE;
    }
    default:
        handled = false;
        return 0;
    }
}

LRESULT TabMessage(HWND__* h, QTabBar* t, UINT message, WPARAM w, bool& handled) {
    handled = true;
    Quiet quiet(h);
    const int index = static_cast<int>(static_cast<LONG>(w));
    switch (message) {
    case TCM_GETITEMCOUNT:
        return t->count();
    case TCM_GETCURSEL:
        return t->currentIndex();
    case TCM_SETCURSEL: {
        // Read before the change, because the message returns the tab that was selected until now.
        const int old = t->currentIndex();
        if (index < 0 || index >= t->count())
            return -1;
        t->setCurrentIndex(index);
        return old;
    }
    case TCM_DELETEITEM:
        if (index < 0 || index >= t->count())
            return FALSE;
        t->removeTab(index);
        return TRUE;
    case TCM_DELETEALLITEMS:
        // The remaining tabs move down after a removal, so taking index 0 until none are left
        // reaches them all.
        while (t->count() > 0)
            t->removeTab(0);
        return TRUE;
    default:
        handled = false;
        return 0;
    }
}

} // namespace

CString GetText(const HWND__* h) {
    if (!h || !h->widget)
        return CString();
    QWidget* w = h->widget;
    if (h->isDialog)
        return FromQt(w->windowTitle());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return FromQt(e->text());
    // Qt separates lines with a single \n, Win32 edits with \r\n. SetText makes the opposite
    // change, and lengths taken from this text count two characters for a line break.
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return FromQt(e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    if (auto* c = qobject_cast<QComboBox*>(w))
        return FromQt(c->currentText());
    if (auto* d = qobject_cast<QDateEdit*>(w))
        return FromQt(d->text());
    // Other controls return the text SetText stored, not what the widget displays, which can
    // differ: a label shows the result of ShownStaticText, or a picture with no text at all.
    return FromQt(w->property("winText").toString());
}

void SetText(HWND__* h, const CString& text) {
    if (!h || !h->widget)
        return;
    QWidget* w = h->widget;
    const QString q = ToQt(text);
    if (h->isDialog) {
        w->setWindowTitle(q);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q); // EN_CHANGE follows from the edit's own signal
        return;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString plain = q;
        e->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return;
    }
    // Edits have returned by now and hold their own text. For the rest, the text is stored before
    // the type is looked at, so GetText can return it even if no branch below shows it.
    w->setProperty("winText", q);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        Quiet quiet(h);
        // A combo box that is not editable keeps its selection; its displayed text comes from the
        // selected item.
        if (c->isEditable())
            c->setEditText(q);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // A QLabel holds either text or a picture, and setText() would discard the picture.
        if (l->pixmap().isNull())
            l->setText(ShownStaticText(q, h->style));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(q);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(q);
    }
    w->update();
}

// Serves combo boxes and list boxes alike. On false, for a bad index or another kind of control,
// `text` is left untouched.
bool ItemText(const HWND__* h, int index, CString& text) {
    if (!h || !h->widget)
        return false;
    if (auto* c = qobject_cast<QComboBox*>(h->widget.data())) {
        if (index < 0 || index >= c->count())
            return false;
        text = FromQt(c->itemText(index));
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(h->widget.data())) {
        if (index < 0 || index >= l->count())
            return false;
        text = FromQt(l->item(index)->text());
        return true;
    }
    return false;
}

int InsertTab(HWND__* h, int index, const CString& text) {
    auto* t = h && h->widget ? qobject_cast<QTabBar*>(h->widget.data()) : nullptr;
    if (!t)
        return -1;
    Quiet quiet(h);
    // An index out of range goes to the nearest end: with 3 tabs, 9 inserts at 3 and -1 at 0.
    // Quiet matters even here, since Qt makes the first tab inserted into an empty bar the current
    // one.
    return t->insertTab(std::clamp(index, 0, t->count()), ToQt(text));
}

// Text and font messages are answered first, the same way for every kind of widget; the rest go to
// the handler for the widget's type. A result of 0 can be a real answer, so callers must look at
// `handled` to tell whether the message was dealt with.
LRESULT ControlMessage(HWND__* h, UINT message, WPARAM w, LPARAM l, bool& handled) {
    handled = false;
    if (!h || !h->widget)
        return 0;
    QWidget* widget = h->widget;
    switch (message) {
    case WM_SETTEXT:
        handled = true;
        SetText(h, TextArg(l));
        return TRUE;
    case WM_GETTEXT:
        handled = true;
        return CopyOut(GetText(h), l, static_cast<std::size_t>(w));
    case WM_GETTEXTLENGTH:
        handled = true;
        return GetText(h).GetLength();
    case WM_SETFONT: {
        handled = true;
        CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(w));
        LOGFONT lf{};
        // A null or unreadable font leaves both the widget's font and h->font as they were, yet
        // the message still counts as handled. On success h->font is what WM_GETFONT reports,
        // while the widget gets the Qt font resolved from the LOGFONT.
        if (font && font->GetLogFont(&lf)) {
            h->font = font;
            widget->setFont(host::gui::dc::ResolveFont(lf).font);
        }
        return 0;
    }
    case WM_GETFONT:
        handled = true;
        return h->font ? reinterpret_cast<LRESULT>(static_cast<HFONT>(*h->font)) : 0;
    default:
        break;
    }
    if (auto* v = dynamic_cast<ReportView*>(widget))
        return ListViewMessage(h, v, message, w, l, handled);
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return ButtonMessage(h, b, message, w, handled);
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        return LineEditMessage(h, e, message, w, l, handled);
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget))
        return TextEditMessage(h, e, message, w, l, handled);
    if (auto* c = qobject_cast<QComboBox*>(widget))
        return ComboMessage(h, c, message, w, l, handled);
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return ListMessage(h, list, message, w, l, handled);
    if (auto* bar = qobject_cast<QProgressBar*>(widget))
        return ProgressMessage(h, bar, message, w, l, handled);
    if (auto* s = qobject_cast<QSlider*>(widget))
        return SliderMessage(h, s, message, w, l, handled);
    if (auto* t = qobject_cast<QTabBar*>(widget))
        return TabMessage(h, t, message, w, handled);
    if (auto* d = qobject_cast<QDateEdit*>(widget))
        return DateMessage(h, d, message, w, l, handled);
    return 0;
}

} // namespace host::gui::detail
