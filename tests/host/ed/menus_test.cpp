#include "test_host.h"

#include "host/base/code_page.h"
#include "host/ed/aced.h"
#include "host/ed/menu_source.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The plug-in's menu source file in short: a title, items, separators and two submenus.
constexpr const char* kPluginMenu = "***MENUGROUP=ZRudavUriz\n"
                                    "\n"
                                    "***POP1\n"
                                    "**ZRudavUriz1\n"
                                    "ID_ZRudavUriz1   [Z-批打印]\n"
                                    "ID_ZRudavUriz1_1   [单张打印到文件]ZK_RudavUriz_1\n"
                                    "[--]\n"
                                    "ID_ZRudavUriz1_2   [批打到文件(通用型)--pp]ZK_RudavUriz_2\n"
                                    "ID_ZRudavUriz1_0   [->其余设置]\n"
                                    "ID_ZRudavUriz1_9   [快捷命令设置]ZK_RudavUriz_9\n"
                                    "[--]\n"
                                    "ID_ZRudavUriz1_12   [<-卸载]ZK_RudavUriz_12\n"
                                    "ID_ZRudavUriz1_0   [->辅助功能]\n"
                                    "ID_ZRudavUriz1_18   [<-真彩色-->索引色]ZK_RudavUriz_18\n"
                                    "ID_ZRudavUriz1_11   [关于...]ZK_RudavUriz_11\n";

std::vector<std::string> g_calls;

void Numbered1() {
    g_calls.push_back("1");
}
void Numbered18() {
    g_calls.push_back("18");
}
void AskPoint() {
    ads_point pt;
    g_calls.push_back("ask " + std::to_string(acedGetPoint(nullptr, L"\nPoint: ", pt)));
}

std::string g_menuFile;

// What the plug-in's "Zenkor_Load" does: unload the group, then load the file, FILEDIA 0.
void ReloadPluginMenu() {
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = 0;
    acedSetVar(L"FILEDIA", &rb);
    acedSetVar(L"CMDECHO", &rb);
    const CString path = CString::FromUtf8(g_menuFile);
    acedCommandS(RTSTR, L"_MenuUnload", RTSTR, L"ZRudavUriz", RTNONE);
    acedCommandS(RTSTR, L"_MenuLoad", RTSTR, static_cast<const ACHAR*>(path), RTNONE);
}

class Events : public AcEditorReactor {
public:
    void commandEnded(const ACHAR* name) override { events.push_back("end " + CString(name).ToUtf8()); }
    void commandFailed(const ACHAR* name) override { events.push_back("fail " + CString(name).ToUtf8()); }
    std::vector<std::string> events;
};

class MenuTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        g_calls.clear();
        m_host->documents().New();
        m_host->editor().addReactor(&events);
        acedRegCmds->addCommand(L"T", L"ZK_RudavUriz_1", L"ZK_RudavUriz_1", ACRX_CMD_MODAL, Numbered1);
        acedRegCmds->addCommand(L"T", L"ZK_RudavUriz_18", L"ZK_RudavUriz_18", ACRX_CMD_MODAL, Numbered18);
        acedRegCmds->addCommand(L"T", L"ASK", L"ASK", ACRX_CMD_MODAL, AskPoint);
        acedRegCmds->addCommand(L"T", L"ZLOAD", L"ZLOAD", ACRX_CMD_MODAL, ReloadPluginMenu);
        g_menuFile = (m_dir / "AZBP.mns").string();
    }
    void TearDown() override {
        m_host->editor().removeReactor(&events);
        EditorTest::TearDown();
    }

    // Writes the file in the system code page (GB18030).
    void WriteMenu(const std::string& path, const char* utf8) {
        std::ofstream out(path, std::ios::binary);
        out << Utf16ToAnsi(CString(utf8).View());
    }
    // A run-time pull-down added to the main group and the menu bar, as the plug-in's menu code
    // does.
    void InsertRunTimePullDown() {
        host::HostMenus& menus = m_host->menus();
        auto added = std::make_shared<host::PopMenu>();
        added->name = CString("Z-批打印");
        host::MenuItem item;
        item.label = CString("单张打印到文件");
        item.macro = CString("ZK_RudavUriz_1 ");
        added->items.push_back(item);
        menus.Group(CString("ACAD"))->menus.push_back(added);
        ASSERT_TRUE(menus.InsertInBar(CString("ACAD"), added, menus.Bar().size()));
    }
    std::vector<std::string> BarTitles() const {
        std::vector<std::string> titles;
        for (const host::MenuBarEntry& entry : m_host->menus().Bar())
            titles.push_back(entry.group.ToUtf8() + ":" + entry.menu->name.ToUtf8());
        return titles;
    }

    Events events;
};

