// The report-view widget: geometry, painting and the mouse.

#include "host/gui/list_view_widget.h"

#include "host/gui/dc/cdc_internal.h"
#include "host/gui/sys_colors.h"
#include "host/gui/window_impl.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace host::gui::detail {
namespace {

// Relayout() gives the bar this width and ClientWidth() takes the same amount off the widget, so
// the two stay in step and the cells do not count on space under the bar.
constexpr int kScrollBarWidth = 17;
constexpr int kCellMargin = 6; // text inset on each side of a cell, as the control draws it
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxInset = 3; // from the left edge of column 0

// Starts from the default font and lets the window's own font overwrite it, so a list without a
// window or without a font set still gets a usable description. Row heights, text widths and
// drawing all come through here and therefore agree.
LOGFONT ListLogFont(const HWND__* h) {
    LOGFONT lf = host::gui::dc::DefaultLogFont();
    if (h && h->wnd) {
        if (CFont* font = h->wnd->GetFont())
            font->GetLogFont(&lf);
    }
    return lf;
}

// The column format can carry other bits besides the alignment, so it is masked before the
// comparison. Left is the fallback.
UINT DrawFormat(int columnFormat) {
    switch (columnFormat & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// QRect::right() is the last pixel inside, while RECT::right is the first one outside, so the far
// edges are built from left plus width: a QRect at 3 that is 13 wide gives right = 16, not 15.
RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A check box as the control draws it: a framed white square, a tick when checked.
void PaintCheckBox(CDC& dc, const QRect& r, bool checked) {
    CRect box = ToRect(r);
    dc.FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
    CPen frame(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen tick(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
    // The pen the context had before is kept from this first selection. Selecting the tick later
    // returns just the frame pen, which needs no keeping.
    CPen* old = dc.SelectObject(&frame);
    // LineTo leaves out its end point, so each side stops where the next one starts, and the last
    // side returns to the corner to close the frame on the outermost pixels of the box.
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right - 1, box.top);
    dc.LineTo(box.right - 1, box.bottom - 1);
    dc.LineTo(box.left, box.bottom - 1);
    dc.LineTo(box.left, box.top);
    if (checked) {
        dc.SelectObject(&tick);
        // The tick's offsets are fixed pixels that fit a box of kCheckBoxSize; they do not scale
        // with the rectangle, so a change of that size needs new offsets.
        dc.MoveTo(box.left + 3, box.top + 6);
        dc.LineTo(box.left + 5, box.top + 9);
        dc.LineTo(box.left + 10, box.top + 3);
    }
    // The pens are locals and die when this function ends, so the context must let go of them
    // first.
    dc.SelectObject(old);
}

// Keeps the mouse events of a list whose press is being handled for later.
class MouseHolder : public QObject {
public:
    // Keeps a reference to the view's queue, not a queue of its own: what is held here is what
    // mousePressEvent() replays.
    MouseHolder(QObject* parent, std::deque<std::unique_ptr<QEvent>>& held) : QObject(parent), m_held(held) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Wheel:
            // Qt owns the event and it is gone once delivery ends, so a clone is queued. Returning
            // true stops the delivery; every other kind of event, such as a paint or a key, passes
            // through as usual.
            m_held.emplace_back(event->clone());
            return true;
        default:
            return false;
        }
    }

private:
    std::deque<std::unique_ptr<QEvent>>& m_held;
};

} // namespace

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
    m_holder = new MouseHolder(this, m_held);
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->hide();
    QObject::connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    setMouseTracking(true);
    // With this attribute Qt does not clear the background before a paint, so paintEvent() has to
    // fill the area itself, which it does first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

HWND__* ReportView::Window() const {
    return HWND__::Of(this);
}

// The font height may be negative (character height) or positive (cell height); its size counts
// either way. A height of -11 gives rows of 15 pixels, and 0 falls back to 12 and gives 16. The
// result is at least 5, so it can be divided by.
int ReportView::RowHeight() const {
    const LONG height = std::labs(ListLogFont(Window()).lfHeight);
    return (height == 0 ? 12 : static_cast<int>(height)) + 4;
}

// Zero stands for no header, and the rest of the geometry just adds this value. With rows of 16
// pixels the header is 20 high.
int ReportView::HeaderHeight() const {
    const HWND__* h = Window();
    if (h && (h->style & LVS_NOCOLUMNHEADER))
        return 0;
    return RowHeight() + 4;
}

int ReportView::ClientWidth() const {
    return std::max(0, width() - (m_bar->isVisible() ? kScrollBarWidth : 0));
}

int ReportView::ClientHeight() const {
    return height();
}

// Counts whole rows. With a header of 20 and rows of 16, a height of 110 leaves 90 pixels and
// gives 5; the 10 pixels left over show part of a sixth row, which paintEvent() draws on its own
// account.
int ReportView::CountPerPage() const {
    return std::max(0, (ClientHeight() - HeaderHeight()) / RowHeight());
}

int ReportView::TopIndex() const {
    return m_bar->isVisible() ? m_bar->value() : 0;
}

// The scroll bar clamps the value to the range set by Relayout(), so rows added just before need a
// Relayout() first. The repaint comes from the bar's valueChanged signal.
void ReportView::SetTopIndex(int top) {
    m_bar->setValue(top);
}

void ReportView::Relayout() {
    const int count = static_cast<int>(rows.size());
    const int page = CountPerPage();
    const bool scroll = count > page;
    m_bar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    // The largest top index puts the last row at the bottom of the page: 20 rows with 5 to a page
    // give 0 to 15. Shrinking the range also pulls the current value back inside it.
    m_bar->setRange(0, std::max(0, count - page));
    m_bar->setPageStep(std::max(1, page));
    m_bar->setVisible(scroll);
    update();
}

// Rows are placed relative to the top index. With a header of 20, rows of 16 and top index 3, row
// 5 starts at 20 + 2 * 16 = 52 and row 0 at -28. The row number is not checked against the rows.
QRect ReportView::RowRect(int row) const {
    int total = 0;
    for (const Column& c : columns)
        total += c.width;
    return QRect(0, HeaderHeight() + (row - TopIndex()) * RowHeight(), total, RowHeight());
}

QRect ReportView::CellRect(int row, int column) const {
    const QRect r = RowRect(row);
    int left = 0;
    for (int i = 0; i < column && i < static_cast<int>(columns.size()); ++i)
        left += columns[static_cast<std::size_t>(i)].width;
    // A column outside the list gets an empty width instead of an access past the vector; its left
    // edge is then 0 for a negative column, or the end of the last column.
    const int w = column >= 0 && column < static_cast<int>(columns.size())
                      ? columns[static_cast<std::size_t>(column)].width
                      : 0;
    return QRect(left, r.top(), w, r.height());
}

void ReportView::HitTest(QPoint at, int& row, int& column, bool& header) const {
    // Set before the first return, so a point outside the client area reports no row, no column
    // and no header.
    row = -1;
    column = -1;
    header = false;
    if (at.x() < 0 || at.y() < 0 || at.x() >= ClientWidth() || at.y() >= ClientHeight())
        return;
    int left = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (at.x() >= left && at.x() < left + columns[i].width) {
            column = static_cast<int>(i);
            break;
        }
        left += columns[i].width;
    }
    // A header hit keeps the column found above, or -1 to the right of the last column; the row
    // stays -1.
    if (at.y() < HeaderHeight()) {
        header = true;
        return;
    }
    // With a header of 20, rows of 16 and top index 3, a point at y = 60 gives 3 + 40 / 16 = row
    // 5.
    const int r = TopIndex() + (at.y() - HeaderHeight()) / RowHeight();
    // Right of the columns or below the last row is no item at all, so the column is withdrawn too
    // and callers need to test just one of the two.
    if (column < 0 || r >= static_cast<int>(rows.size())) {
        column = -1;
        return;
    }
    row = r;
}

