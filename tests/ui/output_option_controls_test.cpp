// The output option controls as an output dialog carries them: the entries of the format, margin
// and plot-style combos, margins chosen and typed, the per-side margins behind " 不等边留白", the
// default plot-style rule and its dialog, the named-plot-style notice and what OK keeps.

#include "plot/plot_style_tables.h"
#include "ui/default_plot_style.h"
#include "ui/output_option_combos.h"

#include "tests/ui/output_options_test_host.h"

namespace {

namespace ui = host::gui::automation;

// The lists are copied out while the dialog is open and compared after DoModal returns, when its
// combos are gone. Cancel closes it, so Accept does not run.
TEST_F(OutputOptionsTest, FormatAndMarginCombosHoldTheirEntries) {
    m_block.Output_Format = 3;
    m_block.Margin_Mm = -4;
    std::vector<std::string> formats, margins;
    std::string format, margin;
    ui::WhenModalShown([&](CDialog& d) {
        formats = Entries(d, IDC_BP1_FORMAT);
        margins = Entries(d, IDC_BP1_MARGIN);
        format = Selected(d, IDC_BP1_FORMAT);
        margin = Selected(d, IDC_BP1_MARGIN);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(formats,
              (std::vector<std::string>{"  PDF", "  DWF", "  JPG", "  PNG", "  PLT", "  EPS", "  DWG"}));
    EXPECT_EQ(format, "  PNG");
    // Two special entries and a plus and minus pair for 1 to 10 mm make 2 + 2 * 10 = 22. A margin
    // of +n stands at index 2n and -n at 2n + 1, so +9 is entry 18 and the block's -4 is entry 9.
    ASSERT_EQ(margins.size(), 22u);
    EXPECT_EQ(margins[0], " 不等边留白");
    EXPECT_EQ(margins[1], " 不留白");
    EXPECT_EQ(margins[2], " + 01 mm");
    EXPECT_EQ(margins[3], " - 01 mm");
    EXPECT_EQ(margins[18], " + 09 mm");
    EXPECT_EQ(margins[20], " + 10 mm");
    EXPECT_EQ(margins[21], " - 10 mm");
    EXPECT_EQ(margin, " - 04 mm");
}

// One filling of the margin combo: the margin and per-side flag passed in, then the entry count,
// the index to select and the text of the last entry expected back.
struct Margin_Fill_Case {
    int margin, unequal;
    std::size_t entries;
    int index;
    const char* last;
};

TEST_F(OutputOptionsTest, AMarginBeyondTenGetsAnEntryOfItsOwnAndPerSideMarginsShowEntryZero) {
    std::vector<std::string> results;
    ui::WhenModalShown([&](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_BP1_MARGIN));
        // The same combo is refilled for each case, so the counts also show that old entries are
        // cleared: after -100 has made 23 entries, the next case is back at 22. The extra entry is
        // appended at index 22. With the per-side flag set, -3 gives index 0 instead of its own 2
        // * 3 + 1 = 7.
        for (const Margin_Fill_Case& c :
             {Margin_Fill_Case{15, 0, 23, 22, " + 15 mm"}, Margin_Fill_Case{-100, 0, 23, 22, " - 100 mm"},
              Margin_Fill_Case{-3, 1, 22, 0, " - 10 mm"}, Margin_Fill_Case{0, 0, 22, 1, " - 10 mm"},
              Margin_Fill_Case{7, 0, 22, 14, " - 10 mm"}}) {
            // No case expects -1, so an index that Fill_Margin_Combo left unset would fail the
            // comparison.
            int index = -1;
            Fill_Margin_Combo(*combo, index, c.margin, c.unequal);
            CString last;
            combo->GetLBText(combo->GetCount() - 1, last);
            EXPECT_EQ(static_cast<std::size_t>(combo->GetCount()), c.entries) << c.margin;
            EXPECT_EQ(index, c.index) << c.margin;
            EXPECT_EQ(last.ToUtf8(), c.last) << c.margin;
        }
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
}

// The dialog starts with the per-side flag on, and the first choice of a plain entry must clear
// it. The values are read from m_block inside the handler because a choice writes to the block at
// once, without waiting for OK.
TEST_F(OutputOptionsTest, ChoosingAnEntrySetsTheMarginAndTurnsPerSideMarginsOff) {
    m_block.Margin_Mm = 0;
    m_block.Unequal_Margins = 1;
    std::vector<std::string> steps;
    Output_Test_Dialog dialog(m_block);
    ui::WhenModalShown([&](CDialog& d) {
        steps.push_back(Selected(d, IDC_BP1_MARGIN));
        // Entry 10 is 2 * 5, hence +5 mm, and entry 11 is its negative. Each step is noted as
        // margin/per-side flag, so this one reads "5/0".
        ui::Choose(d, IDC_BP1_MARGIN, 10); // + 05 mm
        steps.push_back(std::to_string(m_block.Margin_Mm) + "/" + std::to_string(m_block.Unequal_Margins));
        ui::Choose(d, IDC_BP1_MARGIN, 11); // - 05 mm
        steps.push_back(std::to_string(m_block.Margin_Mm) + "/" + std::to_string(m_block.Unequal_Margins));
        ui::Choose(d, IDC_BP1_MARGIN, 1); // 不留白
        steps.push_back(std::to_string(m_block.Margin_Mm) + "/" + std::to_string(m_block.Unequal_Margins));
        ui::Click(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(steps, (std::vector<std::string>{" 不等边留白", "5/0", "-5/0", "0/0"}));
    // Three choices with three different margins give three notifications; filling the combo at
    // the start adds none.
    EXPECT_EQ(dialog.Margin_Changes, 3);
}

// Read_Margin_Choice is called directly on local variables, so its return value can be told apart
// from what it writes. The dialog is there to supply a filled combo.
TEST_F(OutputOptionsTest, TheCurrentMarginsEntryTurnsPerSideMarginsOffWithoutAChangeOfMargin) {
    m_block.Margin_Mm = 3;
    m_block.Unequal_Margins = 1;
    ui::WhenModalShown([&](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_BP1_MARGIN));
        // SetCurSel sends no selection message, unlike ui::Choose, so the dialog's own handling
        // does not run before the direct call. Index 6 is 2 * 3, the margin already held.
        combo->SetCurSel(6); // + 03 mm
        int margin = 3, unequal = 1;
        // The result is false because the margin stays 3, yet the per-side flag still drops to 0.
        // A caller that looks at the result alone would miss that change.
        EXPECT_FALSE(Read_Margin_Choice(*combo, margin, unequal, true));
        EXPECT_EQ(margin, 3);
        EXPECT_EQ(unequal, 0);
        combo->SetCurSel(0);
        // Entry 0 works the other way round: it returns true and sets the flag, and it leaves the
        // margin at 3 so that the even margin is not lost.
        EXPECT_TRUE(Read_Margin_Choice(*combo, margin, unequal, true));
        EXPECT_EQ(unequal, 1);
        EXPECT_EQ(margin, 3);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
}

// A text typed into the combo, the block's margin before and after it, and the entry the combo
// must show in the end.
struct Typed_Margin {
    const char* text;
    int before;
    int after;
    const char* shown;
};

class TypedMarginTest : public OutputOptionsTest, public ::testing::WithParamInterface<Typed_Margin> {};

// Typing alone is not the step that counts: the text is read when the focus leaves the combo.
// Cancel follows, so the new margin in the block comes from that reading and not from Accept.
TEST_P(TypedMarginTest, IsTakenWhenTheUserLeavesTheCombo) {
    const Typed_Margin& t = GetParam();
    m_block.Margin_Mm = t.before;
    std::string shown;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::SetText(d, IDC_BP1_MARGIN, t.text), "");
        EXPECT_EQ(ui::Leave(d, IDC_BP1_MARGIN), "");
        shown = Selected(d, IDC_BP1_MARGIN);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(m_block.Margin_Mm, t.after);
    EXPECT_EQ(m_block.Unequal_Margins, 0);
    EXPECT_EQ(shown, t.shown);
    // A rejected text and one that gives the old margin must not notify. "6" over 6 counts 0,
    // "7.5" over 0 counts 1.
    EXPECT_EQ(dialog.Margin_Changes, t.before != t.after ? 1 : 0);
}

// Decimals are cut, so "7.5" gives 7, and the full-width minus and the ideographic full stop are
// read like their ASCII forms. -100 is still taken, while 150, -101 and a number too large for a
// signed 64-bit integer leave the old 4. Text without a number gives 0. The cases are named by
// index because a test name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, TypedMarginTest,
    ::testing::Values(Typed_Margin{"7.5", 0, 7, " + 07 mm"}, Typed_Margin{"－8", 0, -8, " - 08 mm"},
                      Typed_Margin{"35。9", 0, 35, " + 35 mm"}, Typed_Margin{"-100", 4, -100, " - 100 mm"},
                      Typed_Margin{"150", 4, 4, " + 04 mm"}, Typed_Margin{"-101", 4, 4, " + 04 mm"},
                      Typed_Margin{"12345678901234567890", 4, 4, " + 04 mm"},
                      Typed_Margin{"abc", 6, 0, " 不留白"}, Typed_Margin{"6", 6, 6, " + 06 mm"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The handlers nest as the dialogs do: the inner one is set inside the outer one, just before the
// choice that opens the margins dialog, and has run by the time ui::Choose returns.
TEST_F(OutputOptionsTest, EntryZeroOpensTheMarginsDialogOnTheBlock) {
    m_block.Margin_Mm = 2;
    m_block.Unequal_Margins = 0;
    Output_Test_Dialog dialog(m_block);
    std::string margins_caption;
    // Starting at -1 tells "the margins dialog did not open" apart from the 0 expected while it is
    // open.
    int idle_while_open = -1;
    ui::WhenModalShown([&](CDialog& d) {
        ui::WhenModalShown([&](CDialog& margins) {
            idle_while_open = g_Margin_Combo_Idle;
            CString caption;
            margins.GetWindowText(caption);
            margins_caption = caption.ToUtf8();
            ui::SetText(margins, IDC_EDGE_LANDSCAPE, "1 2 3 4");
            ui::SetText(margins, IDC_EDGE_PORTRAIT, "5 6 7 8");
            ui::Click(margins, IDOK);
        });
        ui::Choose(d, IDC_BP1_MARGIN, 0);
        // The focus leaves the combo after the margins dialog: the typed text is not read again.
        ui::Leave(d, IDC_BP1_MARGIN);
        ui::Click(d, IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(margins_caption, "不等边留白设置");
    EXPECT_EQ(m_block.Unequal_Margins, 1);
    EXPECT_EQ(m_block.Unequal_Margins_Mm, (std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The even margin of 2 survives beside the per-side ones; the flag decides between them. The
    // eight numbers are stored landscape first, then portrait.
    EXPECT_EQ(m_block.Margin_Mm, 2);
    EXPECT_GE(dialog.Margin_Changes, 1);
    // The combo's focus loss does not read the text while the selection is handled.
    EXPECT_EQ(idle_while_open, 0);
    EXPECT_EQ(g_Margin_Combo_Idle, 1);
}

// Takes the place of the options popup and answers with choice 3 at once, so the lineweight button
// can be clicked without a popup waiting for input.
int Choose_Third_Lineweight(const CString&, const CStringArray&, int, int, const CString&, int) {
    return 3;
}

TEST_F(OutputOptionsTest, TheLineweightButtonRewritesTheChosenOwnTable) {
    Ensure_Style_Tables();
    Add_Styles({"acad.ctb"});
    // The popup is a global function pointer that outlives this test. The code up to the line that
    // restores it uses EXPECT and no ASSERT, so a failed check cannot leave the replacement
    // installed.
    const Options_Popup saved = g_Options_Popup;
    g_Options_Popup = Choose_Third_Lineweight;
    std::string selected;
    bool owner_drawn = false;
    ui::WhenModalShown([&](CDialog& d) {
        owner_drawn = (d.GetDlgItem(IDC_BP1_STYLE_EDITOR)->GetStyle() & BS_OWNERDRAW) == BS_OWNERDRAW;
        const auto* styles = static_cast<CComboBox*>(d.GetDlgItem(IDC_BP1_STYLE));
        // Entries carry a leading space, so an exact search has to include it. The position is
        // looked up because it depends on how the host lists the tables.
        ui::Choose(d, IDC_BP1_STYLE, styles->FindStringExact(-1, L" 黑白.ctb"));
        EXPECT_EQ(ui::Click(d, IDC_BP1_STYLE_EDITOR), "");
        selected = Selected(d, IDC_BP1_STYLE);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    g_Options_Popup = saved;
    EXPECT_TRUE(owner_drawn);
    EXPECT_EQ(selected, " 黑白.ctb");
    // The file is read in binary mode so that no line-end conversion can disturb the byte
    // comparison.
    std::ifstream in(m_dir / "styles" / "黑白.ctb", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, Ctb_Text(1, 3));
    // The second comparison shows that the expected text really depends on the second argument;
    // otherwise the match above would prove nothing about the choice of 3.
    EXPECT_NE(written, Ctb_Text(1, 6));
}

// The default plot-style rule: block style, then the policy's order of layout, last and fixed.
struct Style_Case {
    // The block's remembered style; an empty string means it has none, and the policy decides.
    const char* block;
    // Which candidate is tried first after the block's style: 0 the layout's table, 1 the last one
    // used, 2 the fixed one.
    int policy;
    const char* last;
    const char* fixed;
    const char* expected;
};

class DefaultStyleRuleTest : public OutputOptionsTest, public ::testing::WithParamInterface<Style_Case> {};

// The expected entry depends on which candidates the host lists, so every case works on the same
// six tables with monochrome.ctb as the layout's style, and only the remembered names and the
// policy vary.
TEST_P(DefaultStyleRuleTest, PreselectsTheFirstListedCandidate) {
    const Style_Case& c = GetParam();
    Add_Styles({"acad.ctb", "monochrome.ctb", "彩色.ctb", "黑白.ctb", "蓝白.ctb", "grayscale.ctb"});
    Set_Layout_Style("monochrome.ctb");
    m_block.Plot_Style_Name = CString(c.block);
    g_BPlot_Config.Default_Style_Mode = c.policy;
    g_BPlot_Config.Last_Plot_Style = CString(c.last);
    g_BPlot_Config.Fixed_Default_Style = CString(c.fixed);
    std::string selected;
    std::vector<std::string> entries;
    ui::WhenModalShown([&](CDialog& d) {
        entries = Entries(d, IDC_BP1_STYLE);
        selected = Selected(d, IDC_BP1_STYLE);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    // Six tables and the default entry make seven. 黑白.ctb was added fourth but is listed first, so
    // entry positions do not follow the order of creation.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0], " --默认设置--");
    EXPECT_EQ(entries[1], " 黑白.ctb");
    EXPECT_EQ(selected, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DefaultStyleRuleTest,
    ::testing::Values(
        // The drawing's own remembered style wins over every policy, without regard to case.
        Style_Case{"GRAYSCALE.CTB", 2, "acad.ctb", "彩色.ctb", " grayscale.ctb"},
        Style_Case{"", 0, "acad.ctb", "彩色.ctb", " monochrome.ctb"},
        Style_Case{"", 1, "acad.ctb", "彩色.ctb", " acad.ctb"},
        Style_Case{"", 2, "acad.ctb", "彩色.ctb", " 彩色.ctb"},
        // Policy 2 with a fixed table the host no longer lists: the layout's style.
        Style_Case{"", 2, "acad.ctb", "gone.ctb", " monochrome.ctb"},
        // A remembered style the host no longer lists gives way to the policy.
        Style_Case{"gone.ctb", 1, "蓝白.ctb", "", " 蓝白.ctb"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Each candidate of the rule is made to fail: the block has no style, and the fixed, layout and
// last names are not in the folder. What remains is the first table of the list, entry 1 and not
// the default entry 0.
TEST_F(OutputOptionsTest, WithoutLayoutOrLastStyleTheFirstTableIsPreselected) {
    Add_Styles({"acad.ctb", "黑白.ctb", "gone.ctb"});
    Set_Layout_Style("gone.ctb");
    // The file is there while Set_Layout_Style asserts that the layout accepts its name, and is
    // removed afterwards. The layout is left naming a table the host no longer lists.
    std::filesystem::remove(m_dir / "styles" / "gone.ctb");
    g_BPlot_Config.Default_Style_Mode = 2;
    g_BPlot_Config.Last_Plot_Style = CString("missing.ctb");
    g_BPlot_Config.Fixed_Default_Style = CString("gone too.ctb");
    std::string selected;
    ui::WhenModalShown([&](CDialog& d) {
        selected = Selected(d, IDC_BP1_STYLE);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(selected, " 黑白.ctb");
}

TEST_F(OutputOptionsTest, NoStyleTablesLeaveOnlyTheDefaultEntryAndSaySo) {
    // The answer is queued before the dialog opens, because the message box comes up while the
    // dialog fills its style combo.
    m_answers.PushMessageBox(IDOK);
    std::vector<std::string> entries;
    // -2 is neither a valid index nor the -1 of a combo without selection, so it shows whether the
    // handler ran.
    int selection = -2;
    ui::WhenModalShown([&](CDialog& d) {
        entries = Entries(d, IDC_BP1_STYLE);
        selection = static_cast<CComboBox*>(d.GetDlgItem(IDC_BP1_STYLE))->GetCurSel();
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(entries, std::vector<std::string>{" --默认设置--"});
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(Box_Shown("CAD打印样式文件夹下无打印样式文件 !"));
}

// One output dialog goes through both ways out of the policy dialog. The steps are noted in order,
// and the single comparison at the end checks the sequence as well as the values.
TEST_F(OutputOptionsTest, TheDefaultEntrySetsThePolicyOrGoesBackOnCancel) {
    Add_Styles({"acad.ctb", "monochrome.ctb", "彩色.ctb", "黑白.ctb"});
    Set_Layout_Style("monochrome.ctb");
    g_BPlot_Config.Default_Style_Mode = 0;
    std::vector<std::string> steps;
    ui::WhenModalShown([&](CDialog& d) {
        steps.push_back(Selected(d, IDC_BP1_STYLE));
        ui::Choose(d, IDC_BP1_STYLE, 2); // 彩色
        // Cancelled: back on the style chosen before.
        ui::WhenModalShown([&](CDialog& policy) {
            // The table combo is disabled under policy 0 and becomes enabled once the fixed-table
            // option is ticked.
            steps.push_back(policy.GetDlgItem(IDC_STYLE_DEFAULT_TABLE)->IsWindowEnabled() ? "enabled"
                                                                                          : "disabled");
            ui::Click(policy, IDCANCEL);
        });
        ui::Choose(d, IDC_BP1_STYLE, 0);
        steps.push_back(Selected(d, IDC_BP1_STYLE));
        // A fixed table: the combo shows it.
        ui::WhenModalShown([&](CDialog& policy) {
            // No fixed table is set yet, so the policy dialog proposes the layout's monochrome.ctb
            // rather than the 彩色.ctb chosen in the output dialog.
            steps.push_back(Selected(policy, IDC_STYLE_DEFAULT_TABLE));
            ui::SetCheck(policy, IDC_STYLE_DEFAULT_FIXED, true);
            steps.push_back(policy.GetDlgItem(IDC_STYLE_DEFAULT_TABLE)->IsWindowEnabled() ? "enabled"
                                                                                          : "disabled");
            const auto* tables = static_cast<CComboBox*>(policy.GetDlgItem(IDC_STYLE_DEFAULT_TABLE));
            ui::Choose(policy, IDC_STYLE_DEFAULT_TABLE, tables->FindStringExact(-1, L" acad.ctb"));
            ui::Click(policy, IDOK);
        });
        ui::Choose(d, IDC_BP1_STYLE, 0);
        steps.push_back(Selected(d, IDC_BP1_STYLE));
        ui::Click(d, IDOK);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(steps, (std::vector<std::string>{" monochrome.ctb", "disabled", " 彩色.ctb", " monochrome.ctb",
                                               "enabled", " acad.ctb"}));
    EXPECT_EQ(g_BPlot_Config.Default_Style_Mode, 2);
    EXPECT_EQ(g_BPlot_Config.Fixed_Default_Style, CString("acad.ctb"));
    // OK keeps the chosen table as the last one used and the block's own.
    EXPECT_EQ(g_BPlot_Config.Last_Plot_Style, CString("acad.ctb"));
    EXPECT_EQ(m_block.Plot_Style_Name, CString("acad.ctb"));
    // The chosen index is turned back into a name through the host's list, which ties
    // g_Plot_Style_Index to the same table as the two stored names. The document is locked before
    // the context is made.
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    EXPECT_EQ(context.Style_Name(g_Plot_Style_Index), CString("acad.ctb"));
}

// The table shown and the table picked are separate results. With policy 1 the index follows the
// last table, 彩色.ctb, in both passes, while the combo shows acad.ctb first and the layout's
// monochrome.ctb once the fixed name is not listed.
TEST_F(OutputOptionsTest, TheDefaultStyleDialogPreselectsTheFixedThenLayoutThenLastTable) {
    Add_Styles({"acad.ctb", "monochrome.ctb", "彩色.ctb", "黑白.ctb"});
    Set_Layout_Style("monochrome.ctb");
    g_BPlot_Config.Default_Style_Mode = 1;
    g_BPlot_Config.Last_Plot_Style = CString("彩色.ctb");
    std::vector<std::string> shown;
    for (const char* fixed : {"ACAD.CTB", "gone.ctb"}) {
        // The name is set anew in each pass because OK overwrites it with the table shown.
        // "ACAD.CTB" also checks that the match ignores case.
        g_BPlot_Config.Fixed_Default_Style = CString(fixed);
        ui::WhenModalShown([&](CDialog& policy) {
            shown.push_back(Selected(policy, IDC_STYLE_DEFAULT_TABLE));
            shown.push_back(policy.IsDlgButtonChecked(IDC_STYLE_DEFAULT_LAST) ? "last" : "other");
            ui::Click(policy, IDOK);
        });
        int index = -1;
        Choose_Default_Plot_Style(index, 0);
        shown.push_back(std::to_string(index));
    }
    // OK with policy 1 picks the last table (彩色, index 1 after 黑白).
    EXPECT_EQ(shown, (std::vector<std::string>{" acad.ctb", "last", "1", " monochrome.ctb", "last", "1"}));
    // OK stores the table shown even when the policy does not use it.
    EXPECT_EQ(g_BPlot_Config.Fixed_Default_Style, CString("monochrome.ctb"));
}

TEST_F(OutputOptionsTest, AcceptWithTheDefaultEntryKeepsTheRememberedStyle) {
    Add_Styles({"acad.ctb"});
    m_block.Plot_Style_Name = CString("old.ctb");
    g_BPlot_Config.Last_Plot_Style = CString("old.ctb");
    ui::WhenModalShown([&](CDialog& d) {
        // Selecting by SetCurSel sends no message, so the policy dialog that choosing entry 0
        // would open stays away and OK is pressed with the default entry still selected.
        static_cast<CComboBox*>(d.GetDlgItem(IDC_BP1_STYLE))->SetCurSel(0);
        ui::Click(d, IDOK);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(m_block.Plot_Style_Name, CString("old.ctb"));
    EXPECT_EQ(g_BPlot_Config.Last_Plot_Style, CString("old.ctb"));
    // -1 stands for "no table chosen", while both remembered names keep old.ctb even though the
    // folder does not hold it.
    EXPECT_EQ(g_Plot_Style_Index, -1);
}

// The named-plot-style notice before the style list drops down.
TEST_F(OutputOptionsTest, ColourDependentDrawingsNeverSeeTheNotice) {
    Add_Styles({"acad.ctb"});
    Set_Named_Styles(false);
    int notices = 0;
    // The inner handler merely counts and closes a notice that should not come. A stray notice
    // then fails the count below instead of waiting for an answer.
    ui::WhenModalShown([&](CDialog& d) {
        ui::WhenModalShown([&](CDialog& notice) {
            ++notices;
            ui::Click(notice, IDOK);
        });
        ui::Choose(d, IDC_BP1_STYLE, 1);
        ui::Choose(d, IDC_BP1_STYLE, 1);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(dialog.Output.Notice_Shown);
}

// Three dialogs share m_block, so what one leaves in Style_Mode_Notice decides whether the next
// shows the notice. Notice_Shown belongs to a single dialog and starts afresh with each.
TEST_F(OutputOptionsTest, TheNoticeShowsOncePerDialogUntilTicked) {
    Add_Styles({"named.stb"});
    Set_Named_Styles(true);
    std::vector<std::string> seen;
    const auto run_dialog = [&](bool tick) {
        Output_Test_Dialog dialog(m_block);
        ui::WhenModalShown([&](CDialog& d) {
            ui::WhenModalShown([&](CDialog& notice) {
                CString caption;
                notice.GetWindowText(caption);
                seen.push_back(caption.ToUtf8());
                for (int id : {IDC_STBMSG_MODE, IDC_STBMSG_USUAL, IDC_STBMSG_TYPE, IDC_STBMSG_COMMAND,
                               IDC_STBMSG_CONVERTS, IDC_STBMSG_DONT_SHOW})
                    seen.push_back(Text(notice, id));
                // The box is ticked after its caption has been recorded and before OK, which is
                // what stores the tick in the block.
                if (tick)
                    ui::SetCheck(notice, IDC_STBMSG_DONT_SHOW, true);
                ui::Click(notice, IDOK);
            });
            ui::Choose(d, IDC_BP1_STYLE, 1);
            // A second drop-down in the same dialog: no notice (a notice here would stay unanswered).
            ui::Choose(d, IDC_BP1_STYLE, 1);
            ui::Click(d, IDCANCEL);
        });
        dialog.DoModal();
        return dialog.Output.Notice_Shown;
    };
    EXPECT_TRUE(run_dialog(false));
    EXPECT_EQ(m_block.Style_Mode_Notice, 1);
    EXPECT_TRUE(run_dialog(true));
    EXPECT_EQ(m_block.Style_Mode_Notice, 0);
    EXPECT_FALSE(run_dialog(false));
    // Two notices at seven texts each, the caption and six controls, make 14. The third dialog
    // adds none because the tick of the second turned the notice off.
    ASSERT_EQ(seen.size(), 14u);
    EXPECT_EQ((std::vector<std::string>(seen.begin(), seen.begin() + 7)),
              (std::vector<std::string>{"文件打印模式提示", "当前文件设置了stb打印模式",
                                        "一般文件为ctb打印模式", "可输入命令", "convertpstyles",
                                        "把当前文件的打印模式转为ctb模式", "不再提示"}));
}

// The tick is set before Escape on purpose: the notice counts as shown for this dialog, but the
// tick is dropped and Style_Mode_Notice stays 1.
TEST_F(OutputOptionsTest, EscapeClosesTheNoticeAsShownButNotTicked) {
    Add_Styles({"named.stb"});
    Set_Named_Styles(true);
    COLORREF command_colour = 0;
    ui::WhenModalShown([&](CDialog& d) {
        ui::WhenModalShown([&](CDialog& notice) {
            // The colour is asked for while the notice is open, as the dialog itself supplies it
            // for the command's text.
            ui::ControlColors colours;
            ui::GetControlColors(notice, IDC_STBMSG_COMMAND, colours);
            command_colour = colours.textColor;
            ui::SetCheck(notice, IDC_STBMSG_DONT_SHOW, true);
            ui::PressKey(notice, VK_ESCAPE);
        });
        ui::Choose(d, IDC_BP1_STYLE, 1);
        ui::Click(d, IDCANCEL);
    });
    Output_Test_Dialog dialog(m_block);
    dialog.DoModal();
    EXPECT_TRUE(dialog.Output.Notice_Shown);
    EXPECT_EQ(m_block.Style_Mode_Notice, 1);
    EXPECT_EQ(command_colour, RGB(255, 0, 0));
}

} // namespace