const std::vector<std::string> kHostBar = {"ACAD:文件(&F)", "ACAD:编辑(&E)", "ACAD:视图(&V)",
                                           "ACAD:工具(&T)"};

TEST_F(MenuTest, PluginReloadLoadsTheGroupFromAnAnsiFile) {
    WriteMenu(g_menuFile, kPluginMenu);
    const std::string printed = Run("ZLOAD");
    EXPECT_EQ(printed, "\n菜单组“ZRudavUriz”未加载。");
    std::vector<std::string> expected = kHostBar;
    expected.push_back("ZRudavUriz:Z-批打印");
    EXPECT_EQ(BarTitles(), expected);
    EXPECT_EQ(events.events, (std::vector<std::string>{"end MENUUNLOAD", "end MENULOAD", "end ZLOAD"}));

    const host::PopMenu& pop = *m_host->menus().Bar().back().menu;
    EXPECT_EQ(pop.tag.ToUtf8(), "ZRudavUriz1");
    ASSERT_EQ(pop.items.size(), 6u);
    EXPECT_EQ(pop.items[1].kind, host::MenuItem::Kind::Separator);
    EXPECT_EQ(pop.items[2].label.ToUtf8(), "批打到文件(通用型)--pp");
    EXPECT_EQ(pop.items[2].id.ToUtf8(), "ID_ZRudavUriz1_2");
    const host::MenuItem& others = pop.items[3];
    ASSERT_EQ(others.kind, host::MenuItem::Kind::SubMenu);
    ASSERT_EQ(others.subMenu->items.size(), 3u);
    EXPECT_EQ(others.subMenu->items[2].label.ToUtf8(), "卸载");
    EXPECT_EQ(pop.items[4].subMenu->items.front().label.ToUtf8(), "真彩色-->索引色");
    EXPECT_EQ(pop.items[5].label.ToUtf8(), "关于...");

    // Loaded again: unloaded first, so the group is in the bar once.
    Run("ZLOAD");
    EXPECT_EQ(BarTitles(), expected);
}

TEST_F(MenuTest, DamagedFilesAreRefusedWithTheLineAndLoadNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"***POP1\n[a]b\n", "第 1 行：文件不以“***MENUGROUP=”开头"},
        {"// only a comment\n", "第 1 行：文件中没有“***MENUGROUP=”行"},
        {"***MENUGROUP=\n", "第 1 行：菜单组名为空"},
        {"***MENUGROUP=G\n[a]b\n", "第 2 行：这一行不在任何菜单段中"},
        {"***MENUGROUP=G\n***POP1\n[T]\n[a b\n", "第 4 行：缺少“]”"},
        {"***MENUGROUP=G\n***POP1\n[T]\nID_X a\n", "第 4 行：缺少“[”"},
        {"***MENUGROUP=G\n***POP1\n**TAG\n", "第 2 行：菜单段“***POP1”没有标题行"},
        {"***MENUGROUP=G\n***POP1\n[T]\n[->S]\n[a]a\n***POP2\n[U]\n", "第 4 行：子菜单“S”没有用“<-”结束"},
        {"***MENUGROUP=G\n***POP1\n[T]\n[<-a]a\n", "第 4 行：“<-”没有可结束的子菜单"},
        {"***MENUGROUP=G\n***POP1\n[T]\n[a]b+\n", "第 4 行：以“+”结尾的行后面没有下一行"},
        {"***MENUGROUP=G\n***POP1\n[T]\n***POP1\n[U]\n", "第 4 行：菜单段“***POP1”重复"},
        {"***MENUGROUP=G\n***POPX\n", "第 2 行：菜单段名“***POPX”无效"},
        {"***MENUGROUP=G\n***MENUGROUP=H\n", "第 2 行：“***MENUGROUP=”只能出现一次"},
    };
    for (const Case& c : cases) {
        const std::string path = (m_dir / "bad.mns").string();
        WriteMenu(path, c.text);
        events.events.clear();
        const std::string printed = Run(("MENULOAD\n" + path).c_str());
        EXPECT_EQ(printed, "\n输入要加载的菜单文件名: \n无法加载菜单文件“" + path + "”：" + c.message + "。")
            << c.text;
        EXPECT_EQ(events.events, std::vector<std::string>{"fail MENULOAD"}) << c.text;
        EXPECT_EQ(BarTitles(), kHostBar) << c.text;
        EXPECT_EQ(m_host->menus().Groups().size(), 1u) << c.text;
    }
}