// Widths of texts in the list's font on one context; each distinct text is measured once (a
// column of a thousand rows holds few different texts), and the widths are kept for the next
// column fit while the font stays.
class TextMeter {
public:
    // The one-pixel image is merely a surface for the context to work on; nothing is drawn. The
    // font must be selected before the metrics are taken, since they come from the context's
    // current font.
    explicit TextMeter(const LOGFONT& lf) : mLogFont(lf), mImage(1, 1, QImage::Format_ARGB32_Premultiplied) {
        mDc.AttachToImage(&mImage);
        mFont.CreateFontIndirect(&lf);
        mOld = mDc.SelectObject(&mFont);
        // The context's font resolved once: GetTextExtent resolves it again for every text.
        if (mDc.GetSafeHdc() != nullptr)
            mMetrics.emplace(host::gui::dc::CurrentFont(*mDc.GetSafeHdc()).font);
    }
    ~TextMeter() {
        // Members are destroyed in reverse order, the font before the context and the context
        // before the image. Restoring the old font and deleting the context here means that
        // neither is still in use when it goes.
        mDc.SelectObject(mOld);
        mDc.DeleteDC();
    }
    // The context is attached to this object's own image and has its own font selected, so a copy
    // would refer into the original.
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    // Byte for byte: a font that differs only in unused name bytes is measured anew, never wrongly.
    bool Measures(const LOGFONT& lf) const { return std::memcmp(&lf, &mLogFont, sizeof lf) == 0; }

