// The file-name dialog and the one-line text dialog, driven as a user would: text typed into the
// edit, OK or Cancel clicked, refused values answered and typed again.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "res/resource.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/dlg_file_name.h"
#include "ui/dlg_str.h"

namespace {

namespace ui = host::gui::automation;

CString Text_Of(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

CString Caption_Of(CDialog& d) {
    CString text;
    d.GetWindowText(text);
    return text;
}

// Gives the suites below one base; SmallDialogTest supplies m_answers, the queued message box
// replies, and m_boxes, the boxes shown.
class TextDialogTest : public SmallDialogTest {};

// The lambda handed to WhenModalShown has to be registered before DoModal, which does not return
// until the dialog closes. It drives the dialog from inside that call and stores what it sees in
// locals, so the checks can run afterwards.
TEST_F(TextDialogTest, FileNameComesBackWithoutOuterBlanks) {
    Dlg_FileName dialog;
    dialog.Name = CString("图纸-01");
    CString shown, caption;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_DLG_FILENAME));
        shown = Text_Of(d, IDC_FILENAME_EDIT);
        caption = Caption_Of(d);
        // Two leading blanks, a trailing blank and a tab must go, while the blank inside the name
        // must stay.
        EXPECT_EQ(ui::SetText(d, IDC_FILENAME_EDIT, "  总平面 图-02 \t"), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, CString("图纸-01"));
    EXPECT_EQ(caption, CString("修改文件名"));
    EXPECT_EQ(dialog.Name, CString("总平面 图-02"));
    EXPECT_TRUE(m_boxes.empty());
}

// The text is changed before Cancel, so the test fails if the edit's contents reach Name on any
// route other than OK.
TEST_F(TextDialogTest, FileNameCancelKeepsTheName) {
    Dlg_FileName dialog;
    dialog.Name = CString("A-01");
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_FILENAME_EDIT, "B-02");
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.Name, CString("A-01"));
}

// left_in_edit is what the edit must hold after the refusal, which may differ from typed: " <?>:*|
// " comes back without its outer blanks.
struct Refused_Name {
    const char* typed;
    const char* message;
    const char* left_in_edit;
};

class FileNameRefusalTest : public TextDialogTest, public ::testing::WithParamInterface<Refused_Name> {};

