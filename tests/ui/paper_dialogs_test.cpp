// The paper popup and the custom paper dialog: the lengthened-or-standard entries moved to the
// head of the second column and mapped back, a paper picked with the mouse, the custom-paper row,
// and a custom size typed in with its checks.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "res/resource.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options_paper.h"

#include <vector>

namespace {

namespace ui = host::gui::automation;

// The ten fixed entries and `extra` non-standard papers "P1", "P2" ...
struct Paper_Entries : CStringArray {
    // The fixed papers go in first, so they hold indexes 0 to 9 and "P1" starts at 10.
    // Paper_Entries(3) therefore has 13 entries with "P3" at index 12, and the index tables below
    // depend on this numbering.
    explicit Paper_Entries(int extra) {
        Add_Standard_Paper_Entries(*this);
        for (int i = 1; i <= extra; ++i) {
            CString name;
            name.Format(L"P%d", i);
            Add(name);
        }
    }
};

// Copied into a vector so that a single EXPECT_EQ compares length, order and text together.
std::vector<CString> Items_Of(const Dlg_Options_Paper& popup) {
    std::vector<CString> items;
    for (INT_PTR i = 0; i < popup.Items.GetSize(); ++i)
        items.push_back(popup.Items.GetAt(i));
    return items;
}

std::vector<CString> Texts(std::initializer_list<const char*> texts) {
    std::vector<CString> out;
    for (const char* text : texts)
        out.push_back(CString(text));
    return out;
}

class PaperPopupTest : public SmallDialogTest {};

// Ten entries fill two columns of five, and the lengthened ones already stand at index 5, the head
// of the second column. The reordering then has nothing to move, so Current stays 6 and maps back
// to 6.
TEST_F(PaperPopupTest, TenEntriesInTwoColumnsKeepTheirIndexes) {
    Dlg_Options_Paper popup;
    popup.Items.Copy(Paper_Entries(0));
    // Counts the columns beyond the first, so 1 means a grid of two columns.
    popup.Extra_Columns = 1;
    popup.Current = 6;
    int rows = 0;
    popup.Move_Extended_Papers(rows);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(Items_Of(popup), Texts({"A4", "A3", "A2", "A1", "A0", "A4或A4加长", "A3或A3加长", "A2或A2加长",
                                      "A1或A1加长", "A0或A0加长"}));
    EXPECT_EQ(popup.Current, 6);
    EXPECT_EQ(popup.Source_Index(rows), 6);
}

// Thirteen entries in two columns need seven rows, so the second column starts at index 7. The
// five standard papers fill only rows 0 to 4 of the first column. "P1" and "P2" move up to 5 and 6
// to fill it, the lengthened papers take 7 to 11, and "P3" stays at 12.
TEST_F(PaperPopupTest, ThirteenEntriesPutTheLengthenedOnesAtTheHeadOfTheSecondColumn) {
    Dlg_Options_Paper popup;
    popup.Items.Copy(Paper_Entries(3));
    popup.Extra_Columns = 1;
    int rows = 0;
    popup.Move_Extended_Papers(rows);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(Items_Of(popup), Texts({"A4", "A3", "A2", "A1", "A0", "P1", "P2", "A4或A4加长", "A3或A3加长",
                                      "A2或A2加长", "A1或A1加长", "A0或A0加长", "P3"}));
}

// One pair of positions for the same paper: its cell in the reordered grid and its index in the
// caller's list.
struct Index_Case {
    int shown;
    int source;
};

class PaperIndexTest : public PaperPopupTest, public ::testing::WithParamInterface<Index_Case> {};

// 13 entries in two columns: every shown index maps back to the caller's order, and the caller's
// preselection maps forward to the same cell.
TEST_P(PaperIndexTest, ShownIndexMapsToTheCallersOrder) {
    const Index_Case& c = GetParam();
    Dlg_Options_Paper popup;
    popup.Items.Copy(Paper_Entries(3));
    popup.Extra_Columns = 1;
    // Current goes in as an index of the caller's list. Move_Extended_Papers rewrites it to the
    // shown index, so it has to be set before that call.
    popup.Current = c.source;
    int rows = 0;
    popup.Move_Extended_Papers(rows);
    // Source 13 is one past the last entry and stands for the custom-paper row. It is no
    // preselection among the 13 entries, so only the way back is checked for it.
    if (c.source < 13) {
        EXPECT_EQ(popup.Current, c.shown);
    }
    // Set by hand as if the user had picked this cell, which tests the way back apart from the
    // forward mapping. Source_Index needs the row count that the reordering returned.
    popup.Current = c.shown;
    EXPECT_EQ(popup.Source_Index(rows), c.source);
}

// The cases take both sides of each place where the order changes. Shown 4 is the last unmoved
// paper, 5 and 6 are "P1" and "P2" from source 10 and 11, 7 is the first lengthened paper from
// source 5, and 12 and 13 map to themselves.
INSTANTIATE_TEST_SUITE_P(Thirteen, PaperIndexTest,
                         ::testing::Values(Index_Case{0, 0}, Index_Case{4, 4}, Index_Case{5, 10},
                                           Index_Case{6, 11}, Index_Case{7, 5}, Index_Case{9, 7},
                                           Index_Case{11, 9}, Index_Case{12, 12}, Index_Case{13, 13}));

// Each further column starts after eight more entries, up to three extra ones: 8 entries need
// none, 9 need one, 17 need two and 25 need three. At 40 entries the result is still 3, although
// eight to a column would need a fourth.
TEST_F(PaperPopupTest, BatchColumnsGrowWithTheEntries) {
    const std::vector<std::pair<int, int>> cases = {{8, 0},  {9, 1},  {16, 1}, {17, 2},
                                                    {24, 2}, {25, 3}, {40, 3}};
    for (const auto& [count, extra] : cases)
        EXPECT_EQ(Batch_Paper_Extra_Columns(count), extra) << count;
}

TEST_F(PaperPopupTest, LayoutAddsTheCustomPaperRowUnderTheGrid) {
    Dlg_Options_Paper popup;
    popup.Items.Copy(Paper_Entries(3));
    popup.Extra_Columns = 1;
    popup.Width = 240;
    popup.Title = CString("选  择  纸  张");
    int rows = 0;
    popup.Move_Extended_Papers(rows);
    Popup_Item custom;
    int height = 0;
    // Has to be registered before DoModal, which returns only after the dialog has ended. The
    // handler ends it itself once the cells and the height are noted.
    ui::WhenModalShown([&](CDialog& d) {
        auto& shown = static_cast<Dlg_Options_Paper&>(d);
        // Thirteen papers and the custom row. The free place after "P3" in the second column gets
        // no cell.
        ASSERT_EQ(shown.Cells.size(), 14u);
        custom = shown.Cells.back();
        height = shown.Height;
        d.EndDialog(IDCANCEL);
    });
    popup.DoModal();
    const int pitch = g_Popup_Column_Gap + g_Popup_Item_Height;
    EXPECT_EQ(custom.Text, CString("自 定 义 纸 张"));
    EXPECT_EQ(custom.Value, 13);
    EXPECT_EQ(custom.X, g_Popup_Margin);
    // With seven rows the custom cell lies eight pitches below the top margin, which leaves one
    // pitch free between it and the grid. The popup height counts nine pitches for the same
    // reason.
    EXPECT_EQ(custom.Y, g_Popup_Margin + pitch * (rows + 1));
    EXPECT_EQ(custom.Width, popup.Width - 2 * g_Popup_Margin - 2);
    EXPECT_EQ(height, 2 * g_Popup_Margin + 1 + pitch * (rows + 2));
}

// Clicks the cell showing `text` (press and release on it) in the open popup.
void Click_Cell(CDialog& d, const CString& text) {
    for (const Popup_Item& cell : static_cast<Dlg_Options_Paper&>(d).Cells) {
        if (cell.Text != text)
            continue;
        // Aims at the middle of the cell, so that the borders and gaps between cells cannot decide
        // the hit. The automation calls return an empty string when the action went through.
        const int x = cell.X + cell.Width / 2, y = cell.Y + cell.Height / 2;
        EXPECT_EQ(ui::MoveMouse(d, 0, x, y), "");
        EXPECT_EQ(ui::PressMouse(d, 0, x, y, true), "");
        EXPECT_EQ(ui::PressMouse(d, 0, x, y, false), "");
        return;
    }
    ADD_FAILURE() << "no cell " << text.ToUtf8();
}

struct Pick_Case {
    const char* cell;
    int source;
};

class PaperPickTest : public PaperPopupTest, public ::testing::WithParamInterface<Pick_Case> {};

// Runs the whole path from reordering through the mouse hit to the mapping back. "P1" is shown at
// cell 5 but must come back as 10, and the custom row comes back as 13, the number of entries. The
// preselection 6 must not leak into the result.
TEST_P(PaperPickTest, ClickReturnsTheCallersIndex) {
    const Pick_Case& c = GetParam();
    ui::WhenModalShown([&](CDialog& d) { Click_Cell(d, CString(c.cell)); });
    EXPECT_EQ(Choose_Paper_From_Popup(CString("选  择  纸  张"), Paper_Entries(3), 1, 240, 6), c.source);
}

INSTANTIATE_TEST_SUITE_P(Thirteen, PaperPickTest,
                         ::testing::Values(Pick_Case{"A2或A2加长", 7}, Pick_Case{"P1", 10},
                                           Pick_Case{"P3", 12}, Pick_Case{"A1", 3},
                                           Pick_Case{"自 定 义 纸 张", 13}));

// With ten entries the order is unchanged, so preselection 6 is cell 6. Enter returns it without
// any mouse move, while a right click, pressed and released, gives -1.
TEST_F(PaperPopupTest, EnterReturnsThePreselectionAndRightClickCancels) {
    ui::WhenModalShown([](CDialog& d) {
        const auto& popup = static_cast<Dlg_Options_Paper&>(d);
        EXPECT_EQ(popup.Cells[6].Text, CString("A3或A3加长"));
        EXPECT_TRUE(popup.Cells[6].Selected);
        EXPECT_EQ(ui::PressKey(d, VK_RETURN), "");
    });
    EXPECT_EQ(Choose_Paper_From_Popup(CString("选  择  纸  张"), Paper_Entries(0), 1, 240, 6), 6);
    ui::WhenModalShown([](CDialog& d) {
        d.SendMessage(WM_RBUTTONDOWN);
        d.SendMessage(WM_RBUTTONUP);
    });
    EXPECT_EQ(Choose_Paper_From_Popup(CString("选  择  纸  张"), Paper_Entries(0), 1, 240, 6), -1);
}

class CustomPaperTest : public SmallDialogTest {};

// Two openings in a row share g_BPlot_Config: the first stores a size and the second must show it.
// The caller gets the exact 40.7, while the config keeps 40, cut off and not rounded to 41.
TEST_F(CustomPaperTest, OpensWithTheLastSizeAndRemembersTheNewOneInWholeMillimetres) {
    // Answers the small-size question, which comes up because 40.7 is under 50. It must be queued
    // before the dialog opens.
    m_answers.PushMessageBox(IDYES);
    CString width_shown, height_shown, caption;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_DLG_NEW_PAPER));
        d.GetWindowText(caption);
        d.GetDlgItemText(IDC_NEW_PAPER_WIDTH, width_shown);
        d.GetDlgItemText(IDC_NEW_PAPER_HEIGHT, height_shown);
        EXPECT_EQ(ui::SetText(d, IDC_NEW_PAPER_WIDTH, "40.7"), "");
        EXPECT_EQ(ui::SetText(d, IDC_NEW_PAPER_HEIGHT, "600"), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    double width = 0, height = 0;
    ASSERT_TRUE(Ask_Custom_Paper(width, height));
    EXPECT_EQ(caption, CString("自定义纸张"));
    EXPECT_EQ(width_shown, CString("841"));
    EXPECT_EQ(height_shown, CString("594"));
    EXPECT_DOUBLE_EQ(width, 40.7);
    EXPECT_DOUBLE_EQ(height, 600.0);
    EXPECT_TRUE(Box_Shown("[Zenkor] 尺寸过小，小于50 mm。\n\n是否确认 ？"));
    EXPECT_EQ(g_BPlot_Config.Custom_Paper_Width, 40);
    EXPECT_EQ(g_BPlot_Config.Custom_Paper_Height, 600);

    // Cancelling the second opening is enough, since only the width shown at the start matters
    // here.
    ui::WhenModalShown([&](CDialog& d) {
        d.GetDlgItemText(IDC_NEW_PAPER_WIDTH, width_shown);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_FALSE(Ask_Custom_Paper(width, height));
    EXPECT_EQ(width_shown, CString("40"));
}

// Both limits are inclusive: 5080 is not too large and 50 is not too small. No answer is queued,
// and the empty m_boxes proves that no box came up.
TEST_F(CustomPaperTest, TheLargestAndSmallestPlainSizesPassWithoutAQuestion) {
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_NEW_PAPER_WIDTH, "5080");
        ui::SetText(d, IDC_NEW_PAPER_HEIGHT, "50");
        ui::Click(d, IDOK);
    });
    double width = 0, height = 0;
    ASSERT_TRUE(Ask_Custom_Paper(width, height));
    EXPECT_DOUBLE_EQ(width, 5080.0);
    EXPECT_DOUBLE_EQ(height, 50.0);
    EXPECT_TRUE(m_boxes.empty());
}