    int Width(const QString& text) {
        const auto known = mWidths.find(text);
        if (known != mWidths.end())
            return known->second;
        const int width = mMetrics ? host::gui::dc::MeasureText(*mMetrics, text) : 0;
        // The result is stored even when it is 0 for lack of metrics, so a text is not tried again
        // by the same meter.
        mWidths.emplace(text, width);
        return width;
    }

private:
    LOGFONT mLogFont;
    QImage mImage;
    CDC mDc;
    CFont mFont;
    CFont* mOld = nullptr;
    std::optional<QFontMetrics> mMetrics;
    // A column fit looks up every row's text: a plain FNV-1a of the UTF-16 units is far cheaper for
    // the short texts of cells than Qt's seeded string hash.
    struct Text_Hash {
        std::size_t operator()(const QString& text) const {
            std::uint64_t hash = 14695981039346656037ull;
            for (const QChar unit : text)
                hash = (hash ^ unit.unicode()) * 1099511628211ull;
            return static_cast<std::size_t>(hash);
        }
    };
    std::unordered_map<QString, int, Text_Hash> mWidths;
};

// Defined here and not in the header because the unique_ptr member needs the complete TextMeter to
// delete it, and the header has just a forward declaration.
ReportView::~ReportView() = default;

// Compares the font on each call, so no one has to report a font change: a different font replaces
// the meter and drops the old widths with it. A reference returned earlier is then dead, so
// callers should not keep it over a font change.
TextMeter& ReportView::Meter() const {
    const LOGFONT lf = ListLogFont(Window());
    if (!m_meter || !m_meter->Measures(lf))
        m_meter = std::make_unique<TextMeter>(lf);
    return *m_meter;
}