TEST_F(MenuTest, BoundsAndMissingFilesAreReportedNotRead) {
    const std::string longLine =
        "***MENUGROUP=G\n***POP1\n[T]\n[" + std::string(host::kMaxMenuLineUnits, 'x') + "]\n";
    CString error;
    EXPECT_FALSE(host::ParseMenuSource(CString(longLine.c_str()).View(), error));
    EXPECT_EQ(error.ToUtf8(), "第 4 行：行太长");

    std::string deep = "***MENUGROUP=G\n***POP1\n[T]\n";
    for (std::size_t i = 0; i <= host::kMaxSubMenuDepth; ++i)
        deep += "[->s]\n";
    EXPECT_FALSE(host::ParseMenuSource(CString(deep.c_str()).View(), error));
    EXPECT_EQ(error.ToUtf8(), "第 " + std::to_string(4 + host::kMaxSubMenuDepth) + " 行：子菜单嵌套太深");

    const std::string missing = (m_dir / "none.mns").string();
    EXPECT_EQ(Run(("MENULOAD\n" + missing).c_str()),
              "\n输入要加载的菜单文件名: \n无法加载菜单文件“" + missing + "”：找不到文件。");
    EXPECT_EQ(BarTitles(), kHostBar);
}

TEST_F(MenuTest, ContinuedLinesCommentsAndOtherSectionsAreRead) {
    CString error;
    const auto group = host::ParseMenuSource(CString("// head\n"
                                                     "***MENUGROUP=G\n"
                                                     "***TOOLBARS\n"
                                                     "**TB_X\n"
                                                     "ID_Tb [_Toolbar(\"X\")]\n"
                                                     "***POP1\n"
                                                     "[&T]\n"
                                                     "[~Grey]grey\n"
                                                     "ID_A [A]^C^Cline;+\n"
                                                     "  0,0;1,1;;\n"
                                                     "***POP500\n"
                                                     "[Ctx]\n")
                                                 .View(),
                                             error);
    ASSERT_TRUE(group) << error.ToUtf8();
    ASSERT_EQ(group->menus.size(), 2u);
    const host::PopMenu& pop = *group->menus.front();
    EXPECT_EQ(host::ShownLabel(pop.name).ToUtf8(), "T");
    EXPECT_TRUE(pop.items[0].disabled);
    EXPECT_EQ(pop.items[0].label.ToUtf8(), "Grey");
    EXPECT_EQ(pop.items[1].macro.ToUtf8(), "^C^Cline;  0,0;1,1;;");
}

