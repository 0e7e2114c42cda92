// The report list: columns, rows, selection by the mouse, notifications, owner drawing, geometry.

#include "gui_test_env.h"
#include "owner_dialog.h"

#include "host/gui/automation.h"
#include "host/gui/window_impl.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <set>

namespace automation = host::gui::automation;

namespace {

constexpr int kRowHeight = 16;    // 12-pixel dialog font + 4
constexpr int kHeaderHeight = 20; // row height + 4

class ListCtrlTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_OWNER));
        dialog.ShowWindow(SW_SHOW);
        list().InsertColumn(0, L"名称", LVCFMT_LEFT, 60);
        list().InsertColumn(1, L"纸张", LVCFMT_CENTER, 80);
        list().InsertColumn(2, L"份数", LVCFMT_RIGHT, 50);
        for (int i = 0; i < 4; ++i) {
            list().InsertItem(i, CString("图纸") + CString(std::to_string(i).c_str()));
            list().SetItemText(i, 1, L"A3");
        }
        list().SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        dialog.m_events.clear();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    RecordingList& list() { return dialog.m_list; }
    std::set<int> Selected() {
        std::set<int> rows;
        POSITION pos = list().GetFirstSelectedItemPosition();
        while (pos)
            rows.insert(list().GetNextSelectedItem(pos));
        return rows;
    }
    QImage Picture() { return dialog.GetDlgItem(IDC_LIST)->m_hWnd->widget->grab().toImage(); }

    OwnerDialog dialog;
};

TEST_F(ListCtrlTest, ColumnsReadBackAndRejectBadIndexes) {
    LVCOLUMN c{};
    c.mask = LVCF_FMT | LVCF_WIDTH;
    ASSERT_TRUE(list().GetColumn(1, &c));
    EXPECT_EQ(c.fmt, LVCFMT_CENTER);
    EXPECT_EQ(c.cx, 80);
    EXPECT_FALSE(list().GetColumn(3, &c));
    EXPECT_FALSE(list().DeleteColumn(-1));
    ASSERT_TRUE(list().DeleteColumn(0));
    EXPECT_EQ(list().GetItemText(0, 0), CString("A3"));
    EXPECT_EQ(list().GetItemText(9, 0), CString());
    EXPECT_FALSE(list().SetItemText(9, 0, L"x"));
}

TEST_F(ListCtrlTest, ItemsInsertDeleteAndCount) {
    EXPECT_EQ(list().InsertItem(99, L"末尾"), 4);
    EXPECT_EQ(list().GetItemCount(), 5);
    EXPECT_TRUE(list().DeleteItem(0));
    EXPECT_EQ(list().GetItemText(0, 0), CString("图纸1"));
    EXPECT_FALSE(list().DeleteItem(7));
    EXPECT_TRUE(list().DeleteAllItems());
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(ListCtrlTest, MouseSelectionWithCtrlAndShift) {
    struct Step {
        int row;
        unsigned keys;
    };
    struct Case {
        std::vector<Step> steps;
        std::set<int> selected;
    };
    const std::vector<Case> cases = {
        {{{1, 0}}, {1}},
        {{{1, 0}, {3, MK_CONTROL}}, {1, 3}},
        {{{1, 0}, {3, MK_SHIFT}}, {1, 2, 3}},
        {{{3, 0}, {1, MK_SHIFT}}, {1, 2, 3}},
        {{{1, 0}, {1, MK_CONTROL}}, {}},
        {{{1, 0}, {2, MK_CONTROL}, {-1, 0}}, {}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        list().SetItemState(-1, 0, LVIS_SELECTED);
        for (const Step& s : cases[k].steps)
            ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, s.row, 0, automation::Mouse::Click, s.keys),
                      "");
        EXPECT_EQ(Selected(), cases[k].selected) << "case " << k;
        EXPECT_EQ(list().GetSelectedCount(), cases[k].selected.size()) << "case " << k;
    }
}

TEST_F(ListCtrlTest, AColumnWiderThanTheListIsClickedWhereItShows) {
    RECT client{};
    list().GetClientRect(&client);
    list().SetColumnWidth(2, 4 * (client.right - client.left));
    ASSERT_EQ(automation::ClickListHeader(dialog, IDC_LIST, 2), "");
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, 1, 2), "");
    std::vector<std::string> cells;
    for (const auto& e : dialog.m_events) {
        if (e.rfind("LVN_ITEMCHANGED", 0) != 0)
            cells.push_back(e);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"LVN_COLUMNCLICK 2", "NM_CLICK 1,2"}));
    // A column pushed wholly out of sight by the one before it cannot be clicked.
    list().InsertColumn(3, L"备注", LVCFMT_LEFT, 40);
    EXPECT_EQ(automation::ClickListHeader(dialog, IDC_LIST, 3),
              "list " + std::to_string(IDC_LIST) + " does not show column 3");
}