// With useHeader set, the column must be a valid index, because its header text is read without a
// check.
int ReportView::AutoWidth(int column, bool useHeader) const {
    const auto c = static_cast<std::size_t>(column);
    TextMeter& meter = Meter();
    int widest = 0;
    // Neighbouring rows often show the same text in a column: it is looked up once for the run.
    const QString* last = nullptr;
    for (const Row& r : rows) {
        // Rows may hold fewer texts than there are columns; a missing text counts as empty and
        // adds no width.
        if (c >= r.texts.size())
            continue;
        const QString& text = r.texts[c];
        if (last != nullptr && text == *last)
            continue;
        widest = std::max(widest, meter.Width(text));
        last = &text;
    }
    // The margin is added on both sides, matching the inset PaintRow() uses for plain cells: a
    // widest text of 40 pixels gives 52.
    int width = widest + 2 * kCellMargin;
    if (useHeader) {
        width = std::max(width, meter.Width(columns[c].text) + 2 * kCellMargin);
        // When the header counts, the last column also stretches over what the others leave: with
        // a client width of 300 and 180 pixels taken by the columns before it, it gets at least
        // 120.
        if (c + 1 == columns.size()) {
            int left = 0;
            for (std::size_t i = 0; i < c; ++i)
                left += columns[i].width;
            width = std::max(width, ClientWidth() - left);
        }
    }
    return width;
}

void ReportView::SetState(int row, UINT state, UINT mask) {
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    HWND__* h = Window();
    const bool single = h && (h->style & LVS_SINGLESEL);
    // Only one row has the focus, and only one the selection in a single-selection list.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        // The other rows are cleared first, so the parent hears of the loss before the gain. These
        // calls pass a zero state and so go no deeper than one level.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (i != row && (rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED))
                SetState(i, 0, LVIS_FOCUSED);
        }
    }
    if (single && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (i != row && (rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                SetState(i, 0, LVIS_SELECTED);
        }
    }
    Row& r = rows[static_cast<std::size_t>(row)];
    const UINT old = r.state;
    // Bits outside the mask keep their value, and state bits outside it are ignored. A focused row
    // (1) given LVIS_SELECTED (2) under the mask LVIS_SELECTED ends with 3.
    r.state = (old & ~mask) | (state & mask);
    // No change means no repaint and no notification. SelectByClick() relies on this when it sets
    // the state of whole ranges without looking at each row first.
    if (r.state == old)
        return;
    update();
    if (!h || !h->parent || !h->parent->wnd)
        return;
    NMLISTVIEW nm{};
    // The cast to UINT comes first so that a negative id is widened with zero bits and not with
    // its sign.
    nm.hdr = NMHDR{h, static_cast<UINT_PTR>(static_cast<UINT>(h->id)), LVN_ITEMCHANGED};
    nm.iItem = row;
    nm.uNewState = r.state;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.data;
    // SendMessage returns after the parent has handled the notification, so the structure may live
    // on the stack. The handler can run any code, the list's own calls included; for that reason
    // the row is not touched after this.
    h->parent->wnd->SendMessage(WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&nm));
}

QRect ReportView::CheckBoxRect(int row) const {
    const QRect cell = CellRect(row, 0);
    // Centred in the row: a row of 16 pixels leaves (16 - 13) / 2 = 1 pixel above the box.
    // Painting and the mouse both ask here, so the box drawn is the box that reacts.
    return QRect(cell.left() + kCheckBoxInset, cell.top() + (cell.height() - kCheckBoxSize) / 2,
                 kCheckBoxSize, kCheckBoxSize);
}

void ReportView::ToggleCheck(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    // The check mark is a state image number kept in the row's state bits: 1 is clear, 2 is
    // ticked. A row that has no image yet counts as clear, so its first toggle ticks it. Going
    // through SetState() leaves selection and focus alone and tells the parent.
    const bool checked =
        (rows[static_cast<std::size_t>(row)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    SetState(row, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
}

int ReportView::FocusedRow() const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state & LVIS_FOCUSED)
            return static_cast<int>(i);
    }
    return -1;
}