TEST_F(MenuTest, MacrosBecomeKeyboardInput) {
    struct Case {
        const char* macro;
        bool fromFile;
        const char16_t* input;
        bool paused;
    };
    const Case cases[] = {
        {"^C^C_line", true, u"\x03\x03_line ", false},
        {"ZK_RudavUriz_1", true, u"ZK_RudavUriz_1 ", false},
        {"ZK_RudavUriz_1 ", false, u"ZK_RudavUriz_1 ", false},
        {"-view;_top", true, u"-view\n_top ", false},
        {"a;b;", true, u"a\nb\n", false},
        {"^Pa^Mb^Hc^X", true, u"a\nb\bc^X ", false},
        {"move \\0,0", true, u"move ", true},
    };
    for (const Case& c : cases) {
        host::MenuItem item;
        item.macro = CString(c.macro);
        item.impliedBlank = c.fromFile;
        bool paused = false;
        EXPECT_EQ(host::MacroInput(item, &paused).Utf16(), std::u16string(c.input)) << c.macro;
        EXPECT_EQ(paused, c.paused) << c.macro;
    }
}

TEST_F(MenuTest, PickingAnItemRunsItsMacroAndItsCancelsEndAWaitingPrompt) {
    WriteMenu(g_menuFile, kPluginMenu);
    Run("MENUBAR\n1\nZLOAD");
    Run("::pulldown ZRudavUriz|Z-批打印|单张打印到文件\n::pulldown zrudavuriz | Z-批打印 | 辅助功能 | "
        "真彩色-->索引色");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1", "18"}));

    g_calls.clear();
    const std::string printed = Run("ASK\n::pulldown ACAD|视图(V)|重生成(G)");
    EXPECT_NE(printed.find("*取消*"), std::string::npos) << printed;
    EXPECT_EQ(g_calls, std::vector<std::string>{"ask -5002"});
    EXPECT_EQ(events.events.back(), "end REGEN");
}

TEST_F(MenuTest, PicksThatCannotBeMadeStopTheScript) {
    WriteMenu(g_menuFile, kPluginMenu);
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"MENUBAR\n0\n::pulldown ACAD|文件(F)|新建(N)", "the menu bar is hidden (MENUBAR is 0)"},
        {"::pulldown ACAD|文件(F)|打印", "\"文件(&F)\" has no item \"打印\""},
        {"::pulldown NOPE|文件(F)|新建(N)", "the menu bar has no pull-down \"文件(F)\" of group \"NOPE\""},
        {"::pulldown ZRudavUriz|Z-批打印|其余设置", "\"其余设置\" opens a submenu; name one of its items"},
        {"::pulldown ZRudavUriz|Z-批打印|关于...|x", "\"关于...\" opens no submenu"},
        {"::pulldown ACAD", "a menu item is named by its pull-down's title and its own label"},
    };
    Run("ZLOAD");
    for (const Case& c : cases) {
        const std::string printed = Run((std::string("MENUBAR\n1\n") + c.script).c_str());
        EXPECT_NE(printed.find(std::string("::pulldown: ") + c.reason), std::string::npos) << printed;
        EXPECT_NE(m_host->processor().InputError().ToUtf8().find("cannot be applied"), std::string::npos);
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MenuTest, MenuAndWorkspaceChangesDropRunTimePullDowns) {
    WriteMenu(g_menuFile, kPluginMenu);
    struct Case {
        const char* script;
        const char* event; // the command that ends, or none for the variable
    };
    const Case cases[] = {{"MENU", "end MENU"}, {nullptr, nullptr}};
    Run("ZLOAD");
    for (const Case& c : cases) {
        InsertRunTimePullDown();
        ASSERT_EQ(m_host->menus().Bar().size(), 6u);

        events.events.clear();
        if (c.script != nullptr) {
            Run(c.script);
            EXPECT_EQ(events.events, std::vector<std::string>{c.event});
        } else {
            resbuf rb;
            rb.restype = RTSTR;
            rb.resval.rstring = const_cast<ACHAR*>(L"二维草图与注释");
            EXPECT_EQ(acedSetVar(L"WSCURRENT", &rb), RTNORM);
        }
        std::vector<std::string> expected = kHostBar;
        expected.push_back("ZRudavUriz:Z-批打印");
        EXPECT_EQ(BarTitles(), expected) << (c.script ? c.script : "WSCURRENT");
        EXPECT_EQ(m_host->menus().Group(CString("ACAD"))->menus.size(), 4u);
    }
    resbuf value;
    ASSERT_EQ(acedGetVar(L"WSCURRENT", &value), RTNORM);
    EXPECT_EQ(CString(value.resval.rstring).ToUtf8(), "二维草图与注释");
    acutDelString(value.resval.rstring);
}

