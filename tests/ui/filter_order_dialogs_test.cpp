// The small-frame filter dialog (828) and the sheet-order dialog (829), driven as a user would:
// percentages typed and refused, orders brought into range, the picture's clicks and tab strip,
// with and without the selection order.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/mouse_input.h"
#include "res/resource.h"
#include "tests/ui/dialog_pictures.h"
#include "tests/ui/order_picture_mouse.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_filter.h"
#include "ui/dlg_sort_type.h"
#include "ui/numbering_fields.h"

namespace {

namespace ui = host::gui::automation;

// ---- Filter (828) ----

struct Filter_Case {
    const char* typed;
    bool accepted;
    double percent; // after OK when accepted
};

class FilterDialogTest : public SmallDialogTest, public ::testing::WithParamInterface<Filter_Case> {};

TEST_P(FilterDialogTest, TakesZeroToThirtyAndRefusesTheRestWithTheEditFocused) {
    const Filter_Case& c = GetParam();
    Dlg_Filter dialog;
    dialog.Percent = 7;
    // Queued before DoModal because a refused OK raises its message box inside the callback below;
    // an accepted value leaves the answer unused.
    m_answers.PushMessageBox(IDOK);
    std::string shown;
    bool open = false, focused = false;
    // Must be armed before DoModal, which blocks until the dialog ends. What the callback sees
    // goes into locals that are checked once DoModal has returned.
    ui::WhenModalShown([&](CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_FILTER_PERCENT, text);
        shown = text.ToUtf8();
        ui::SetText(d, IDC_FILTER_PERCENT, c.typed);
        ui::Click(d, IDOK);
        if (c.accepted)
            return;
        open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(IDC_FILTER_PERCENT);
        // A refused dialog stays open, so without this Cancel DoModal would not return.
        ui::Click(d, IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(shown, "7");
    if (c.accepted) {
        EXPECT_EQ(result, IDOK);
        // Exact comparison holds because 0, 30 and 12.5 all have exact binary forms.
        EXPECT_EQ(dialog.Percent, c.percent);
        EXPECT_TRUE(m_boxes.empty());
        return;
    }
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_TRUE(focused);
    EXPECT_FALSE(m_boxes.empty());
}

// Both ends of the range are taken: 0 and 30 pass, 30.01 and -0.5 fall outside, and the last case
// is no digit string at all. The percent of a refused case is not compared, so its 0 means
// nothing.
INSTANTIATE_TEST_SUITE_P(Values, FilterDialogTest,
                         ::testing::Values(Filter_Case{"0", true, 0}, Filter_Case{"30", true, 30},
                                           Filter_Case{"12.5", true, 12.5}, Filter_Case{"30.01", false, 0},
                                           Filter_Case{"-0.5", false, 0}, Filter_Case{"五", false, 0}));

TEST_F(SmallDialogTest, FilterOutOfRangeNamesTheRangeUnderZenkor) {
    Dlg_Filter dialog;
    m_answers.PushMessageBox(IDOK);
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_FILTER_PERCENT, "31");
        ui::Click(d, IDOK);
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(Box_Shown("Zenkor"));
    EXPECT_TRUE(Box_Shown("过滤比例应在 0 ~ 30 % 之间 !"));
}

// ---- Sheet order (829) ----

CPoint Picture_Point(CDialog& d, double x_fraction, int y_below_top) {
    return order_picture_mouse::Picture_Point(d, IDC_SORT_PICTURE, x_fraction, y_below_top);
}

void Click_Picture(CDialog& d, double x_fraction) {
    order_picture_mouse::Click_Picture(d, IDC_SORT_PICTURE, x_fraction);
}

struct Entry_Case {
    // Nonzero admits a ninth order, so the valid range is 1 to 9 instead of 1 to 8.
    int selection_allowed;
    int given;
    int shown;
};

class SortEntryTest : public SmallDialogTest, public ::testing::WithParamInterface<Entry_Case> {};

TEST_P(SortEntryTest, AnOrderOutOfRangeIsBroughtIn) {
    const Entry_Case& c = GetParam();
    Dlg_SortType dialog;
    dialog.Selection_Order_Allowed = c.selection_allowed;
    dialog.Order = c.given;
    std::string caption;
    ui::WhenModalShown([&](CDialog& d) {
        CString text;
        d.GetWindowText(text);
        caption = text.ToUtf8();
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Order, c.shown);
    EXPECT_EQ(dialog.Shown_Picture(), Position_Order_Picture(c.shown));
    EXPECT_EQ(caption, c.selection_allowed != 0 ? "选择打印顺序" : "DWG内图形打印顺序");
}

// Anything below 1 becomes 1. Above the top, 12 becomes 8 without the selection order and 9 with
// it; 9 itself is the boundary, kept only when the selection order is allowed. 5 passes unchanged.
INSTANTIATE_TEST_SUITE_P(Orders, SortEntryTest,
                         ::testing::Values(Entry_Case{0, 0, 1}, Entry_Case{0, -3, 1}, Entry_Case{0, 12, 8},
                                           Entry_Case{1, 12, 9}, Entry_Case{0, 9, 8}, Entry_Case{1, 9, 9},
                                           Entry_Case{0, 5, 5}));

struct Step_Case {
    int selection_allowed;
    int start;
    std::vector<double> clicks; // fractions of the picture's width
    // Holds one entry per click and must not be empty, since the test reads its last element after
    // the dialog closes.
    std::vector<int> orders;    // after each click
};

class SortStepTest : public SmallDialogTest, public ::testing::WithParamInterface<Step_Case> {};

TEST_P(SortStepTest, ClicksOnTheHalvesStepAndWrap) {
    const Step_Case& c = GetParam();
    Dlg_SortType dialog;
    dialog.Selection_Order_Allowed = c.selection_allowed;
    dialog.Order = c.start;
    std::vector<int> orders;
    ui::WhenModalShown([&](CDialog& d) {
        for (const double x : c.clicks) {
            Click_Picture(d, x);
            // Read while the dialog is still open: each click has to update Order at once, not
            // only on OK.
            orders.push_back(dialog.Order);
        }
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(orders, c.orders);
    EXPECT_EQ(dialog.Shown_Picture(), Position_Order_Picture(c.orders.back()));
}

// Going left from 1 wraps to the last order, 8 or 9 by the flag. Going right from 8 wraps to 1
// with eight orders, but with nine it reaches 9 first and then 1. The last case steps 4 to 5, back
// to 4, then to 3, with no wrap.
INSTANTIATE_TEST_SUITE_P(Clicks, SortStepTest,
                         ::testing::Values(Step_Case{0, 1, {0.25}, {8}}, Step_Case{1, 1, {0.25}, {9}},
                                           Step_Case{0, 8, {0.75}, {1}},
                                           Step_Case{1, 8, {0.75, 0.75}, {9, 1}},
                                           Step_Case{0, 4, {0.75, 0.25, 0.25}, {5, 4, 3}}));

TEST_F(SmallDialogTest, SortTabStripPreviewsTheOrdersAndTheLastTabIsTheLastOrder) {
    for (const int allowed : {0, 1}) {
        Dlg_SortType dialog;
        dialog.Selection_Order_Allowed = allowed;
        dialog.Order = 2;
        std::vector<int> orders;
        UINT left_cursor = 0, right_cursor = 0;
        ui::WhenModalShown([&](CDialog& d) {
            // 4.5 / 9 is half the width, the middle of the fifth of nine equal tabs; order 5 is
            // expected there with eight orders too. 5 below the top lies on the tab strip.
            CPoint at = Picture_Point(d, 4.5 / 9, 5);
            // Moved with no button held, so pointing at a tab is enough to change Order.
            ui::MoveMouse(d, 0, at.x, at.y);
            orders.push_back(dialog.Order);
            at = Picture_Point(d, 0.97, 5);
            ui::MoveMouse(d, 0, at.x, at.y);
            orders.push_back(dialog.Order);
            at = Picture_Point(d, 0.25, 40);
            ui::MoveMouse(d, 0, at.x, at.y);
            left_cursor = CursorResourceId(GetCursor());
            at = Picture_Point(d, 0.75, 40);
            ui::MoveMouse(d, 0, at.x, at.y);
            right_cursor = CursorResourceId(GetCursor());
            // Taken after both moves below the strip: it must equal the entry before it, since
            // pointing at the halves changes the cursor but takes no step.
            orders.push_back(dialog.Order);
            ui::Click(d, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(orders, (std::vector<int>{5, allowed != 0 ? 9 : 8, allowed != 0 ? 9 : 8})) << allowed;
        EXPECT_EQ(left_cursor, static_cast<UINT>(IDCR_ORDER_PREVIOUS));
        EXPECT_EQ(right_cursor, static_cast<UINT>(IDCR_ORDER_NEXT));
    }
}

TEST_F(SmallDialogTest, FilterAndOrderPictures) {
    Dlg_Filter filter;
    filter.Percent = 12.5;
    ui::WhenModalShown([](CDialog& d) {
        Save_Picture(d, "dlg_filter_828.png", {IDC_FILTER_PERCENT, IDOK, IDCANCEL});
        ui::Click(d, IDCANCEL);
    });
    filter.DoModal();
    for (const int allowed : {0, 1}) {
        Dlg_SortType order;
        order.Selection_Order_Allowed = allowed;
        // 9 is valid only with the selection order allowed; without it the dialog would bring it
        // down to 8 and the picture would show another order.
        order.Order = allowed != 0 ? 9 : 5;
        ui::WhenModalShown([allowed](CDialog& d) {
            Save_Picture(d, allowed != 0 ? "dlg_sort_type_829_selection.png" : "dlg_sort_type_829.png",
                         {IDC_SORT_PICTURE, IDOK, IDCANCEL});
            ui::Click(d, IDCANCEL);
        });
        order.DoModal();
    }
}

} // namespace