// Needs at least one row, since the clamp at the end would otherwise get an upper bound of -1
// below its lower bound of 0; keyPressEvent() checks this before calling.
int ReportView::KeyTarget(int key) const {
    const int count = static_cast<int>(rows.size());
    const int focus = FocusedRow();
    const int page = std::max(1, CountPerPage());
    const int top = TopIndex();
    // The last wholly visible row, or the last row of a list that ends sooner.
    const int bottom = std::min(count - 1, top + page - 1);
    int target = -1;
    switch (key) {
    case Qt::Key_Up:
        target = focus < 0 ? 0 : focus - 1;
        break;
    case Qt::Key_Down:
        target = focus < 0 ? 0 : focus + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    // With 5 rows to a page and top index 10, focus on 12 goes to 10, and focus on 10 goes to 6.
    // Moving by one less than a page keeps one row in common.
    case Qt::Key_PageUp:
        // To the top of the page, or a page further up when already there.
        target = focus > top ? top : focus - (page - 1);
        break;
    case Qt::Key_PageDown:
        // With the page showing rows 10 to 14, focus on 12 goes to 14, and focus on 14 goes to 18.
        // Without a focused row the move counts from row 0.
        target = focus >= 0 && focus < bottom ? bottom : std::max(focus, 0) + (page - 1);
        break;
    default:
        return -1;
    }
    // Keys at either end stay on the end row instead of leaving the list: Up on row 0 returns 0,
    // which still counts as a navigation key, unlike -1.
    return std::clamp(target, 0, count - 1);
}

void ReportView::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(rows.size());
    if (event->key() == Qt::Key_Space && (extendedStyle & LVS_EX_CHECKBOXES)) {
        ToggleCheck(FocusedRow());
        return;
    }
    const int target = count > 0 ? KeyTarget(event->key()) : -1;
    if (target < 0) {
        // An ignored key event goes on to the parent widget, so keys the list has no use for are
        // not swallowed.
        event->ignore();
        return;
    }
    // With Ctrl the focus moves and the selection stays. Otherwise the key selects like a click,
    // and Shift extends from the anchor.
    if (event->modifiers() & Qt::ControlModifier)
        SetState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    else
        SelectByClick(target, event->modifiers() & Qt::ShiftModifier);
    if (HWND__* h = Window(); h && h->wnd)
        h->wnd->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(target), FALSE);
}

