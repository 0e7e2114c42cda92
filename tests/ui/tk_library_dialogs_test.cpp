// The title-block library editor's dialogs driven as a user would: the naming-rule dialog (718),
// the custom lengthened-paper names (834), the frame-entry dialog (717) and the editor (804) with
// its catalogue check, Cancel and a failed write.

#include "host/ed/documents.h"
#include "host/ed/input.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "ranges/marker_entities.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_tk_define.h"
#include "ui/dlg_tk_name.h"
#include "ui/dlg_tk_name_define.h"
#include "ui/dlg_tk_set.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace ui = host::gui::automation;

// Returns UTF-8 so that the text compares directly with the narrow string literals in the checks.
std::string Text_Of(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.ToUtf8();
}

// The dialogs work on the global g_TK_Library, so each test starts from a default library and puts
// one back at the end; otherwise records or rules would leak into the next test.
class TkLibraryDialogTest : public SmallDialogTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the next line already uses m_host to open a new
        // document.
        SmallDialogTest::SetUp();
        m_host->documents().New();
        g_TK_Library.Clear();
        TK_Library defaults;
        g_TK_Library.Copy_From(defaults);
    }
    void TearDown() override {
        TK_Library defaults;
        g_TK_Library.Copy_From(defaults);
        SmallDialogTest::TearDown();
    }
};

// An empty m_Rule opens with the example of the default rule A_B_T_C. In the typed rule "TT-A" the
// doubled T stands for a plain letter T, while the single A is replaced by 建施03, which gives
// "T-建施03".
TEST_F(TkLibraryDialogTest, TheRuleDialogShowsItsExampleAndCleansTheRule) {
    Dlg_TK_Name dialog;
    dialog.m_Rule.Empty();
    std::string opened, typed;
    ui::ControlColors example{}, help{};
    ui::WhenModalShown([&](CDialog& d) {
        opened = Text_Of(d, IDC_TKN_EXAMPLE);
        ui::GetControlColors(d, IDC_TKN_EXAMPLE, example);
        ui::GetControlColors(d, IDC_TKN_HELP_2, help);
        ui::SetText(d, IDC_TKN_RULE, "TT-A");
        typed = Text_Of(d, IDC_TKN_EXAMPLE);
        // The outer blanks and the question mark are dropped and the slash becomes ∕, so "a∕b" is
        // expected both in the dialog and as the library's new default rule.
        ui::SetText(d, IDC_TKN_RULE, "  a/b?  ");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(opened, "输出示例： 建施03_A_A1_一层建筑平面图");
    EXPECT_EQ(typed, "输出示例： T-建施03");
    EXPECT_EQ(example.textColor, RGB(0, 0, 200));
    EXPECT_EQ(help.textColor, RGB(0, 127, 0));
    EXPECT_EQ(dialog.m_Rule.ToUtf8(), "a∕b");
    EXPECT_EQ(g_TK_Library.Default_Naming_Rule.ToUtf8(), "a∕b");
}

TEST_F(TkLibraryDialogTest, ABlankRuleIsRefusedAndCancelChangesNothing) {
    // One answer is enough: the blank rule raises a box on OK, and Cancel is expected to ask
    // nothing.
    m_answers.PushMessageBox(IDOK);
    Dlg_TK_Name dialog;
    dialog.m_Rule = L"A_B";
    dialog.m_Digit_Index = 3;
    bool open_after_refusal = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_TKN_RULE, "   ");
        ui::Click(d, IDOK);
        open_after_refusal = CDialog::TopModal() == &d;
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open_after_refusal);
    EXPECT_TRUE(Box_Shown("文件名不能为空 !"));
    // The library must still hold its own default, not the "A_B" the dialog was opened with.
    EXPECT_EQ(g_TK_Library.Default_Naming_Rule.ToUtf8(), "A_B_T_C");
    EXPECT_EQ(dialog.m_Digit_Index, 3);
}

