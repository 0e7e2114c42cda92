// Owner-drawn buttons, statics and list boxes: each paint becomes a DRAWITEMSTRUCT for the owner.

#include "host/gui/control_widgets.h"
#include "host/gui/window_impl.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace host::gui::detail {
namespace {

// Turns Qt paint events of buttons, labels and list rows into Win32 draw requests. Each paint
// works out the ODS_ state bits, then Draw wraps the QPainter in a device context, fills the
// record and passes it to ReflectDrawItem, which picks the receiver. Record and context live only
// for that one call. Rectangles change convention on the way: left 10 with width 5 gives right 15,
// where QRect::right() would say 14.
RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Runs one draw request through a device context on `painter`.
void Draw(QPainter& painter, HWND__* h, UINT type, UINT item, UINT action, UINT state, const QRect& rect,
          ULONG_PTR data) {
    CDC dc;
    dc.AttachToPainter(&painter);
    // The owner draws with the control's font selected, as Win32 hands the context over.
    CFont* font = h->wnd ? h->wnd->GetFont() : nullptr;
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    DRAWITEMSTRUCT ds{type, static_cast<UINT>(h->id), item, action, state, h, dc.m_hDC, ToRect(rect), data};
    ReflectDrawItem(h, &ds);
    // The previous font goes back before the context is given up, and only if one was swapped out.
    if (oldFont)
        dc.SelectObject(oldFont);
    dc.DeleteDC();
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The parent is the list that MakeOwnerDrawn passed to the constructor.
        auto* list = qobject_cast<QListWidget*>(parent());
        HWND__* h = HWND__::Of(list);
        if (!h)
            return;
        const bool focus = list->hasFocus() && list->currentRow() == index.row();
        const UINT state = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                           (focus ? ODS_FOCUS : 0) | (list->isEnabled() ? 0 : ODS_DISABLED);
        // The row's item data is kept under Qt::UserRole; a row without any yields 0.
        const auto data = static_cast<ULONG_PTR>(index.data(Qt::UserRole).toLongLong());
        const auto row = static_cast<UINT>(index.row());
        // The view paints its rows with one painter, so whatever the owner changes on it is undone
        // before the next row.
        painter->save();
        Draw(*painter, h, ODT_LISTBOX, row, ODA_DRAWENTIRE, state, option.rect, data);
        painter->restore();
        if (focus) {
            painter->save();
            Draw(*painter, h, ODT_LISTBOX, row, ODA_FOCUS, state, option.rect, data);
            painter->restore();
        }
    }

    // A valid "itemHeight" property on the list overrides the height only; the width stays Qt's
    // own.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant height = parent()->property("itemHeight");
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height.isValid())
            size.setHeight(height.toInt());
        return size;
    }
};

} // namespace

void ReflectDrawItem(HWND__* control, DRAWITEMSTRUCT* drawItem) {
    if (!control)
        return;
    if (control->parent && control->parent->wnd) {
        // SendMessage returns after the owner has handled the message, so the record may live on
        // the caller's stack.
        control->parent->wnd->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(control->id),
                                          reinterpret_cast<LPARAM>(drawItem));
        return;
    }
    LRESULT result = 0;
    if (control->wnd && control->wnd != control->ownWrapper.get())
        control->wnd->OnChildNotify(WM_DRAWITEM, static_cast<WPARAM>(control->id),
                                    reinterpret_cast<LPARAM>(drawItem), &result);
}

void OwnerDrawButton::paintEvent(QPaintEvent* event) {
    HWND__* h = HWND__::Of(this);
    // The button type is a number in the masked bits, not a flag, so it is compared whole.
    if (!h || (h->style & BS_TYPEMASK) != BS_OWNERDRAW) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const UINT state = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) |
                       (hasFocus() ? ODS_FOCUS : 0) | (isDefault() ? ODS_DEFAULT : 0);
    Draw(painter, h, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, rect(), 0);
}

void OwnerDrawLabel::paintEvent(QPaintEvent* event) {
    HWND__* h = HWND__::Of(this);
    if (!h || (h->style & SS_TYPEMASK) != SS_OWNERDRAW) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    Draw(painter, h, ODT_STATIC, 0, ODA_DRAWENTIRE, isEnabled() ? 0 : ODS_DISABLED, rect(), 0);
}

void MakeOwnerDrawn(QListWidget* list) {
    // setItemDelegate takes no ownership; the list as parent deletes the delegate.
    list->setItemDelegate(new OwnerDrawDelegate(list));
    list->setUniformItemSizes(true);
}

} // namespace host::gui::detail
