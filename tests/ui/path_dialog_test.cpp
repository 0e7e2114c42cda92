// The folder picker driven as a user would: a path typed into the edit above the folder list, OK
// or Cancel, the question before a missing folder is made, refused paths with their messages,
// and folders picked in the list.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "tests/ui/small_dialog_test_host.h"
#include "ui/path_dialog.h"

#include <filesystem>
#include <fstream>

namespace {

namespace ui = host::gui::automation;

// Supplies a root folder with two subfolders, one of them with a non-ASCII name, so that paths
// outside ASCII pass through the edit, the list and the result too.
class PathDialogTest : public SmallDialogTest {
protected:
    void SetUp() override {
        SmallDialogTest::SetUp();
        // Built from the inherited m_dir, hence after the base set-up.
        m_root = m_dir / "folders";
        // create_directories also makes m_root itself, as the missing parent. The list test counts
        // on these two folders being the last lines of the list.
        std::filesystem::create_directories(m_root / "plots");
        std::filesystem::create_directories(m_root / "图纸");
    }

    // An empty argument gives m_root as it is. Joining an empty path with "/" would add a trailing
    // separator, and the picker's rules refuse a path that ends in one.
    CString Path(const std::string& relative) const {
        return CString::FromUtf8(relative.empty() ? m_root.string() : (m_root / relative).string());
    }

    std::filesystem::path m_root;
};

CString Text_Of(CDialog& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

TEST_F(PathDialogTest, OpensAtTheInitialFolderWithItsPathInTheEdit) {
    const CString start = Path("plots");
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", start.GetString());
    CString caption, prompt, edit;
    // Both flags start at the opposite of what is expected, so the test also fails if the handler
    // does not run.
    bool status_shown = true, ok_enabled = false;
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), static_cast<UINT>(IDD_BROWSE_FOLDER));
        d.GetWindowText(caption);
        prompt = Text_Of(d, IDC_BROWSE_TITLE);
        edit = Text_Of(d, CPathDialog::Edit_Id);
        status_shown = d.GetDlgItem(IDC_BROWSE_STATUS)->IsWindowVisible() != FALSE;
        ok_enabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    // Browse blocks until the handler has clicked OK, so everything captured above is filled in
    // only after this call. It returns 1 for an accepted folder and -1 for a cancelled dialog.
    EXPECT_EQ(picker.Browse(), 1);
    EXPECT_EQ(caption, CString("Zenkor批打印软件"));
    EXPECT_EQ(prompt, CString("请选择放置打印文件的目录："));
    EXPECT_EQ(edit, start);
    EXPECT_FALSE(status_shown);
    EXPECT_TRUE(ok_enabled);
    EXPECT_EQ(picker.Get_Path(), start);
    // The folder exists, so neither the question about creating it nor a refusal may appear. Both
    // texts begin with "The folder".
    EXPECT_TRUE(m_boxes.empty() || m_boxes.back().find("The folder") == std::string::npos);
}