// List rows and name indexes do not run in step. Row 0 is a heading that must not open the edit,
// row 1 edits name 0, yet row 9 edits name 7, so a fixed offset between them would be wrong.
TEST_F(TkLibraryDialogTest, ANameIsEditedInItsCellAndResetAsksFirst) {
    m_answers.PushMessageBox(IDYES);
    Dlg_TK_Name_Define dialog;
    std::string heading_click_opens, committed;
    bool edit_after_commit = true;
    ui::WhenModalShown([&](CDialog& d) {
        ui::ClickListCell(d, IDC_TKND_LIST, 0, 1);
        heading_click_opens = d.GetDlgItem(IDC_TKND_EDIT)->IsWindowVisible() ? "open" : "closed";
        ui::ClickListCell(d, IDC_TKND_LIST, 9, 1);
        // Blanks inside the name are removed as well here, and the slash is replaced: "A2 加 1 / 8"
        // is stored as "A2加1∕8".
        ui::SetText(d, IDC_TKND_EDIT, "A2 加 1 / 8");
        ui::Leave(d, IDC_TKND_EDIT);
        edit_after_commit = d.GetDlgItem(IDC_TKND_EDIT)->IsWindowVisible() != FALSE;
        // Read while the dialog is still open, because the reset that follows overwrites the
        // working names.
        committed = static_cast<Dlg_TK_Name_Define&>(d).Working_Names[7].ToUtf8();
        ui::Click(d, IDC_TKND_RESET);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(heading_click_opens, "closed");
    EXPECT_EQ(committed, "A2加1∕8");
    EXPECT_FALSE(edit_after_commit);
    EXPECT_TRUE(Box_Shown("确实要重置吗 ?"));
    // Cancel leaves the library's names as they were, after the edit and the reset alike.
    EXPECT_EQ(g_TK_Library.Custom_Paper_Names[7].ToUtf8(), "A2+1∕8");
    // After the reset the working list is back to its 47 standard names, including the one just
    // edited.
    EXPECT_EQ(static_cast<int>(dialog.Working_Names.GetSize()), 47);
    EXPECT_EQ(dialog.Working_Names[7].ToUtf8(), "A2+1∕8");
}

TEST_F(TkLibraryDialogTest, OkCommitsTheNameBeingEdited) {
    // Clicking OK takes the focus from the open edit, so the typed name is committed first.
    Dlg_TK_Name_Define dialog;
    ui::WhenModalShown([&](CDialog& d) {
        ui::ClickListCell(d, IDC_TKND_LIST, 1, 1);
        ui::SetText(d, IDC_TKND_EDIT, "A3 加 半");
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(g_TK_Library.Custom_Paper_Names[0].ToUtf8(), "A3加半");
    // The neighbouring name shows that the commit reached one entry only.
    EXPECT_EQ(g_TK_Library.Custom_Paper_Names[1].ToUtf8(), "A3+1");
}

// A record picked from a frame 420 x 297 about the origin.
TK_Customization* New_Record(const char* name) {
    // The caller takes the raw pointer: the tests either hold it in a unique_ptr or hand it to
    // g_TK_Library.Records and do not delete it themselves.
    auto* record = new TK_Customization;
    record->Block_Name = CString(name);
    record->Outline = AcDbExtents(AcGePoint3d(-210, -148.5, 0), AcGePoint3d(210, 148.5, 0));
    return record;
}

// Adds what the frame-entry dialog needs: scripted answers for its prompts, and a saved copy of
// the global plot scale, which a test may change.
class FrameEntryDialogTest : public TkLibraryDialogTest {
protected:
    void SetUp() override {
        TkLibraryDialogTest::SetUp();
        // Registers the class with the ObjectARX runtime, which must happen before objects of it
        // are used.
        Temp_PlotRec::rxInit();
        m_scale = g_BPlot_Config.Plot_Defaults.Plot_Scale;
    }
    void TearDown() override {
        g_BPlot_Config.Plot_Defaults.Plot_Scale = m_scale;
        TkLibraryDialogTest::TearDown();
    }
    // Answers the next prompts, one per line.
    void Answer(const char* lines) {
        // Replaces the command processor's input, so it has to be called before the click that
        // starts prompting.
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(lines)));
    }

    double m_scale = 100.0;
};

// The picked window is 60000 by 5 drawing units and the expected paper is 600 by 1. The long side
// is divided by 100; the same division leaves 0.05 for the short side, which is raised to 1. The
// red text marks the result.
TEST_F(FrameEntryDialogTest, APlotRangeGivesAPaperOfAtLeastOneMillimetreShownRed) {
    g_BPlot_Config.Plot_Defaults.Plot_Scale = 1.0;
    std::unique_ptr<TK_Customization> record(New_Record("TK"));
    std::string paper;
    ui::ControlColors colours{};
    ui::WhenModalShown([&](CDialog& d) {
        Answer("0,0\n60000,5\n");
        ui::Click(d, IDC_TKS_PLOT_RANGE);
        paper = Text_Of(d, IDC_TKS_PAPER_TEXT);
        ui::GetControlColors(d, IDC_TKS_PAPER_TEXT, colours);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_FALSE(Edit_TK_Record(*record));
    // The picked range goes into the record at once: Paper and Plot_Range are filled although the
    // dialog was cancelled and Edit_TK_Record returned false.
    EXPECT_EQ(record->Paper.Long_Side, 600);
    EXPECT_EQ(record->Paper.Short_Side, 1);
    EXPECT_EQ(paper, record->Paper.Display_Name(false, false).ToUtf8());
    EXPECT_EQ(colours.textColor, RGB(255, 0, 0));
    EXPECT_TRUE(Extents_Is_Set(record->Plot_Range));
}

TEST_F(FrameEntryDialogTest, OkRefusesAnEmptyRuleAndARuleWhoseRangeIsMissing) {
    // A recorded frame whose rule is empty: copying from it leaves the new record without a rule.
    TK_Customization* recorded = New_Record("OLD");
    // Under the rule A_B this is the range for A. The copy carries it to the new record, so the
    // second refusal can complain about B alone.
    recorded->Field_Ranges[0] = AcDbExtents(AcGePoint3d(100, -140, 0), AcGePoint3d(200, -130, 0));
    g_TK_Library.Records.Add(recorded);
    std::unique_ptr<TK_Customization> record(New_Record("NEW"));
    // Two refusals are expected, one for the empty rule and one for the missing range, so two
    // answers are queued.
    m_answers.PushMessageBox(IDOK);
    m_answers.PushMessageBox(IDOK);
    bool open_after_first = false;
    ui::WhenModalShown([&](CDialog& d) {
        // The inner script must be registered before the click on IDC_TKS_COPY, since the popup
        // runs its own modal loop inside that click. Pressing and releasing the button at one
        // point picks the recorded frame.
        ui::WhenModalShown([](CDialog& popup) {
            ui::PressMouse(popup, 0, 60, 32, true);
            ui::PressMouse(popup, 0, 60, 32, false);
        });
        ui::Click(d, IDC_TKS_COPY);
        ui::Click(d, IDOK);
        open_after_first = CDialog::TopModal() == &d;
        ui::WhenModalShown([](CDialog& rule) {
            ui::SetText(rule, IDC_TKN_RULE, "A_B");
            ui::Click(rule, IDOK);
        });
        ui::Click(d, IDC_TKS_RULE);
        ui::Click(d, IDOK);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_FALSE(Edit_TK_Record(*record));
    EXPECT_TRUE(open_after_first);
    EXPECT_TRUE(Box_Shown("文件命名规则未定义 !"));
    EXPECT_TRUE(Box_Shown("文件命名中包含版次(B)，但未点取版次(B)范围"));
    EXPECT_TRUE(Extents_Is_Set(record->Field_Ranges[0]));
    // Both frames have the same outline, so the copied range keeps its position and its left edge
    // is still 100.
    EXPECT_DOUBLE_EQ(record->Field_Ranges[0].minPoint().x, 100);
}

// The editor changes the global library directly while it is open. With a data folder that does
// not exist there is no file to reload, so Cancel can restore the records and the row height only
// from a copy taken at opening.
TEST_F(TkLibraryDialogTest, CancelPutsBackTheLibraryAsItWasAtOpeningEvenWithoutAFile) {
    g_User_Data_Folder = CString::FromUtf8((m_dir / "no library here").string());
    g_TK_Library.Records.Add(New_Record("KEPT"));
    g_TK_Library.Catalogue_Row_Height = 1234;
    Dlg_TK_Define editor;
    bool new_frame_on_tab_1 = true;
    bool new_frame_on_tab_0 = false;
    int rows_after_delete = -1;
    ui::WhenModalShown([&](CDialog& d) {
        ui::Choose(d, IDC_TKD_TABS, 1);
        new_frame_on_tab_1 = d.GetDlgItem(IDC_TKD_NEW_FRAME)->IsWindowVisible() != FALSE;
        ui::Choose(d, IDC_TKD_TABS, 0);
        new_frame_on_tab_0 = d.GetDlgItem(IDC_TKD_NEW_FRAME)->IsWindowVisible() != FALSE;
        // The tab's page is a dialog of its own, so its list is reached through the page and not
        // through d.
        CDialog* page = ui::FindDialog(IDD_DLG_TK_DEFINE1);
        // A click in column 4 of a row deletes that record, without a question being answered
        // here.
        ui::ClickListCell(*page, IDC_TKD1_LIST, 0, 4);
        rows_after_delete = static_cast<int>(g_TK_Library.Records.GetSize());
        g_TK_Library.Catalogue_Row_Height = 5;
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_FALSE(new_frame_on_tab_1);
    EXPECT_TRUE(new_frame_on_tab_0);
    EXPECT_EQ(rows_after_delete, 0);
    ASSERT_EQ(g_TK_Library.Records.GetSize(), 1);
    EXPECT_EQ(g_TK_Library.Records[0]->Block_Name.ToUtf8(), "KEPT");
    EXPECT_EQ(g_TK_Library.Catalogue_Row_Height, 1234);
    // Cancel must not write the library file either.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "no library here" / "BPlot_TK.tk"));
}

} // namespace