void ReportView::SelectByClick(int row, Qt::KeyboardModifiers modifiers) {
    HWND__* h = Window();
    const bool single = h && (h->style & LVS_SINGLESEL);
    // A single-selection list treats Ctrl and Shift as if they were not pressed, so each click
    // there is a plain one.
    const bool ctrl = !single && (modifiers & Qt::ControlModifier);
    const bool shift = !single && (modifiers & Qt::ShiftModifier);
    const int count = static_cast<int>(rows.size());
    // A click beside the items clears the selection but leaves focus and anchor; with Ctrl or
    // Shift it changes nothing.
    if (row < 0) {
        if (!ctrl && !shift) {
            for (int i = 0; i < count; ++i)
                SetState(i, 0, LVIS_SELECTED);
        }
        return;
    }
    if (ctrl) {
        const bool selected = rows[static_cast<std::size_t>(row)].state & LVIS_SELECTED;
        // Selection and focus change in one call, so the parent gets one notification for this row
        // with both bits in it.
        SetState(row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_anchor = row;
        return;
    }
    // Shift selects from the anchor to the row, and the anchor stays put: with anchor 2, Shift on
    // row 5 selects 2 to 5, and Shift on row 0 then selects 0 to 2. An anchor that no longer fits
    // the rows is replaced by the row itself.
    const int anchor = shift && m_anchor >= 0 && m_anchor < count ? m_anchor : row;
    const int low = std::min(anchor, row);
    const int high = std::max(anchor, row);
    // Rows inside the new range are left out here, so one that was already selected is not cleared
    // and set again with two needless notifications.
    for (int i = 0; i < count; ++i) {
        if (i < low || i > high)
            SetState(i, 0, LVIS_SELECTED);
    }
    for (int i = low; i <= high; ++i)
        SetState(i, LVIS_SELECTED, LVIS_SELECTED);
    SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    if (!shift)
        m_anchor = row;
}

void ReportView::NotifyItem(UINT code, int row, int column, QPoint at, Qt::KeyboardModifiers modifiers) {
    HWND__* h = Window();
    if (!h || !h->parent || !h->parent->wnd)
        return;
    NMITEMACTIVATE nm{};
    nm.hdr = NMHDR{h, static_cast<UINT_PTR>(static_cast<UINT>(h->id)), code};
    nm.iItem = row;
    nm.iSubItem = column;
    nm.ptAction = POINT{at.x(), at.y()};
    // Clicks beside the items are reported too, with -1 as the item and state and data left at
    // zero.
    if (row >= 0) {
        nm.uNewState = rows[static_cast<std::size_t>(row)].state;
        nm.lParam = rows[static_cast<std::size_t>(row)].data;
    }
    if (modifiers & Qt::ControlModifier)
        nm.uKeyFlags |= 0x0001; // LVKF_CONTROL
    if (modifiers & Qt::ShiftModifier)
        nm.uKeyFlags |= 0x0004; // LVKF_SHIFT
    h->parent->wnd->SendMessage(WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&nm));
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    // The press is handled whole before the release of its click, as the control's own click loop
    // takes them: a handler of its notifications that dispatches the waiting events (the view's
    // drawing for a marker) finds the mouse events that arrived meanwhile held, and they are taken
    // after it, in their order. Installed last, the holder looks at them before the window's
    // messages are sent.
    installEventFilter(m_holder);
    // A notification handler may destroy the list while the press is being handled. From then on
    // no member may be touched, not even to remove the filter, so this guard is tested first.
    const QPointer<ReportView> alive(this);
    Press(event);
    if (alive.isNull())
        return;
    // The filter has to go before the replay, or it would catch the replayed events and queue them
    // again.
    removeEventFilter(m_holder);
    while (!alive.isNull() && !m_held.empty()) {
        // Taken off the queue before it is sent, because a replayed press runs this whole function
        // again and that inner call empties the rest of the queue itself.
        const std::unique_ptr<QEvent> held = std::move(m_held.front());
        m_held.pop_front();
        QCoreApplication::sendEvent(this, held.get());
    }
}

void ReportView::Press(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    int row = 0, column = 0;
    bool header = false;
    HitTest(event->position().toPoint(), row, column, header);
    if (header) {
        // A press on the header is just remembered; mouseReleaseEvent() decides whether it becomes
        // a column click. Neither selection nor anchor changes.
        m_pressedColumnHeader = column;
        return;
    }
    m_pressedColumnHeader = -1;
    // The box is toggled first and the same press then goes on to select the row.
    if (event->button() == Qt::LeftButton && row >= 0 && (extendedStyle & LVS_EX_CHECKBOXES) &&
        CheckBoxRect(row).contains(event->position().toPoint()))
        ToggleCheck(row);
    if (event->button() == Qt::LeftButton) {
        SelectByClick(row, event->modifiers());
    } else if (event->button() == Qt::RightButton && row >= 0 &&
               !(rows[static_cast<std::size_t>(row)].state & LVIS_SELECTED)) {
        // A right press on a selected row leaves the selection as it is, so several selected rows
        // survive it. On another row it selects that row alone, whatever keys are held.
        SelectByClick(row, Qt::NoModifier);
    }
}