TEST_P(FileNameRefusalTest, KeepsTheDialogOpenAtTheEdit) {
    const Refused_Name& r = GetParam();
    // The refusal raises a message box while the script is running, so its answer must be queued
    // before DoModal.
    m_answers.PushMessageBox(IDOK);
    Dlg_FileName dialog;
    bool still_open = false, focused = false;
    CString left;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_FILENAME_EDIT, r.typed);
        ui::Click(d, IDOK);
        // Sampled between the refusal and the second OK; once that OK is accepted the dialog is no
        // longer the top modal one.
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(IDC_FILENAME_EDIT);
        left = Text_Of(d, IDC_FILENAME_EDIT);
        // An acceptable name ends the modal loop, so DoModal can return IDOK and show that a
        // refusal does not spoil the next attempt.
        ui::SetText(d, IDC_FILENAME_EDIT, "C-03");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    EXPECT_EQ(left, CString(r.left_in_edit));
    // Prints the first box that did appear when the expected one is missing; front() must not be
    // called on an empty list.
    EXPECT_TRUE(Box_Shown(r.message)) << (m_boxes.empty() ? "" : m_boxes.front());
    EXPECT_EQ(dialog.Name, CString("C-03"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameRefusalTest,
    ::testing::Values(Refused_Name{"    ", "[Zenkor] 文件名不能为空 !", ""},
                      Refused_Name{"", "[Zenkor] 文件名不能为空 !", ""},
                      Refused_Name{" <?>:*| ", "[Zenkor] 文件名不能只由 < > \\ | * \" ? : 等字符组成 !",
                                   "<?>:*|"}));

// all_rows switches the caption in modes 2 and 3, which the table lists with both values.
struct Caption_Case {
    int mode;
    int all_rows;
    const char* caption;
};

class StrCaptionTest : public TextDialogTest, public ::testing::WithParamInterface<Caption_Case> {};

TEST_P(StrCaptionTest, ModeNamesTheWindow) {
    const Caption_Case& c = GetParam();
    Dlg_Str dialog;
    dialog.m_Mode = c.mode;
    dialog.m_All_Rows = c.all_rows;
    // The text must not be blank, or OK could be refused and the dialog would stay open.
    dialog.m_Text = CString("值");
    CString caption;
    ui::WhenModalShown([&](CDialog& d) {
        caption = Caption_Of(d);
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, CString(c.caption));
}

// Modes 0 and 9 stand for values outside 1 to 8 and share the fallback caption; 9 is tried with
// all_rows set to show that the flag does not matter there.
INSTANTIATE_TEST_SUITE_P(Modes, StrCaptionTest,
                         ::testing::Values(Caption_Case{1, 0, "修改图号"}, Caption_Case{2, 1, "统一修改版次"},
                                           Caption_Case{2, 0, "修改版次"}, Caption_Case{3, 1, "统一修改日期"},
                                           Caption_Case{3, 0, "修改日期"}, Caption_Case{4, 0, "修改姓名"},
                                           Caption_Case{5, 0, "修改印章名"}, Caption_Case{6, 0, "修改图框名"},
                                           Caption_Case{7, 0, "图框名"}, Caption_Case{8, 0, "属性值"},
                                           Caption_Case{0, 0, "修改文件名"},
                                           Caption_Case{9, 1, "修改文件名"}));

struct Typed_Text {
    int mode;
    const char* typed;
    const char* result;
};

class StrTextTest : public TextDialogTest, public ::testing::WithParamInterface<Typed_Text> {};

// The old text must appear in the edit at opening, and the accepted text must come back cleaned
// without a message box.
TEST_P(StrTextTest, OkReturnsTheCleanedText) {
    const Typed_Text& t = GetParam();
    Dlg_Str dialog;
    dialog.m_Mode = t.mode;
    dialog.m_Text = CString("旧值");
    CString shown;
    ui::WhenModalShown([&](CDialog& d) {
        shown = Text_Of(d, IDC_STR_EDIT);
        ui::SetText(d, IDC_STR_EDIT, t.typed);
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, CString("旧值"));
    EXPECT_EQ(dialog.m_Text, CString(t.result));
    EXPECT_TRUE(m_boxes.empty());
}

// Cleaning depends on the mode. In mode 7 "A1:图<1>" loses the characters : < > and becomes "A1图1";
// in mode 6 the slash is replaced by the look-alike ∕ and the outer blanks go. Mode 8 accepts a
// blank text, and mode 5 keeps even its outer tabs.
INSTANTIATE_TEST_SUITE_P(Texts, StrTextTest,
                         ::testing::Values(Typed_Text{7, "A1:图<1>", "A1图1"},
                                           Typed_Text{6, " 图框/A3 ", "图框∕A3"}, Typed_Text{8, "   ", ""},
                                           Typed_Text{1, "  A 1  ", "A 1"}, Typed_Text{2, " B ", "B"},
                                           Typed_Text{4, "张 三", "张 三"},
                                           Typed_Text{5, "\t出图章\t", "\t出图章\t"}));

struct Refused_Text {
    int mode;
    const char* typed;
};

class StrRefusalTest : public TextDialogTest, public ::testing::WithParamInterface<Refused_Text> {};

// The same course as the file-name refusal: one refused OK, a look at the dialog while it is still
// open, then a valid text to close it.
TEST_P(StrRefusalTest, EmptyTextIsRefusedAndTheDialogStaysOpen) {
    const Refused_Text& r = GetParam();
    m_answers.PushMessageBox(IDOK);
    Dlg_Str dialog;
    dialog.m_Mode = r.mode;
    bool still_open = false, focused = false;
    CString left;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, IDC_STR_EDIT, r.typed);
        ui::Click(d, IDOK);
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(IDC_STR_EDIT);
        left = Text_Of(d, IDC_STR_EDIT);
        ui::SetText(d, IDC_STR_EDIT, "X");
        ui::Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    EXPECT_EQ(left, CString(""));
    EXPECT_TRUE(Box_Shown("[Zenkor] 不能为空 !"));
    EXPECT_EQ(dialog.m_Text, CString("X"));
}

// "<>:" in mode 6 is not blank as typed; it is refused because nothing is left after cleaning.
// Mode 42 shows that an unknown mode refuses blanks too. Mode 8 is absent because it accepts them.
INSTANTIATE_TEST_SUITE_P(Texts, StrRefusalTest,
                         ::testing::Values(Refused_Text{7, "   "}, Refused_Text{6, "<>:"},
                                           Refused_Text{1, ""}, Refused_Text{3, "  "},
                                           Refused_Text{42, " "}));

TEST_F(TextDialogTest, StrCancelLeavesTheTextUnchanged) {
    Dlg_Str dialog;
    dialog.m_Mode = Dlg_Str::Revision;
    dialog.m_Text = CString("A");
    ui::WhenModalShown([](CDialog& d) {
        ui::SetText(d, IDC_STR_EDIT, "B");
        // Escape must take the same way out as the Cancel button: DoModal returns IDCANCEL and
        // m_Text is untouched.
        ui::PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_Text, CString("A"));
}

} // namespace
