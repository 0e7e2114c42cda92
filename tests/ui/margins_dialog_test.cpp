// The margins dialog: four numbers per orientation read from what the user types, kept within
// 0..100 mm, the labels and previews that follow the typing, and what the caller's block keeps on
// OK and on Cancel.

#include "ui/dlg_margins.h"

#include "tests/ui/output_options_test_host.h"

#include <climits>

namespace {

namespace ui = host::gui::automation;

struct Parse_Case {
    const char* text;
    std::array<int, 4> numbers;
};

// A minus sign is only a separator, so no number comes out negative. A decimal point separates as
// well: "7.5 8" gives 7, 5, 8 and 0. Numbers after the fourth are ignored, and a value too large
// for an int stops at INT_MAX instead of wrapping.
TEST(ParseFourInts, AnyNonDigitSeparatesAndMissingNumbersAreZero) {
    for (const Parse_Case& c :
         {Parse_Case{"5 5 10 5", {5, 5, 10, 5}}, Parse_Case{"5,5,10,5", {5, 5, 10, 5}},
          Parse_Case{"-5 -5 -10 -5", {5, 5, 10, 5}}, Parse_Case{"  12  ", {12, 0, 0, 0}},
          Parse_Case{"", {0, 0, 0, 0}}, Parse_Case{"1 2 3 4 5 6", {1, 2, 3, 4}},
          Parse_Case{"上3下4左5右6", {3, 4, 5, 6}}, Parse_Case{"7.5 8", {7, 5, 8, 0}},
          Parse_Case{"99999999999999999999 1", {INT_MAX, 1, 0, 0}}})
        EXPECT_EQ(Parse_Four_Ints(CString(c.text)), c.numbers) << c.text;
}

TEST(MarginPreview, TheLargestMarginTakesATenthOfTheShortSide) {
    const RECT rect{0, 0, 202, 142}; // paper 200 x 140: a tenth of the short side is 14 pixels
    // The margins are passed as top, bottom, left, right. One pixel on each side of the rectangle
    // is not paper, hence the 1, 201 and 141. Zero margins stay zero and are not raised to the
    // smallest drawn width.
    const RECT single = Margin_Drawing_Area(rect, 0, 0, 30, 0);
    EXPECT_EQ(single.left, 1 + 14);
    EXPECT_EQ(single.right, 201);
    EXPECT_EQ(single.top, 1);
    EXPECT_EQ(single.bottom, 141);
    // 2 of 10 would be 2.8 + 0.9 pixels; 1 of 100 would be below 2 and is drawn 2 wide.
    const RECT proportional = Margin_Drawing_Area(rect, 2, 10, 100, 1);
    EXPECT_EQ(proportional.top, 1 + 2);
    EXPECT_EQ(proportional.bottom, 141 - 2);
    EXPECT_EQ(proportional.left, 1 + 14);
    EXPECT_EQ(proportional.right, 201 - 2);
    // With all four at zero there is no largest margin to scale by, and the whole paper is
    // returned.
    const RECT none = Margin_Drawing_Area(rect, 0, 0, 0, 0);
    EXPECT_EQ(none.left, 1);
    EXPECT_EQ(none.top, 1);
    EXPECT_EQ(none.right, 201);
    EXPECT_EQ(none.bottom, 141);
}

using MarginsDialogTest = OutputOptionsTest;

TEST_F(MarginsDialogTest, TypedMarginsFollowInTheLabelsAndReturnOnOk) {
    m_block.Unequal_Margins = 0;
    // The first four numbers belong to landscape and the last four to portrait, each as top,
    // bottom, left, right.
    m_block.Unequal_Margins_Mm = {2, 2, 10, 2, 10, 2, 2, 2};
    std::vector<std::string> seen;
    // The steps are registered before Edit_Side_Margins is called, because that call returns only
    // once the dialog has closed.
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_DLG_UNEQUAL_EDGE));
        seen.push_back(Text(d, IDC_EDGE_LANDSCAPE));
        seen.push_back(Text(d, IDC_EDGE_PORTRAIT));
        seen.push_back(Text(d, IDC_EDGE_LANDSCAPE_LEFT));
        EXPECT_EQ(ui::SetText(d, IDC_EDGE_LANDSCAPE, "-5, -6, -10, -7"), "");
        EXPECT_EQ(ui::SetText(d, IDC_EDGE_PORTRAIT, "12"), "");
        // The labels are read before OK is clicked, so they must have followed the typing. The
        // portrait text "12" fills only the top and leaves the other three at 0.
        for (int id : {IDC_EDGE_LANDSCAPE_TOP, IDC_EDGE_LANDSCAPE_BOTTOM, IDC_EDGE_LANDSCAPE_LEFT,
                       IDC_EDGE_LANDSCAPE_RIGHT, IDC_EDGE_PORTRAIT_TOP, IDC_EDGE_PORTRAIT_BOTTOM,
                       IDC_EDGE_PORTRAIT_LEFT, IDC_EDGE_PORTRAIT_RIGHT})
            seen.push_back(Text(d, id));
        // The edit keeps what was typed.
        seen.push_back(Text(d, IDC_EDGE_LANDSCAPE));
        EXPECT_EQ(ui::SetCheck(d, IDC_EDGE_SHRINK_DRAWING, true), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(Edit_Side_Margins(m_block), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"2 2 10 2", "10 2 2 2", "10", "5", "6", "10", "7", "12", "0",
                                              "0", "0", "-5, -6, -10, -7"}));
    EXPECT_EQ(m_block.Unequal_Margins_Mm, (std::array<int, 8>{5, 6, 10, 7, 12, 0, 0, 0}));
    EXPECT_EQ(m_block.Unequal_Margin_Mode, 1);
    EXPECT_EQ(m_block.Unequal_Margins, 1);
}