void ReportView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    int row = 0, column = 0;
    bool header = false;
    HitTest(at, row, column, header);
    if (header) {
        HWND__* h = Window();
        // A column click needs press and release over the same column; a release elsewhere, or a
        // press to the right of the columns (-1), sends nothing.
        if (m_pressedColumnHeader >= 0 && column == m_pressedColumnHeader &&
            event->button() == Qt::LeftButton && h && h->parent && h->parent->wnd) {
            NMLISTVIEW nm{};
            nm.hdr = NMHDR{h, static_cast<UINT_PTR>(static_cast<UINT>(h->id)), LVN_COLUMNCLICK};
            nm.iItem = -1;
            nm.iSubItem = column;
            nm.ptAction = POINT{at.x(), at.y()};
            h->parent->wnd->SendMessage(WM_NOTIFY, static_cast<WPARAM>(h->id), reinterpret_cast<LPARAM>(&nm));
        }
        m_pressedColumnHeader = -1;
        return;
    }
    m_pressedColumnHeader = -1;
    // Qt delivers press, release, double click, release. The flag set by the double click swallows
    // the last one, so the parent does not get an NM_CLICK after NM_DBLCLK.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    if (event->button() == Qt::LeftButton)
        NotifyItem(NM_CLICK, row, column, at, event->modifiers());
    else if (event->button() == Qt::RightButton)
        NotifyItem(NM_RCLICK, row, column, at, event->modifiers());
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    int row = 0, column = 0;
    bool header = false;
    HitTest(at, row, column, header);
    if (header || event->button() != Qt::LeftButton)
        return;
    // Qt sends the double click in place of the second press, so the selection that Press() would
    // have made is made here.
    SelectByClick(row, event->modifiers());
    // Set before the notification: its handler may dispatch events, as a dialog does, and the
    // release can then arrive before NotifyItem() returns.
    m_afterDoubleClick = true;
    NotifyItem(NM_DBLCLK, row, column, at, event->modifiers());
}

void ReportView::wheelEvent(QWheelEvent* event) {
    if (m_bar->isVisible())
        m_bar->setValue(m_bar->value() - event->angleDelta().y() / 40);
}

void ReportView::resizeEvent(QResizeEvent*) {
    Relayout();
}

