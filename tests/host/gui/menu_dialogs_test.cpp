// Popup menus from MENU resources and the common dialogs, answered by the script provider.

#include "gui_test_env.h"
#include "sample_dialog.h"

#include "host/gui/common_dialogs.h"
#include "host/gui/menu.h"
#include "host/gui/mouse_input.h"

namespace {

class MenuOwner : public CDialog {
public:
    MenuOwner() : CDialog(IDD_SMALL) {}
    std::vector<UINT> commands;

protected:
    void OnCount() { commands.push_back(32786); }
    void OnExport() { commands.push_back(32798); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CDialog)
ON_COMMAND(32786, &MenuOwner::OnCount)
ON_COMMAND(32798, &MenuOwner::OnExport)
END_MESSAGE_MAP()

class MenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(owner.Create(IDD_SMALL));
        ASSERT_TRUE(menu.LoadMenu(IDR_SAMPLE_MENU));
        popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        owner.DestroyWindow();
        GuiTest::TearDown();
    }
    MenuOwner owner;
    CMenu menu;
    CMenu* popup = nullptr;
};

TEST_F(MenuTest, ResourceMenuHasItsItems) {
    EXPECT_EQ(popup->GetMenuItemCount(), 3u);
    EXPECT_EQ(popup->GetMenuItemID(0), 32786u);
    EXPECT_EQ(popup->GetMenuItemID(1), 0u);                  // separator
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1)); // a popup
    CString text;
    popup->GetMenuString(32798, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString("目录导出至Excel"));
    EXPECT_EQ(menu.GetSubMenu(5), nullptr);
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4711));
}

TEST_F(MenuTest, ChosenCommandArrivesAfterTheMenuCloses) {
    answers.PushMenu(32798);
    POINT at{};
    GetCursorPos(&at);
    ASSERT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, &owner));
    EXPECT_TRUE(owner.commands.empty()); // posted, not sent
    host::gui::PumpMessages();
    EXPECT_EQ(owner.commands, std::vector<UINT>{32798});
}

TEST_F(MenuTest, ScriptAnswersCoverDismissDisabledAndMissing) {
    answers.PushMenu(32786);
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 32786);
    answers.PushMenu(0);
    EXPECT_FALSE(popup->TrackPopupMenu(0, 0, 0, &owner));
    popup->EnableMenuItem(32786, MF_GRAYED);
    answers.PushMenu(32786);
    EXPECT_FALSE(popup->TrackPopupMenu(0, 0, 0, &owner));
    EXPECT_TRUE(Logged("popup menu has no item 32786"));
    EXPECT_FALSE(popup->TrackPopupMenu(0, 0, 0, &owner));
    EXPECT_TRUE(Logged("popup menu went unanswered"));
    host::gui::PumpMessages();
    EXPECT_TRUE(owner.commands.empty());
}

class CommonDialogTest : public GuiTest {};

TEST_F(CommonDialogTest, FileDialogTakesTheScriptsPaths) {
    answers.PushFile(CString("/tmp/合并后的文件"));
    CFileDialog save(FALSE, L"pdf", L"out", OFN_OVERWRITEPROMPT, L"PDF (*.pdf)|*.pdf||");
    save.m_ofn.lpstrTitle = L"合并后的PDF文件保存为...";
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), CString("/tmp/合并后的文件.pdf"));
    EXPECT_EQ(save.GetFileExt(), CString("pdf"));
    EXPECT_EQ(save.GetFolderPath(), CString("/tmp"));
    EXPECT_TRUE(Logged("合并后的PDF文件保存为..."));

    answers.PushFile(CString("/d/a.dxf\n/d/b.dxf\n"));
    CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, L"打开文件 (*.dwg)|*.dwg");
    ASSERT_EQ(open.DoModal(), IDOK);
    std::vector<CString> names;
    for (POSITION pos = open.GetStartPosition(); pos;)
        names.push_back(open.GetNextPathName(pos));
    EXPECT_EQ(names, (std::vector<CString>{CString("/d/a.dxf"), CString("/d/b.dxf")}));

    answers.PushFile(CString());
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(open.GetStartPosition(), nullptr);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_TRUE(Logged("file dialog went unanswered"));
}

TEST_F(CommonDialogTest, ColourAndFolderAnswers) {
    answers.PushColor(RGB(0, 0, 200));
    CColorDialog colour;
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(0, 0, 200));
    answers.PushColor(-1);
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));

    answers.PushFile(CString("/tmp/图纸"));
    wchar_t name[MAX_PATH];
    BROWSEINFO info{nullptr, nullptr, name,   L"选择文件夹", BIF_RETURNONLYFSDIRS | BIF_EDITBOX,
                    nullptr, 0,       nullptr};
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    ASSERT_NE(chosen, nullptr);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDList(chosen, path));
    EXPECT_EQ(CString(path), CString("/tmp/图纸"));
    EXPECT_EQ(CString(name), CString("图纸"));
    CoTaskMemFree(chosen);
    answers.PushFile(CString());
    EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
}

} // namespace