struct Refused_Size {
    const char* width;
    const char* height;
    int answer; // to the small-size question; 0 when none is asked
    // Id of the edit that must have the focus after the refusal, so the user lands on the wrong
    // value.
    int edit;
    const char* message;
};

class CustomPaperRefusalTest : public CustomPaperTest, public ::testing::WithParamInterface<Refused_Size> {};

TEST_P(CustomPaperRefusalTest, NamesTheEditAndKeepsTheDialogOpen) {
    const Refused_Size& r = GetParam();
    // Each case brings up one box, either the small-size question or an error message. IDOK
    // dismisses the latter.
    m_answers.PushMessageBox(r.answer != 0 ? r.answer : IDOK);
    bool still_open = false, focused = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_NEW_PAPER_WIDTH, r.width);
        ui::SetText(d, IDC_NEW_PAPER_HEIGHT, r.height);
        ui::Click(d, IDOK);
        // Read straight after OK and before Cancel, as the dialog is gone once Ask_Custom_Paper
        // returns.
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(r.edit);
        ui::Click(d, IDCANCEL);
    });
    double width = 0, height = 0;
    EXPECT_FALSE(Ask_Custom_Paper(width, height));
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    // The guard matters because front() on an empty container is undefined, and a missing box is
    // just the failure this text should explain.
    EXPECT_TRUE(Box_Shown(r.message)) << (m_boxes.empty() ? "" : m_boxes.front());
    // A refused size must leave the stored one alone, so these are still the starting values. The
    // test relies on 841 by 594 being in place when it begins.
    EXPECT_EQ(g_BPlot_Config.Custom_Paper_Width, 841);
    EXPECT_EQ(g_BPlot_Config.Custom_Paper_Height, 594);
}