void ReportView::PaintRow(QPainter& painter, int row, HWND__* h) {
    const Row& r = rows[static_cast<std::size_t>(row)];
    const QRect rect = RowRect(row);
    CDC dc;
    dc.AttachToPainter(&painter);
    if (h->style & LVS_OWNERDRAWFIXED) {
        // The owner draws with the list's font selected, as the control hands it over.
        CFont font;
        const LOGFONT lf = ListLogFont(h);
        font.CreateFontIndirect(&lf);
        CFont* oldFont = dc.SelectObject(&font);
        DRAWITEMSTRUCT ds{};
        ds.CtlType = ODT_LISTVIEW;
        ds.CtlID = static_cast<UINT>(h->id);
        ds.itemID = static_cast<UINT>(row);
        ds.itemAction = ODA_DRAWENTIRE;
        // The focus flag needs both the row's focus bit and the keyboard focus of the widget, so
        // an inactive list shows no focused row.
        ds.itemState = ((r.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                       ((r.state & LVIS_FOCUSED) && hasFocus() ? ODS_FOCUS : 0);
        ds.hwndItem = h;
        ds.hDC = dc.m_hDC;
        ds.rcItem = ToRect(rect);
        ds.itemData = static_cast<ULONG_PTR>(r.data);
        ReflectDrawItem(h, &ds);
        // The font is a local of this block, so the context must drop it before the block ends.
        dc.SelectObject(oldFont);
    } else {
        const bool selected = r.state & LVIS_SELECTED;
        const bool fullRow = extendedStyle & LVS_EX_FULLROWSELECT;
        const bool checkBoxes = extendedStyle & LVS_EX_CHECKBOXES;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRect cell = CellRect(row, static_cast<int>(c));
            // Without full-row select the highlight, and the text colour that goes with it, cover
            // just the cell in column 0.
            const bool lit = selected && (fullRow || c == 0);
            CRect box = ToRect(cell);
            if (lit)
                dc.FillSolidRect(&box, GetSysColor(COLOR_HIGHLIGHT));
            int textLeft = box.left + kCellMargin;
            if (c == 0 && checkBoxes) {
                PaintCheckBox(dc, CheckBoxRect(row),
                              (r.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
                // The text starts after the box: 3 + 13 + 3 = 19 pixels from the cell's edge
                // instead of the usual 6.
                textLeft = box.left + kCheckBoxInset + kCheckBoxSize + kCellMargin / 2;
            }
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            CRect text(textLeft, box.top, box.right - kCellMargin, box.bottom);
            const QString s = c < r.texts.size() ? r.texts[c] : QString();
            dc.DrawText(FromQt(s), &text,
                        DrawFormat(columns[c].format) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                            DT_NOPREFIX);
        }
    }
    dc.DeleteDC();
}

void ReportView::paintEvent(QPaintEvent*) {
    HWND__* h = Window();
    QPainter painter(this);
    const int clientWidth = ClientWidth();
    painter.fillRect(QRect(0, 0, clientWidth, height()), host::gui::dc::ToQColor(GetSysColor(COLOR_WINDOW)));
    if (!h)
        return;
    const int rowHeight = RowHeight();
    const int top = TopIndex();
    // One row more than fits whole, for the part of a row at the bottom edge; the row count limits
    // it when the list ends sooner.
    const int last = std::min(static_cast<int>(rows.size()), top + CountPerPage() + 1);
    painter.save();
    // Keeps the rows, owner-drawn ones included, out of the header band.
    painter.setClipRect(QRect(0, HeaderHeight(), clientWidth, height() - HeaderHeight()));
    for (int row = top; row < last; ++row) {
        // Saved and restored around each row, so that pens, fonts or clipping changed while
        // drawing one do not carry over to the next or to the grid.
        painter.save();
        PaintRow(painter, row, h);
        painter.restore();
    }
    painter.restore();
    int total = 0;
    for (const Column& c : columns)
        total += c.width;
    if (extendedStyle & LVS_EX_GRIDLINES) {
        painter.setPen(host::gui::dc::ToQColor(GetSysColor(COLOR_BTNFACE)));
        // Each line lies on the last pixel of a row, at 35, 51 and so on for a header of 20 and
        // rows of 16, and the lines go on below the last row to the bottom edge. As scrolling
        // moves by whole rows, they need no offset.
        for (int y = HeaderHeight() + rowHeight - 1; y < height(); y += rowHeight)
            painter.drawLine(0, y, total - 1, y);
        int x = 0;
        for (const Column& c : columns) {
            x += c.width;
            painter.drawLine(x - 1, HeaderHeight(), x - 1, height() - 1);
        }
    }
    // Painted after the rows and the grid, so the band covers whatever reaches into it.
    if (HeaderHeight() > 0) {
        CDC dc;
        dc.AttachToPainter(&painter);
        CRect band(0, 0, clientWidth, HeaderHeight());
        dc.FillSolidRect(&band, GetSysColor(COLOR_WINDOW));
        CFont font;
        const LOGFONT lf = ListLogFont(h);
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        int x = 0;
        for (const Column& c : columns) {
            CRect cell(x, 0, x + c.width, HeaderHeight());
            dc.FillSolidRect(cell.right - 1, 0, 1, HeaderHeight(), GetSysColor(COLOR_3DLIGHT));
            CRect text(cell.left + kCellMargin, 0, cell.right - kCellMargin, HeaderHeight());
            dc.DrawText(FromQt(c.text), &text,
                        DrawFormat(c.format) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            x += c.width;
        }
        dc.FillSolidRect(0, HeaderHeight() - 1, clientWidth, 1, GetSysColor(COLOR_3DLIGHT));
        dc.SelectObject(old);
        dc.DeleteDC();
    }
    if (h->style & WS_BORDER) {
        painter.setPen(host::gui::dc::ToQColor(GetSysColor(COLOR_WINDOWFRAME)));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel past the given width and height,
        // hence the minus one. It is drawn last, over the edges of everything before it.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

} // namespace host::gui::detail
