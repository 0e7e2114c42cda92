// The pull-down "Z-批打印" through the host's menu automation, and the menu source file AZBP.mns.

#include "app/menu.h"

#include "host/ed/acad_automation.h"
#include "host/ed/menu_groups.h"
#include "host/os/path.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/shell/shell_test_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives a test empty alias lists, one open document and a data folder inside the test's directory,
// where Write_Menu_Source_File puts AZBP.mns.
class PluginMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_BPlot_Config.Alias_Numbers.clear();
        g_BPlot_Config.Alias_Texts.RemoveAll();
        g_BPlot_Config.Menubar_On_Pending = false;
        m_host->documents().New();
        std::filesystem::create_directories(m_dir / "data");
        g_User_Data_Folder = CString::FromUtf8((m_dir / "data").string());
    }
    void TearDown() override {
        g_BPlot_Config.Alias_Numbers.clear();
        g_BPlot_Config.Alias_Texts.RemoveAll();
        ShellTest::TearDown();
    }

    // The pull-downs of the menu bar whose titles begin with "Z-批打印".
    std::vector<std::shared_ptr<host::PopMenu>> Pulldowns() const {
        std::vector<std::shared_ptr<host::PopMenu>> found;
        for (const host::MenuBarEntry& entry : m_host->menus().Bar()) {
            if (entry.menu->name.Find(L"Z-批打印") == 0)
                found.push_back(entry.menu);
        }
        return found;
    }
    // Writes separators as "--", so one list comparison checks the entries, their order and the
    // dividers between them. A submenu appears by its own label; its items need a second call.
    static std::vector<std::string> Labels(const host::PopMenu& menu) {
        std::vector<std::string> labels;
        for (const host::MenuItem& item : menu.items)
            labels.push_back(item.kind == host::MenuItem::Kind::Separator ? "--" : item.label.ToUtf8());
        return labels;
    }
};

TEST_F(PluginMenuTest, TheLoadPutsThePulldownAtTheEndOfTheMenuBarWithAliasesInItsLabels) {
    // The two lists pair up by position: command 2 has the alias BP, which shows as the suffix
    // --BP on the third item.
    g_BPlot_Config.Alias_Numbers = {2};
    g_BPlot_Config.Alias_Texts.Add(CString(L"BP"));
    const std::size_t before = m_host->menus().Bar().size();
    Ensure_Menu(false);
    ASSERT_EQ(m_host->menus().Bar().size(), before + 1);
    const host::PopMenu& menu = *m_host->menus().Bar().back().menu;
    EXPECT_EQ(menu.name.ToUtf8(), "Z-批打印");
    EXPECT_EQ(Labels(menu), (std::vector<std::string>{"单张打印到文件", "--", "批打到文件(通用型)--BP", "--",
                                                      "批打到文件(图框型)", "--", "批打到纸张(新版)",
                                                      "批打到纸张(旧版)", "--", "打印设置", "其余设置", "--",
                                                      "辅助功能", "--", "帮助...", "--", "关于..."}));
    // Indexes count separators too, so the 17 items run from 0 to 16 and the submenus sit at 10
    // and 12. The blank that ends a macro acts as Enter and starts the command.
    EXPECT_EQ(menu.items[0].macro.ToUtf8(), "ZK_RudavUriz_1 ");
    EXPECT_EQ(menu.items[16].macro.ToUtf8(), "ZK_RudavUriz_11 ");
    EXPECT_EQ(Labels(*menu.items[10].subMenu),
              (std::vector<std::string>{"快捷命令设置", "--", "图框信息库管理", "--", "签名库管理", "--",
                                        "印章库管理", "--", "卸载"}));
    EXPECT_EQ(menu.items[12].subMenu->items.size(), 13u);
    EXPECT_EQ(menu.items[12].subMenu->items.back().macro.ToUtf8(), "ZK_RudavUriz_18 ");
    // Not forced, a pull-down in the bar is left alone; forced, it is rebuilt in place.
    Ensure_Menu(false);
    EXPECT_EQ(Pulldowns().size(), 1u);
    g_BPlot_Config.Alias_Numbers.clear();
    g_BPlot_Config.Alias_Texts.RemoveAll();
    // With the alias gone, the forced rebuild has to drop the suffix while the count of pull-downs
    // stays 1 and the count of items 17.
    Ensure_Menu(true);
    ASSERT_EQ(Pulldowns().size(), 1u);
    EXPECT_EQ(Pulldowns()[0]->items[2].label.ToUtf8(), "批打到文件(通用型)");
    EXPECT_EQ(Pulldowns()[0]->items.size(), 17u);
}