// The range limits are tried on both edits, with the other value valid or checked later, so the
// focus shows which one was refused. 5080.5 and 49.9 lie just outside the accepted range. The
// small-size texts give only the start of the question, without its closing request to confirm.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CustomPaperRefusalTest,
    ::testing::Values(Refused_Size{"0", "3000", 0, IDC_NEW_PAPER_WIDTH, "[Zenkor] 尺寸应大于 0 !"},
                      Refused_Size{"100", "-5", 0, IDC_NEW_PAPER_HEIGHT, "[Zenkor] 尺寸应大于 0 !"},
                      Refused_Size{"5080.5", "100", 0, IDC_NEW_PAPER_WIDTH,
                                   "[Zenkor] 尺寸过大，不能超过 5080 mm (即200英寸) !"},
                      Refused_Size{"100", "6000", 0, IDC_NEW_PAPER_HEIGHT,
                                   "[Zenkor] 尺寸过大，不能超过 5080 mm (即200英寸) !"},
                      Refused_Size{"49.9", "100", IDNO, IDC_NEW_PAPER_WIDTH,
                                   "[Zenkor] 尺寸过小，小于50 mm。"},
                      Refused_Size{"100", "20", IDNO, IDC_NEW_PAPER_HEIGHT, "[Zenkor] 尺寸过小，小于50 mm。"},
                      Refused_Size{"abc", "100", 0, IDC_NEW_PAPER_WIDTH, "请输入一个数字。"}));

} // namespace