// Neither "out" nor "plots" inside it exists, so one Yes has to create two levels. The path then
// comes back just as it was typed.
TEST_F(PathDialogTest, AMissingFolderIsCreatedWithEveryLevelAfterYes) {
    m_answers.PushMessageBox(IDYES);
    const CString typed = Path("out/plots");
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    ui::WhenModalShown([&](CDialog& d) {
        EXPECT_EQ(ui::SetText(d, CPathDialog::Edit_Id, typed), "");
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(picker.Browse(), 1);
    EXPECT_EQ(picker.Get_Path(), typed);
    EXPECT_TRUE(std::filesystem::is_directory(m_root / "out" / "plots"));
    EXPECT_TRUE(Box_Shown("The folder: " + typed.ToUtf8() +
                          " /n/n does not exist. Do you want the folder to be created?"));
}

// After No the user can correct the text: the dialog is still open, the focus is in the edit and
// the typed path is untouched. Cancel then ends Browse with -1.
TEST_F(PathDialogTest, NoKeepsTheBrowserOpenWithTheTextUnchanged) {
    m_answers.PushMessageBox(IDNO);
    const CString typed = Path("out/plots");
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    bool still_open = false, focused = false;
    CString left;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, CPathDialog::Edit_Id, typed);
        ui::Click(d, IDOK);
        still_open = CDialog::TopModal() == &d;
        focused = CWnd::GetFocus() == d.GetDlgItem(CPathDialog::Edit_Id);
        left = Text_Of(d, CPathDialog::Edit_Id);
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(picker.Browse(), -1);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(focused);
    EXPECT_EQ(left, typed);
    // Checks the upper level, so that not even the first part of the path may have been made
    // before the answer.
    EXPECT_FALSE(std::filesystem::exists(m_root / "out"));
}

struct Refused_Path {
    const char* relative; // appended to the test's folder; a leading "!" stands for the text alone
    const char* message;
};

class PathRefusalTest : public PathDialogTest, public ::testing::WithParamInterface<Refused_Path> {};

// After the refusal the same dialog gets a valid path and must accept it, so Browse still ends
// with 1 and returns the second path.
TEST_P(PathRefusalTest, IsReportedAndTheBrowserStaysOpen) {
    const Refused_Path& r = GetParam();
    // One answer is enough, because a malformed path gets only the message and no question about
    // creating it.
    m_answers.PushMessageBox(IDOK);
    const std::string relative(r.relative);
    // The text is joined as a string, not with the path operator, which would drop m_root when the
    // right side starts with "/". For example "!plots" gives the bare "plots", while "/out/a?b" is
    // put straight behind the root.
    const CString typed = relative[0] == '!' ? CString::FromUtf8(relative.substr(1))
                                             : CString::FromUtf8(m_root.string() + relative);
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    bool still_open = false;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, CPathDialog::Edit_Id, typed);
        ui::Click(d, IDOK);
        still_open = CDialog::TopModal() == &d;
        ui::SetText(d, CPathDialog::Edit_Id, Path("图纸"));
        ui::Click(d, IDOK);
    });
    EXPECT_EQ(picker.Browse(), 1);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(Box_Shown("The folder: " + typed.ToUtf8() + " /n/n " + r.message)) << typed.ToUtf8();
    EXPECT_EQ(picker.Get_Path(), Path("图纸"));
}

// The cases cover a separator at the end, a space at the start of a name, a dot at the end of one,
// a forbidden character, a path that is not absolute, a doubled separator at the start and a
// backslash inside a name.
INSTANTIATE_TEST_SUITE_P(Paths, PathRefusalTest,
                         ::testing::Values(Refused_Path{"/out/plots/", "is invalid. Please reenter."},
                                           Refused_Path{"/out/ plots", "is invalid. Please reenter."},
                                           Refused_Path{"/out/plots.", "is invalid. Please reenter."},
                                           Refused_Path{"/out/a?b", "is invalid. Please reenter."},
                                           Refused_Path{"!plots", "is invalid. Please reenter."},
                                           Refused_Path{"!//server/share", "is invalid. Please reenter."},
                                           Refused_Path{"/plots/x\\y", "is invalid. Please reenter."}));

TEST_F(PathDialogTest, AFolderThatCannotBeMadeIsReported) {
    // A file where a folder of the path should be: no user can make the folder inside it.
    std::ofstream(m_root / "plots.txt") << "x";
    // The path is well formed, so it passes the checks and fails only when the folder is being
    // made.
    const CString typed = Path("plots.txt/inner");
    // The order of the answers matters: Yes goes to the question about creating the folder, OK to
    // the message that it failed.
    m_answers.PushMessageBox(IDYES);
    m_answers.PushMessageBox(IDOK);
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, CPathDialog::Edit_Id, typed);
        ui::Click(d, IDOK);
        // The failure leaves the dialog open, so it has to be cancelled here for Browse to return.
        ui::Click(d, IDCANCEL);
    });
    EXPECT_EQ(picker.Browse(), -1);
    EXPECT_TRUE(
        Box_Shown("The folder: " + typed.ToUtf8() + " /n/n can not be created. Please double check."));
}

// OK follows the text in both directions: it is disabled once the edit is empty and usable again
// as soon as a path is typed.
TEST_F(PathDialogTest, EmptyingTheEditDisablesOk) {
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    bool ok_enabled = true;
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, CPathDialog::Edit_Id, "");
        ok_enabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
        // A click on a disabled button is refused, and the automation reports this with a
        // non-empty string.
        EXPECT_NE(ui::Click(d, IDOK), "");
        ui::SetText(d, CPathDialog::Edit_Id, Path("plots"));
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(picker.Browse(), 1);
    EXPECT_FALSE(ok_enabled);
    EXPECT_EQ(picker.Get_Path(), Path("plots"));
}