TEST_F(PluginMenuTest, AReloadOfTheMenusDropsThePulldownAndEnsuringPutsItBack) {
    Ensure_Menu(false);
    std::vector<CString> problems;
    m_host->menus().Reload(problems);
    EXPECT_TRUE(Pulldowns().empty());
    Ensure_Menu(false);
    ASSERT_EQ(Pulldowns().size(), 1u);
    // Compares the shared pointers, so the pull-down put back has to be the last menu of the bar,
    // not merely be present in it.
    EXPECT_EQ(m_host->menus().Bar().back().menu, Pulldowns()[0]);
}

TEST_F(PluginMenuTest, APulldownWhoseTitleChangedIsNotFoundAndANewOneIsAdded) {
    Ensure_Menu(false);
    // The title is what Ensure_Menu searches by. Pulldowns() filters by title as well, so the
    // renamed menu drops out of the count and the one found is the new menu.
    Pulldowns()[0]->name = CString(L"X-批打印");
    Ensure_Menu(false);
    ASSERT_EQ(Pulldowns().size(), 1u);
    EXPECT_EQ(Labels(*Pulldowns()[0]).size(), 17u);
}

TEST_F(PluginMenuTest, ZenkorTellsWhereTheMenuIsOrQueuesTheMenuFile) {
    m_host->commandLine().Clear();
    After_Menu_Command();
    EXPECT_EQ(Pulldowns().size(), 1u);
    EXPECT_NE(
        m_host->commandLine().Text().ToUtf8().find("若Z-批打印菜单仍未显示，可输入zenkor_load命令调出菜单"),
        std::string::npos);
    // Without any menu group there is nowhere to put the pull-down: the menu file is loaded instead.
    std::vector<CString> problems;
    // The pull-down made by the first call is dropped before the ACAD group goes, so the second
    // call finds neither and queues Zenkor_Load.
    m_host->menus().Reload(problems);
    ASSERT_TRUE(m_host->menus().Unload(CString(L"ACAD")));
    After_Menu_Command();
    host::InputToken token;
    m_host->processor().GetAnswer(CString(), false, token);
    EXPECT_EQ(token.text.ToUtf8(), "Zenkor_Load");
}

TEST_F(PluginMenuTest, AFailedWriteOfTheMenuFileIsToldAndKeepsTheOldFile) {
    const std::filesystem::path file = m_dir / "data" / "AZBP.mns";
    std::ofstream(file) << "old";
    // A read-only file makes the write fail for an ordinary user; root is not bound by these
    // permissions, so the test has to run without it.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const CString path = Write_Menu_Source_File();
    EXPECT_EQ(path.ToUtf8(), file.string());
    EXPECT_TRUE(Box_Shown("写入操作有误"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(PluginMenuTest, TheMenuFileHoldsEveryEntryInTheCodePageWithCrlf) {
    const CString path = Write_Menu_Source_File();
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 44);
    // Holds when the first line feed has a carriage return right before it; later line ends are
    // not compared here, though the entry below includes its own.
    EXPECT_EQ(bytes.find("\r\n"), bytes.find('\n') - 1);
    EXPECT_NE(CString::FromAnsi(bytes).ToUtf8().find("ID_ZRudavUriz1_12   [<-卸载]ZK_RudavUriz_12\r\n"),
              std::string::npos);
    // An empty command leaves just the identifier and the bracketed label, without a macro after
    // the bracket.
    EXPECT_EQ(Menu_Source_Line(CString(L"ID_ZRudavUriz1"), 0, CString(L"->辅助功能"), CString()).ToUtf8(),
              "ID_ZRudavUriz1_0   [->辅助功能]");
}

} // namespace
