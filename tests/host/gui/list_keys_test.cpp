// The report list from the keyboard (navigation keys, Space on check boxes) and its check boxes
// from the mouse and from scripts.

#include "gui_test_env.h"

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/list_ctrl.h"

#include "res/resource.h"

#include "host/gui/automation.h"
#include "host/gui/sys_colors.h"
#include "host/gui/window_impl.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <set>
#include <string>
#include <vector>

namespace automation = host::gui::automation;

namespace {

constexpr int kRows = 10;

// IDD_CHECKLIST: a plain (not owner-drawn) multi-selection report list that records what it
// tells its dialog.
class CheckListDialog : public CDialog {
public:
    CheckListDialog() : CDialog(IDD_CHECKLIST) {}
    CListCtrl m_list;
    std::vector<std::string> m_events;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, IDC_LIST, m_list);
    }
    void OnItemChanged(NMHDR* nm, LRESULT*) {
        const auto* v = reinterpret_cast<NMLISTVIEW*>(nm);
        m_events.push_back("LVN_ITEMCHANGED " + std::to_string(v->iItem) + " " +
                           std::to_string(v->uOldState) + "->" + std::to_string(v->uNewState));
    }
    void OnClick(NMHDR* nm, LRESULT*) {
        const auto* a = reinterpret_cast<NMITEMACTIVATE*>(nm);
        m_events.push_back("NM_CLICK " + std::to_string(a->iItem) + "," + std::to_string(a->iSubItem));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CheckListDialog, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CheckListDialog::OnItemChanged)
ON_NOTIFY(NM_CLICK, IDC_LIST, &CheckListDialog::OnClick)
END_MESSAGE_MAP()

class ListKeysTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_CHECKLIST));
        dialog.ShowWindow(SW_SHOW);
        dialog.m_list.InsertColumn(0, L"名称", LVCFMT_LEFT, 120);
        dialog.m_list.InsertColumn(1, L"纸张", LVCFMT_LEFT, 80);
        for (int i = 0; i < kRows; ++i)
            dialog.m_list.InsertItem(i, CString("图纸") + CString(std::to_string(i).c_str()));
        dialog.m_events.clear();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    // Scrolls to the top, clicks row `row` (focus and selection there), then forgets the
    // notifications.
    void Start(int row) {
        dialog.m_list.EnsureVisible(0, FALSE);
        ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, row, 0), "");
        dialog.m_events.clear();
    }
    void Press(UINT key, bool shift = false, bool ctrl = false) {
        QWidget* list = dialog.GetDlgItem(IDC_LIST)->m_hWnd->widget;
        Qt::KeyboardModifiers modifiers;
        if (shift)
            modifiers |= Qt::ShiftModifier;
        if (ctrl)
            modifiers |= Qt::ControlModifier;
        if (!shift && !ctrl) { // as a script presses it: on the focused control
            ASSERT_EQ(automation::PressKey(dialog, key), "");
            return;
        }
        const Qt::Key qtKey = key == VK_DOWN ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(list, &press);
    }
    int Focused() { return dialog.m_list.GetNextItem(-1, LVNI_FOCUSED); }
    std::set<int> Selected() {
        std::set<int> rows;
        for (int i = 0; i < kRows; ++i)
            if (dialog.m_list.GetItemState(i, LVIS_SELECTED))
                rows.insert(i);
        return rows;
    }
    std::vector<std::string> ItemChanges() {
        std::vector<std::string> changes;
        for (const std::string& e : dialog.m_events)
            if (e.starts_with("LVN_ITEMCHANGED"))
                changes.push_back(e);
        return changes;
    }

    CheckListDialog dialog;
};

TEST_F(ListKeysTest, NavigationKeysMoveFocusAndSelection) {
    ASSERT_EQ(dialog.m_list.GetCountPerPage(), 5);
    struct Case {
        const char* name;
        int start;
        std::vector<UINT> keys;
        int focused;
        std::set<int> selected;
    };
    const std::vector<Case> cases = {
        {"down", 2, {VK_DOWN}, 3, {3}},
        {"up", 2, {VK_UP}, 1, {1}},
        {"up at the top stays", 0, {VK_UP}, 0, {0}},
        {"down at the bottom stays", 9, {VK_DOWN}, 9, {9}},
        {"home", 6, {VK_HOME}, 0, {0}},
        {"end", 2, {VK_END}, 9, {9}},
        {"page down to the page's last row", 1, {VK_NEXT}, 4, {4}},
        {"page down again goes a page further", 1, {VK_NEXT, VK_NEXT}, 8, {8}},
        {"page up to the page's first row", 9, {VK_PRIOR}, 5, {5}},
        {"page up stops at the first row", 3, {VK_PRIOR, VK_PRIOR}, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start);
        for (UINT key : c.keys)
            Press(key);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_EQ(Selected(), c.selected);
        // The focused row is scrolled into view.
        const int top = dialog.m_list.GetTopIndex();
        EXPECT_GE(c.focused, top);
        EXPECT_LT(c.focused, top + dialog.m_list.GetCountPerPage());
    }
}