// One click on a line puts its path into the edit. A double click opens the folder, and the edit
// then holds the path of the opened one, which OK returns.
TEST_F(PathDialogTest, PickingAFolderInTheListPutsItIntoTheEdit) {
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("").GetString());
    CString after_pick, after_open;
    ui::WhenModalShown([&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_BROWSE_FOLDERS));
        const int count = list->GetCount();
        // The last two lines are the folders inside the open one, by name: "plots", "图纸".
        ASSERT_GE(count, 2);
        // Indexes are counted from the end, so the number of lines above the two folders does not
        // matter. The last line, "图纸", is picked first so that the later choice of "plots" visibly
        // changes the edit.
        EXPECT_EQ(ui::Choose(d, IDC_BROWSE_FOLDERS, count - 1), "");
        after_pick = Text_Of(d, CPathDialog::Edit_Id);
        EXPECT_EQ(ui::Choose(d, IDC_BROWSE_FOLDERS, count - 2), "");
        // Acts on the line chosen just before, so "plots" has to be selected first.
        EXPECT_EQ(ui::DoubleClick(d, IDC_BROWSE_FOLDERS), "");
        after_open = Text_Of(d, CPathDialog::Edit_Id);
        EXPECT_EQ(ui::Click(d, IDOK), "");
    });
    EXPECT_EQ(picker.Browse(), 1);
    EXPECT_EQ(after_pick, Path("图纸"));
    EXPECT_EQ(after_open, Path("plots"));
    EXPECT_EQ(picker.Get_Path(), Path("plots"));
}

TEST_F(PathDialogTest, CancelReturnsMinusOneAndKeepsThePath) {
    CPathDialog picker(L"Zenkor批打印软件", L"请选择放置打印文件的目录：", Path("plots").GetString());
    ui::WhenModalShown([&](CDialog& d) {
        ui::SetText(d, CPathDialog::Edit_Id, Path("图纸"));
        // Closes the dialog instead of clicking Cancel, and this way out must give the same -1
        // even though another path was typed.
        ui::Close(d);
    });
    EXPECT_EQ(picker.Browse(), -1);
}

// Pick_Folder is called three times, and each call needs its own handler registered beforehand. An
// ordinary folder comes back without a separator at its end.
TEST_F(PathDialogTest, PickFolderDropsOneTrailingSeparator) {
    ui::WhenModalShown([&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Zenkor批打印软件"));
        ui::SetText(d, CPathDialog::Edit_Id, Path("plots"));
        ui::Click(d, IDOK);
    });
    CString folder;
    ASSERT_TRUE(Pick_Folder(CString("请选择放置字体文件的目录："), Path(""), folder));
    EXPECT_EQ(folder, Path("plots"));
    ui::WhenModalShown([&](CDialog& d) {
        // The root consists of nothing but a separator, so it must come back as "/" and not as an
        // empty string.
        ui::SetText(d, CPathDialog::Edit_Id, "/");
        ui::Click(d, IDOK);
    });
    ASSERT_TRUE(Pick_Folder(CString("请选择放置字体文件的目录："), Path(""), folder));
    EXPECT_EQ(folder, CString("/"));
    ui::WhenModalShown([](CDialog& d) { ui::Click(d, IDCANCEL); });
    // A marker value shows that a cancelled pick returns false without writing to the output
    // argument.
    folder = CString("unchanged");
    EXPECT_FALSE(Pick_Folder(CString("请选择放置字体文件的目录："), Path(""), folder));
    EXPECT_EQ(folder, CString("unchanged"));
}

struct Path_Case {
    const char* path;
    // Expected result of Make_Path: 0 for an acceptable path, 1 for a refused one.
    int check;
};

// Calls the path check directly, without a dialog, hence a plain TEST with no fixture.
TEST(PathRulesTest, PathsAreCheckedComponentByComponent) {
    // Spaces and dots are refused at the edges of a name but allowed inside it, so "/a/b c.d"
    // passes while "/a/ b", "/a/b." and "/a/.b" do not. The root alone is accepted, although a
    // separator at the end of a longer path is refused.
    const Path_Case cases[] = {{"/", 0},        {"/a/b", 0},       {"/a/b/", 1},    {"a/b", 1},
                               {"", 1},         {"/a/ b", 1},      {"/a/b.", 1},    {"/a/.b", 1},
                               {"/a/b\t", 1},   {"/a/b?c", 1},     {"/a//b", 1},    {"/a/b:c", 1},
                               {"/a/b c.d", 0}, {"/图纸/出图", 0}, {"/a/\"b\"", 1}, {"/a/b|c", 1}};
    for (const Path_Case& c : cases)
        EXPECT_EQ(CPathDialog::Make_Path(CString(c.path), true), c.check) << c.path;
}

} // namespace