// The platform's user-interface editor and options dialog are not offered: the commands say so,
// end without failing, and leave every menu as it was; the 工具 pull-down does not offer them.
TEST_F(MenuTest, CuiAndOptionsSayTheyAreNotOfferedAndKeepTheMenus) {
    WriteMenu(g_menuFile, kPluginMenu);
    Run("ZLOAD");
    InsertRunTimePullDown();
    const std::vector<std::string> bar = BarTitles();
    int notified = 0;
    const int listener = m_host->menus().AddListener([&notified]() { ++notified; });
    const struct {
        const char* script;
        const char* event;
        const char* said;
    } cases[] = {
        {"cui", "end CUI", "\n本程序不提供自定义用户界面编辑器（CUI）；菜单文件可用 MENULOAD 加载。"},
        {"_Options", "end OPTIONS", "\n本程序不提供“选项”对话框（OPTIONS）。"},
    };
    for (const auto& c : cases) {
        events.events.clear();
        EXPECT_EQ(Run(c.script), c.said);
        EXPECT_EQ(events.events, std::vector<std::string>{c.event});
        EXPECT_EQ(BarTitles(), bar) << c.script;
        EXPECT_EQ(m_host->menus().Group(CString("ACAD"))->menus.size(), 5u) << c.script;
    }
    m_host->menus().RemoveListener(listener);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(m_host->processor().CommandFailure().IsEmpty());

    const std::string printed = Run("MENUBAR\n1\n::pulldown ACAD|工具(T)|选项(N)");
    EXPECT_NE(printed.find("::pulldown: \"工具(&T)\" has no item \"选项(N)\""), std::string::npos) << printed;
    std::vector<std::string> tools;
    for (const host::MenuItem& item : m_host->menus().Bar()[3].menu->items)
        tools.push_back(item.label.ToUtf8());
    EXPECT_EQ(tools, std::vector<std::string>{"加载菜单(&L)..."});
}

TEST_F(MenuTest, AReloadReadsChangedFilesAndKeepsAGroupWhoseFileWentBad) {
    WriteMenu(g_menuFile, kPluginMenu);
    Run("ZLOAD");
    WriteMenu(g_menuFile, "***MENUGROUP=ZRudavUriz\n***POP1\n[新标题]\n[a]ZK_RudavUriz_1\n");
    Run("MENU");
    EXPECT_EQ(BarTitles().back(), "ZRudavUriz:新标题");

    WriteMenu(g_menuFile, "***MENUGROUP=ZRudavUriz\n***POP1\n[坏\n");
    const std::string printed = Run("MENU");
    EXPECT_EQ(printed,
              "\n无法重新加载菜单文件“" + g_menuFile + "”：第 3 行：缺少“]”。仍使用上次读入的菜单。");
    EXPECT_EQ(BarTitles().back(), "ZRudavUriz:新标题");
    EXPECT_EQ(events.events.back(), "end MENU");
}

TEST_F(MenuTest, ASecondGroupOfTheSameNameIsRefused) {
    WriteMenu(g_menuFile, kPluginMenu);
    Run(("MENULOAD\n" + g_menuFile).c_str());
    const std::string printed = Run(("MENULOAD\n" + g_menuFile).c_str());
    EXPECT_NE(printed.find("菜单组“ZRudavUriz”已加载。"), std::string::npos) << printed;
    EXPECT_EQ(BarTitles().size(), kHostBar.size() + 1);
    Run("MENUUNLOAD\nzrudavuriz");
    EXPECT_EQ(BarTitles(), kHostBar);
}

} // namespace