TEST_F(ListKeysTest, ShiftExtendsAndCtrlMovesOnlyTheFocus) {
    Start(2);
    Press(VK_DOWN, true);
    Press(VK_DOWN, true);
    EXPECT_EQ(Focused(), 4);
    EXPECT_EQ(Selected(), (std::set<int>{2, 3, 4}));
    Start(2);
    Press(VK_DOWN, false, true);
    EXPECT_EQ(Focused(), 3);
    EXPECT_EQ(Selected(), (std::set<int>{2}));
}

TEST_F(ListKeysTest, DownSendsTheSameItemChangesAsAClickOnTheNextRow) {
    Start(2);
    Press(VK_DOWN);
    const std::vector<std::string> byKey = ItemChanges();
    Start(2);
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, 3, 1), "");
    EXPECT_FALSE(byKey.empty());
    EXPECT_EQ(byKey, ItemChanges());
}

TEST_F(ListKeysTest, CheckBoxesStartEmptyAndToggleBySpaceClickAndScript) {
    dialog.m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(dialog.m_list.GetItemState(i, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << i;
    dialog.m_list.InsertItem(kRows, L"新图纸");
    EXPECT_FALSE(dialog.m_list.GetCheck(kRows));

    Start(1);
    Press(VK_SPACE);
    EXPECT_TRUE(dialog.m_list.GetCheck(1));
    EXPECT_EQ(ItemChanges(), (std::vector<std::string>{"LVN_ITEMCHANGED 1 " + std::to_string(0x1003) + "->" +
                                                       std::to_string(0x2003)}));
    Press(VK_SPACE);
    EXPECT_FALSE(dialog.m_list.GetCheck(1));

    // A script ticks a row by clicking its box: once, and not again when it is ticked already.
    dialog.m_events.clear();
    EXPECT_EQ(automation::CheckListRow(dialog, IDC_LIST, 4, true), "");
    EXPECT_TRUE(dialog.m_list.GetCheck(4));
    EXPECT_EQ(automation::CheckListRow(dialog, IDC_LIST, 4, true), "");
    EXPECT_TRUE(dialog.m_list.GetCheck(4));
    EXPECT_EQ(std::count(dialog.m_events.begin(), dialog.m_events.end(), "NM_CLICK 4,0"), 1);
    EXPECT_EQ(automation::CheckListRow(dialog, IDC_LIST, 4, false), "");
    EXPECT_FALSE(dialog.m_list.GetCheck(4));
    EXPECT_EQ(automation::CheckListRow(dialog, IDC_LIST, 40, true), "list 1164 has no row 40");

    // A click on the text of a row selects it and leaves its box alone.
    ASSERT_EQ(automation::ClickListCell(dialog, IDC_LIST, 6, 0), "");
    EXPECT_FALSE(dialog.m_list.GetCheck(6));
}

TEST_F(ListKeysTest, TickedBoxesArePaintedAndScriptsNeedCheckBoxes) {
    EXPECT_EQ(automation::CheckListRow(dialog, IDC_LIST, 0, true), "list 1164 has no check boxes");
    dialog.m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    dialog.m_list.SetCheck(0, TRUE);
    QWidget* list = dialog.GetDlgItem(IDC_LIST)->m_hWnd->widget;
    const QImage picture = list->grab().toImage();
    // Dark tick pixels inside row 0's box, none inside row 1's empty box.
    auto darkIn = [&](int row) {
        CRect cell;
        dialog.m_list.GetSubItemRect(row, 0, LVIR_BOUNDS, cell);
        int dark = 0;
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            for (int x = cell.left + 5; x < cell.left + 14; ++x)
                dark += qGray(picture.pixel(x, y)) < 64 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkIn(0), 4);
    EXPECT_EQ(darkIn(1), 0);
}

} // namespace
