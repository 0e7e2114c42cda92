#pragma once
// The widget behind a SysListView32 control in report view: columns, rows and row states, the
// fixed geometry CListCtrl documents, painting (owner-drawn rows through WM_DRAWITEM) and the
// mouse (selection, clicks and header clicks as notifications). Private to host/gui.

#include "host/gui/list_ctrl.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

class QScrollBar;
struct HWND__;

namespace host::gui::detail {

class TextMeter;

class ReportView : public QWidget {
public:
    struct Column {
        QString text;
        int format = LVCFMT_LEFT;
        int width = 0;
    };
    struct Row {
        std::vector<QString> texts; // one per column, short vectors mean empty texts
        UINT state = 0;
        LPARAM data = 0;
    };

    explicit ReportView(QWidget* parent);
    ~ReportView() override;

    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD extendedStyle = 0;

    int RowHeight() const;
    int HeaderHeight() const;
    int ClientWidth() const;
    int ClientHeight() const;
    int CountPerPage() const;
    int TopIndex() const;
    void SetTopIndex(int top);
    // The row's rectangle over all columns, in client coordinates (rows above the top index lie
    // above the header).
    QRect RowRect(int row) const;
    QRect CellRect(int row, int column) const;
    // Row and column under a client point, -1 each when none; `header` tells a header hit.
    void HitTest(QPoint at, int& row, int& column, bool& header) const;
    // The width that shows every text of the column (and its header when asked), in the list font
    // as a device context measures it.
    int AutoWidth(int column, bool useHeader) const;

    // Changes a row's state bits under `mask`; sends LVN_ITEMCHANGED when they change.
    void SetState(int row, UINT state, UINT mask);
    // The check box of a row in column 0 (LVS_EX_CHECKBOXES), client coordinates.
    QRect CheckBoxRect(int row) const;
    // Ticks or clears a row's check box.
    void ToggleCheck(int row);
    // The focused row, -1 when none.
    int FocusedRow() const;
    // Keeps the scroll bar in step with the rows; call after rows come or go.
    void Relayout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HWND__* Window() const;
    // The meter of the list's font, kept with the widths it measured while the font stays.
    TextMeter& Meter() const;
    void SelectByClick(int row, Qt::KeyboardModifiers modifiers);
    // The row a navigation key moves the focus to, -1 for a key that does not navigate.
    int KeyTarget(int key) const;
    void NotifyItem(UINT code, int row, int column, QPoint at, Qt::KeyboardModifiers modifiers);
    void PaintRow(QPainter& painter, int row, HWND__* h);
    void Press(QMouseEvent* event);

    QScrollBar* m_bar = nullptr;
    int m_anchor = -1;
    int m_pressedColumnHeader = -1;
    bool m_afterDoubleClick = false; // the release that ends a double click is no click
    // While a press is handled: the mouse events that arrived meanwhile (a handler of its
    // notifications dispatched the waiting events), taken after it in their order.
    QObject* m_holder = nullptr;
    std::deque<std::unique_ptr<QEvent>> m_held;
    mutable std::unique_ptr<TextMeter> m_meter;
};

// Default handling of the LVM_ messages on the widget.
LRESULT ListViewMessage(HWND__* h, ReportView* view, UINT message, WPARAM w, LPARAM l, bool& handled);

} // namespace host::gui::detail