// Escape drops both the typed numbers and the check mark. Unequal_Margins still goes from 0 to 1,
// so a caller cannot tell from that field whether the user confirmed.
TEST_F(MarginsDialogTest, CancelKeepsTheMarginsButTurnsPerSideMarginsOn) {
    m_block.Unequal_Margins = 0;
    m_block.Unequal_Margin_Mode = 0;
    const std::array<int, 8> before = m_block.Unequal_Margins_Mm;
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_EDGE_LANDSCAPE, "40 40 40 40");
        ui::SetCheck(d, IDC_EDGE_SHRINK_DRAWING, true);
        ui::PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(Edit_Side_Margins(m_block), IDCANCEL);
    EXPECT_EQ(m_block.Unequal_Margins_Mm, before);
    EXPECT_EQ(m_block.Unequal_Margin_Mode, 0);
    EXPECT_EQ(m_block.Unequal_Margins, 1);
}

TEST_F(MarginsDialogTest, MarginsOutOfRangeFromTheBlockAreClamped) {
    // Each number is brought to the nearer end of 0 to 100: -5 and INT_MIN become 0, while 500,
    // 101 and INT_MAX become 100. The clamped values show in the edits and return on OK. Mode 7
    // comes back as 0.
    m_block.Unequal_Margins_Mm = {-5, 500, 100, 3, 101, 0, INT_MIN, INT_MAX};
    m_block.Unequal_Margin_Mode = 7;
    std::string landscape, portrait;
    ui::WhenModalShown([&](CDialog& d) {
        landscape = Text(d, IDC_EDGE_LANDSCAPE);
        portrait = Text(d, IDC_EDGE_PORTRAIT);
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(Edit_Side_Margins(m_block), IDOK);
    EXPECT_EQ(landscape, "0 100 100 3");
    EXPECT_EQ(portrait, "100 0 0 100");
    EXPECT_EQ(m_block.Unequal_Margins_Mm, (std::array<int, 8>{0, 100, 100, 3, 100, 0, 0, 100}));
    EXPECT_EQ(m_block.Unequal_Margin_Mode, 0);
}

struct Refused_Margins {
    int edit;
    const char* text;
    const char* message;
    // GoogleTest finds this function by argument lookup and prints the typed text when a case
    // fails, instead of the raw bytes of the structure.
    friend void PrintTo(const Refused_Margins& r, std::ostream* out) { *out << r.text; }
};

class MarginsRefusalTest : public MarginsDialogTest, public ::testing::WithParamInterface<Refused_Margins> {};

TEST_P(MarginsRefusalTest, OkStaysOpenAtTheEditAndNamesTheOrientation) {
    const Refused_Margins& r = GetParam();
    // The answer to the message box is queued before the dialog runs, since the first OK opens
    // that box in the middle of the steps.
    m_answers.PushMessageBox(IDOK);
    bool still_open = false, focused = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, r.edit, r.text);
        ui::Click(d, IDOK);
        // Both facts are noted while the dialog is still up, as there is nothing left to ask after
        // it closes.
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(r.edit);
        // Valid numbers let the second OK close the dialog, so the modal call can return. They
        // also show that 100 itself is accepted.
        ui::SetText(d, r.edit, "100 0 1 2");
        ui::Click(d, IDOK);
    });
    const std::array<int, 8> before = m_block.Unequal_Margins_Mm;
    EXPECT_EQ(Edit_Side_Margins(m_block), IDOK);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(Box_Shown(r.message));
    // Index of the first number of the edited orientation. The other orientation starts at 4 -
    // first, so a portrait case uses 4 and checks that entry 0 is unchanged.
    const std::size_t first = r.edit == IDC_EDGE_LANDSCAPE ? 0 : 4;
    EXPECT_EQ(m_block.Unequal_Margins_Mm[first], 100);
    EXPECT_EQ(m_block.Unequal_Margins_Mm[first + 3], 2);
    EXPECT_EQ(m_block.Unequal_Margins_Mm[4 - first], before[4 - first]);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MarginsRefusalTest,
    ::testing::Values(Refused_Margins{IDC_EDGE_LANDSCAPE, "5 101 2 2", "横幅纸张的留白应在 0 至 100 mm 之间"},
                      Refused_Margins{IDC_EDGE_PORTRAIT, "1 2 3 99999999999999999999",
                                      "竖幅纸张的留白应在 0 至 100 mm 之间"},
                      Refused_Margins{IDC_EDGE_PORTRAIT, "150", "竖幅纸张的留白应在 0 至 100 mm 之间"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(MarginsDialogTest, LabelsAndGroupCaptionsAreRed) {
    std::vector<COLORREF> colours;
    ui::WhenModalShown([&](CDialog& d) {
        // The seventh control is there for contrast: it must not be red, which shows that the
        // colour is not given to all controls of the dialog.
        for (int id : {IDC_EDGE_LANDSCAPE_TOP, IDC_EDGE_PORTRAIT_RIGHT, IDC_EDGE_LANDSCAPE_LEFT,
                       IDC_EDGE_PORTRAIT_BOTTOM, IDC_EDGE_LANDSCAPE_GROUP, IDC_EDGE_PORTRAIT_GROUP,
                       IDC_EDGE_ENLARGE_PAPER}) {
            ui::ControlColors c;
            ui::GetControlColors(d, id, c);
            colours.push_back(c.textColor);
        }
        ui::Click(d, IDCANCEL);
    });
    Edit_Side_Margins(m_block);
    // A fatal check, because the lines below index the colours, and the list would be short if the
    // steps had not run.
    ASSERT_EQ(colours.size(), 7u);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(colours[k], RGB(255, 0, 0)) << k;
    EXPECT_NE(colours[6], RGB(255, 0, 0));
}

} // namespace
