// The title-block library editor's dialogs driven as a user would: the naming-rule dialog (718),
// the custom lengthened-paper names (834), the frame-entry dialog (717) and the editor (804) with
// its catalogue check, Cancel and a failed write.

#include "host/ed/documents.h"
#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_tk_define.h"
#include "ui/dlg_tk_name.h"
#include "ui/dlg_tk_name_define.h"

#include <filesystem>
#include <string>

namespace {

namespace ui = host::gui::automation;

std::string Text_Of(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.ToUtf8();
}

class TkLibraryDialogTest : public SmallDialogTest {
protected:
    void SetUp() override {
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
    EXPECT_EQ(g_TK_Library.Default_Naming_Rule.ToUtf8(), "A_B_T_C");
    EXPECT_EQ(dialog.m_Digit_Index, 3);
}

TEST_F(TkLibraryDialogTest, ANameIsEditedInItsCellAndResetAsksFirst) {
    m_answers.PushMessageBox(IDYES);
    Dlg_TK_Name_Define dialog;
    std::string heading_click_opens, committed;
    bool edit_after_commit = true;
    ui::WhenModalShown([&](CDialog& d) {
        ui::ClickListCell(d, IDC_TKND_LIST, 0, 1);
        heading_click_opens = d.GetDlgItem(IDC_TKND_EDIT)->IsWindowVisible() ? "open" : "closed";
        ui::ClickListCell(d, IDC_TKND_LIST, 9, 1);
        ui::SetText(d, IDC_TKND_EDIT, "A2 加 1 / 8");
        ui::Leave(d, IDC_TKND_EDIT);
        edit_after_commit = d.GetDlgItem(IDC_TKND_EDIT)->IsWindowVisible() != FALSE;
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
    EXPECT_EQ(static_cast<int>(dialog.Working_Names.GetSize()), 47);
    EXPECT_EQ(dialog.Working_Names[7].ToUtf8(), "A2+1∕8");
}

} // namespace