TEST_F(ListCtrlTest, ClicksNotifyTheCellOrMinusOne) {
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, 2, 1, automation::Mouse::DoubleClick), "");
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, -1, 0, automation::Mouse::DoubleClick), "");
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, 3, 2, automation::Mouse::RightClick), "");
    ASSERT_EQ(automation::ClickListHeader(dialog, IDC_LIST, 2), "");
    std::vector<std::string> cells;
    for (const auto& e : dialog.m_events) {
        if (e.rfind("LVN_ITEMCHANGED", 0) != 0)
            cells.push_back(e);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"NM_CLICK 2,1", "NM_DBLCLK 2,1", "NM_CLICK -1,-1",
                                               "NM_DBLCLK -1,-1", "NM_RCLICK 3,2", "LVN_COLUMNCLICK 2"}));
    EXPECT_NE(automation::ClickListCell(dialog, IDC_LIST, 4, 0), "");
    EXPECT_NE(automation::ClickListHeader(dialog, IDC_LIST, 3), "");
}

TEST_F(ListCtrlTest, StateChangesByCodeNotifyOldAndNewState) {
    list().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); // no change
    list().SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED); // moves the focus from row 1
    EXPECT_EQ(dialog.m_events, (std::vector<std::string>{"LVN_ITEMCHANGED 1 0->3", "LVN_ITEMCHANGED 1 3->2",
                                                         "LVN_ITEMCHANGED 2 0->1"}));
    EXPECT_EQ(list().GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
    EXPECT_EQ(list().GetNextItem(-1, LVNI_FOCUSED), 2);
}

TEST_F(ListCtrlTest, OwnerDrawsEachVisibleRowInItsRectangle) {
    list().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list().draws.clear();
    const QImage picture = Picture();
    ASSERT_EQ(list().draws.size(), 4u);
    for (UINT i = 0; i < 4; ++i) {
        const DrawCall& d = list().draws[i];
        EXPECT_EQ(d.item, i);
        EXPECT_EQ(d.action, ODA_DRAWENTIRE);
        EXPECT_EQ(d.state & ODS_SELECTED, i == 2 ? ODS_SELECTED : 0u);
        const LONG top = kHeaderHeight + static_cast<LONG>(i) * kRowHeight;
        EXPECT_EQ(d.rect.left, 0);
        EXPECT_EQ(d.rect.top, top);
        EXPECT_EQ(d.rect.right, 190);
        EXPECT_EQ(d.rect.bottom, top + kRowHeight);
    }
    // What the owner drew reaches the window: green rows, the selected one blue.
    EXPECT_EQ(picture.pixelColor(30, kHeaderHeight + 5), QColor(0, 200, 0));
    EXPECT_EQ(picture.pixelColor(30, kHeaderHeight + 2 * kRowHeight + 5), QColor(0, 0, 255));
}

TEST_F(ListCtrlTest, HitTestAndSubItemRectangles) {
    CRect cell;
    ASSERT_TRUE(list().GetSubItemRect(2, 1, LVIR_LABEL, cell));
    EXPECT_EQ(cell, CRect(60, kHeaderHeight + 2 * kRowHeight, 140, kHeaderHeight + 3 * kRowHeight));
    LVHITTESTINFO hit{cell.CenterPoint(), 0, 0, 0};
    EXPECT_EQ(list().SubItemHitTest(&hit), 2);
    EXPECT_EQ(hit.iSubItem, 1);
    LVHITTESTINFO below{CPoint(10, kHeaderHeight + 6 * kRowHeight), 0, 0, 0};
    EXPECT_EQ(list().SubItemHitTest(&below), -1);
    EXPECT_EQ(below.iSubItem, -1);
    LVHITTESTINFO right{CPoint(200, kHeaderHeight + 5), 0, 0, 0};
    EXPECT_EQ(list().SubItemHitTest(&right), -1);
    EXPECT_FALSE(list().GetSubItemRect(2, 5, LVIR_LABEL, cell));
}

TEST_F(ListCtrlTest, AutosizeWidthsFollowTheListFont) {
    list().SetItemText(1, 0, L"很长的图纸名称");
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    dc.AttachToImage(&image);
    dc.SelectObject(list().GetFont());
    const int longest = dc.GetTextExtent(CString("很长的图纸名称")).cx;
    const int heading = dc.GetTextExtent(CString("纸张")).cx;
    dc.DeleteDC();
    list().SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_EQ(list().GetColumnWidth(0), longest + 12);
    list().SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    EXPECT_EQ(list().GetColumnWidth(1), std::max(heading, dc.GetTextExtent(CString("A3")).cx) + 12);
    // The last column fills the rest of the client width.
    list().SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    CRect client;
    list().GetClientRect(&client);
    EXPECT_EQ(list().GetColumnWidth(2), client.Width() - list().GetColumnWidth(0) - list().GetColumnWidth(1));
}

TEST_F(ListCtrlTest, ScrollingKeepsTheEnsuredRowInView) {
    CRect before;
    list().GetClientRect(&before);
    for (int i = 4; i < 30; ++i)
        list().InsertItem(i, L"行");
    CRect after;
    list().GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width() - 17); // the scroll bar takes its place
    const int page = list().GetCountPerPage();
    EXPECT_EQ(page, (after.Height() - kHeaderHeight) / kRowHeight);
    EXPECT_EQ(list().GetTopIndex(), 0);
    list().EnsureVisible(20, FALSE);
    EXPECT_EQ(list().GetTopIndex(), 20 - page + 1);
    CRect row;
    list().GetItemRect(20, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, kHeaderHeight + (page - 1) * kRowHeight);
}

TEST_F(ListCtrlTest, MouseLeaveArrivesOnceAfterTracking) {
    ASSERT_EQ(automation::MoveMouse(dialog, IDC_LIST, 20, 30), "");
    ASSERT_EQ(automation::LeaveMouse(dialog, IDC_LIST), "");
    ASSERT_EQ(automation::LeaveMouse(dialog, IDC_LIST), "");
    EXPECT_EQ(list().leaves, 1);
}

// The press of a click on a chosen row, one of whose notifications' handlers dispatches the waiting
// events (the view's drawing for a marker does, through the break pump) while the release waits:
// the release is taken once the press is handled whole, so the click acts on the selection the
// press made, and the rows its handler deletes leave no other row selected.
TEST_F(ListCtrlTest, AReleaseWaitingWhileThePressIsHandledIsTakenAfterIt) {
    for (int i = 4; i < 6; ++i)
        list().InsertItem(i, CString("图纸") + CString(std::to_string(i).c_str()));
    for (const int row : {0, 2, 4})
        list().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dialog.m_events.clear();
    dialog.m_afterItemChanged = [] { QCoreApplication::processEvents(); };
    dialog.m_afterClick = [this] {
        for (const int row : {4, 2, 0})
            list().DeleteItem(row);
    };
    QWidget* view = dialog.GetDlgItem(IDC_LIST)->m_hWnd->widget;
    CRect cell;
    ASSERT_TRUE(list().GetSubItemRect(2, 1, LVIR_LABEL, cell));
    const QPointF at(cell.CenterPoint().x, cell.CenterPoint().y);
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, at, view->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog.m_events.empty());
    EXPECT_EQ(dialog.m_events.back(), "NM_CLICK 2,1");
    EXPECT_EQ(std::count(dialog.m_events.begin(), dialog.m_events.end(), "NM_CLICK 2,1"), 1);
    EXPECT_EQ(Selected(), std::set<int>{});
    EXPECT_EQ(list().GetItemText(2, 0), CString("图纸5"));
}

TEST_F(ListCtrlTest, DroppedFilesReachTheOwnerOnlyWhenAccepted) {
    const std::vector<CString> files = {CString("/tmp/a.dxf"), CString("/tmp/图纸.dxf")};
    EXPECT_FALSE(host::gui::DropFiles(list().m_hWnd, files, POINT{5, 5}));
    list().DragAcceptFiles(TRUE);
    EXPECT_TRUE(host::gui::DropFiles(list().m_hWnd, files, POINT{5, 5}));
    EXPECT_EQ(dialog.m_dropped, files);
}

} // namespace

TEST_F(ListCtrlTest, CellsAreListedWithTheirTextsAndPlacesInTheDialogsPicture) {
    std::vector<automation::ListCell> cells;
    ASSERT_EQ(automation::ListCells(dialog, IDC_LIST, cells), "");
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[3].row, 1);
    EXPECT_EQ(cells[3].column, 0);
    EXPECT_EQ(cells[3].text, CString("图纸1"));
    EXPECT_EQ(cells[4].text, CString("A3"));
    EXPECT_EQ(cells[5].text, CString());
    // The list's own geometry, moved by where the list lies in the dialog.
    RECT list_rect{};
    dialog.GetDlgItem(IDC_LIST)->GetWindowRect(&list_rect);
    dialog.ScreenToClient(&list_rect);
    const RECT& rect = cells[4].rect;
    EXPECT_EQ(rect.right - rect.left, 80);
    EXPECT_EQ(rect.bottom - rect.top, kRowHeight);
    EXPECT_GE(rect.left, list_rect.left + 60);
    EXPECT_GE(rect.top, list_rect.top + kHeaderHeight + kRowHeight);
    EXPECT_NE(automation::ListCells(dialog, 9999, cells), "");
}
