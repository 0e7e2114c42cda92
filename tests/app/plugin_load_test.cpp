// Loading and unloading the plug-in linked into the test program: the entry point is called as the
// host would call it.

#include "app/command_table.h"
#include "app/reactors.h"
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dwg_filer.h"
#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/db/rx.h"
#include "host/ed/aced.h"
#include "host/os/shell_execute.h"
#include "ranges/marker_entities.h"
#include "shell/bplot_config.h"
#include "shell/command_queue.h"
#include "shell/custom_classes.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"
#include "tests/shell/shell_test_host.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

// An entity class registered as the plug-in registers its own, filing one number.
class Filed_Entity : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(Filed_Entity);
    // Files the base class's data first and then the number, and returns the filer's status, which
    // covers both. Having data of its own is what keeps this class in a saved drawing, unlike the
    // markers.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
        AcDbEntity::dwgOutFields(filer);
        filer->writeItem(Adesk::Int32(7));
        return filer->filerStatus();
    }
};
QUORLIN_DEFINE_ENTITY_CLASS(Filed_Entity)

namespace {

const char* const Banner =
    "\n******* Z-批打印软件已成功加载，若Z-批打印菜单未显示，可输入zenkor命令调出菜单 *******";

const wchar_t* const Custom_Classes[] = {L"Temp_PlotRec",  L"Temp_PlotRec2", L"Sign_Base",
                                         L"ZK_Sign_Class", L"Temp_Sign",     L"My_PLine"};

// Loads and unloads the plug-in through its entry point and tracks the state in m_loaded, so
// TearDown unloads just when a test left it loaded. SetUp opens a document first, so a load finds
// one to attach its reactors to.
class PluginLoadTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_BPlot_Config.Alias_Numbers.clear();
        g_BPlot_Config.Alias_Texts.RemoveAll();
        m_host->documents().New();
    }
    void TearDown() override {
        // Unloading comes before the host is torn down because the commands, classes and reactors
        // are registered in it, and it also covers a test that stopped at a failed ASSERT.
        if (m_loaded)
            Unload();
        g_BPlot_Config.Alias_Numbers.clear();
        g_BPlot_Config.Alias_Texts.RemoveAll();
        ShellTest::TearDown();
    }

    // Returns what this one load printed, since the command line is cleared first. EXPECT is used
    // because ASSERT needs a function returning void. m_loaded is set even when the call fails, so
    // TearDown still unloads.
    std::string Load() {
        m_host->commandLine().Clear();
        EXPECT_EQ(acrxEntryPoint(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
        m_loaded = true;
        return m_host->commandLine().Text().ToUtf8();
    }
    void Unload() {
        EXPECT_EQ(acrxEntryPoint(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
        m_loaded = false;
    }
    // Aliases reach the load through the settings file, which the load reads afresh.
    void Store_Alias(int number, const char* alias) {
        Add_Alias(number, alias);
        g_File_Helper.Read_Host_Environment();
        // A failed save ends this helper but not the calling test, which goes on to its load.
        ASSERT_TRUE(Save_BPlot_Config(g_BPlot_Config, false));
    }
    // Appends to both lists together, since a number and its text are paired by index.
    static void Add_Alias(int number, const char* alias) {
        g_BPlot_Config.Alias_Numbers.push_back(number);
        g_BPlot_Config.Alias_Texts.Add(CString(alias));
    }
    std::vector<std::string> Group() const {
        std::vector<std::string> names;
        for (const CString& name : m_host->commands().GroupCommandNames(CString(Command_Group_Name)))
            names.push_back(name.ToUtf8());
        return names;
    }
    short Int_Var(const char* name) const {
        return static_cast<short>(std::get<int>(*m_host->sysVars().Get(CString(name))));
    }

    bool m_loaded = false;
};

// Ten fixed names and then 22 numbered ones make 32. Command n sits at index n + 9, and the tests
// insert an alias right behind its command: for command 5, at index 14, the alias goes to 15.
std::vector<std::string> Expected_Group() {
    std::vector<std::string> names = {"Zenkor",
                                      "Zenkor_Load",
                                      "Plot_Temp1",
                                      "Plot_Temp2",
                                      "Plot_Temp3",
                                      "SinglePlot_SelectP",
                                      "SinglePlot_SelectW",
                                      "SinglePlot_Plot_Standby",
                                      "Plot_BaseFun1_Standby",
                                      "Plot_BaseFun2_Standby"};
    for (int n = 1; n <= 22; ++n)
        names.push_back("ZK_RudavUriz_" + std::to_string(n));
    return names;
}

TEST_F(PluginLoadTest, LoadPrintsTheBannerAndRegistersTheGroup) {
    // Set to 0 beforehand so that the value 1 checked at the end has to come from the load.
    m_host->SetSysVar(CString("FILEDIA"), 0);
    EXPECT_EQ(Load(), Banner);
    EXPECT_EQ(Group(), Expected_Group());
    for (const std::string& name : Group()) {
        const auto command = m_host->commands().Find(CString::FromUtf8(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->commandFlags(), ACRX_CMD_USEPICKSET) << name;
        EXPECT_EQ(command->Global(), command->Local()) << name;
        EXPECT_EQ(command->Group().ToUtf8(), "ZK_Soft_RudavUriz");
    }
    for (const wchar_t* name : Custom_Classes) {
        const AcRxClass* registered = host::FindRxClass(name);
        ASSERT_NE(registered, nullptr) << CString(name).ToUtf8();
        EXPECT_EQ(CString(registered->dxfName()), CString(name));
        EXPECT_EQ(registered->myParent(), AcDbEntity::desc()) << CString(name).ToUtf8();
        int maintenance = 0;
        EXPECT_EQ(registered->dwgVersion(maintenance), 33);
        EXPECT_EQ(maintenance, 427);
        EXPECT_EQ(registered->proxyFlags(), 3071);
        // The quotation marks are part of the registered name.
        EXPECT_EQ(CString(registered->appName()), CString(L"\"ZK_Soft_RudavUriz\""));
    }
    EXPECT_EQ(Int_Var("FILEDIA"), 1);
    ASSERT_NE(g_Editor_Reactor, nullptr);
    EXPECT_TRUE(m_host->editor().HasReactor(g_Editor_Reactor));
    ASSERT_NE(g_Doc_Reactors, nullptr);
    // The document was opened before the load, so the load has to attach to drawings that are
    // already open as well.
    EXPECT_TRUE(g_Doc_Reactors->Has_Db_Reactor(m_host->documents().curDocument()));
}

TEST_F(PluginLoadTest, UnloadRemovesTheGroupClassesAndReactors) {
    Load();
    Unload();
    EXPECT_FALSE(m_host->commands().HasGroup(CString(Command_Group_Name)));
    for (const wchar_t* name : Custom_Classes)
        EXPECT_EQ(host::FindRxClass(name), nullptr) << CString(name).ToUtf8();
    EXPECT_EQ(g_Editor_Reactor, nullptr);
    EXPECT_EQ(g_Doc_Reactors, nullptr);
    EXPECT_NE(Run("ZK_RudavUriz_1").find("未知命令"), std::string::npos);
}

// The multi-drawing batch is a group of its own: the numbered group keeps its 32 commands, an
// alias may not take the batch's name, and unloading removes both groups.
TEST_F(PluginLoadTest, TheMultiDrawingBatchIsAGroupOfItsOwn) {
    // The alias differs from the batch's name in case alone, so for the group below to stay
    // unchanged the comparison has to ignore case.
    Store_Alias(5, "zk_rudavuriz_multi");
    Load();
    EXPECT_EQ(Group(), Expected_Group());
    std::vector<std::string> multi;
    for (const CString& name : m_host->commands().GroupCommandNames(CString(Multi_Drawing_Group_Name)))
        multi.push_back(name.ToUtf8());
    EXPECT_EQ(multi, std::vector<std::string>{"ZK_RudavUriz_Multi"});
    const auto command = m_host->commands().Find(CString(L"ZK_RudavUriz_Multi"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Group().ToUtf8(), "ZK_Soft_RudavUriz_Multi");
    Unload();
    EXPECT_FALSE(m_host->commands().HasGroup(CString(Multi_Drawing_Group_Name)));
}

TEST_F(PluginLoadTest, ASecondInitDoublesNothing) {
    Store_Alias(5, "PP");
    Load();
    // Kept to compare identity: the second load has to leave the same reactor, reactor set and
    // class object in place, not equal replacements.
    MyAcEditorReactor* reactor = g_Editor_Reactor;
    Doc_Reactor_Set* reactors = g_Doc_Reactors;
    AcRxClass* marker = host::FindRxClass(L"Temp_PlotRec");
    EXPECT_EQ(Load(), Banner);
    std::vector<std::string> expected = Expected_Group();
    expected.insert(expected.begin() + 15, "PP");
    EXPECT_EQ(Group(), expected);
    EXPECT_EQ(g_Editor_Reactor, reactor);
    EXPECT_EQ(g_Doc_Reactors, reactors);
    EXPECT_EQ(host::FindRxClass(L"Temp_PlotRec"), marker);

    // Loaded again after an unload, everything is back once.
    Unload();
    Load();
    EXPECT_EQ(Group(), expected);
    for (const wchar_t* name : Custom_Classes)
        EXPECT_NE(host::FindRxClass(name), nullptr) << CString(name).ToUtf8();
}

TEST_F(PluginLoadTest, AnAliasRunsTheSameHandler) {
    Store_Alias(15, "TB");
    Load();
    const auto numbered = m_host->commands().Find(CString("ZK_RudavUriz_15"));
    // Looked up in lower case although stored as TB, so the lookup has to ignore case.
    const auto alias = m_host->commands().Find(CString("tb"));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->functionAddr(), numbered->functionAddr());
    EXPECT_EQ(alias->commandFlags(), ACRX_CMD_USEPICKSET);
    EXPECT_EQ(Run("TB"), "\n选择源字符：");
    EXPECT_EQ(Run("ZK_RudavUriz_15"), "\n选择源字符：");

    // A changed alias replaces the old one.
    g_BPlot_Config.Alias_Texts.SetAt(0, CString("TB2"));
    // Registers again from the lists in memory, without a reload or the settings file.
    Register_Commands();
    EXPECT_EQ(m_host->commands().Find(CString("TB")), nullptr);
    EXPECT_NE(m_host->commands().Find(CString("TB2")), nullptr);
}

TEST_F(PluginLoadTest, UnusableAliasesAreSkippedWithOneLine) {
    // In order: a blank inside, a command of this plug-in, a command of the host, a numbered
    // command, characters outside ASCII, a usable alias, and the same alias again in another case,
    // which loses to the first.
    const struct {
        int number;
        const char* alias;
    } cases[] = {{1, "bad alias"}, {2, "Zenkor"}, {3, "NEW"}, {4, "ZK_RudavUriz_9"},
                 {5, "图框"},      {6, "P1"},     {7, "p1"}};
    // Set on the loaded plug-in, as the shortcut dialog leaves them (an alias with a blank never
    // reaches the settings file).
    Load();
    for (const auto& c : cases)
        Add_Alias(c.number, c.alias);
    m_host->commandLine().Clear();
    Register_Commands();
    const std::string output = m_host->commandLine().Text().ToUtf8();
    for (const char* refused : {"bad alias", "Zenkor", "NEW", "ZK_RudavUriz_9", "图框", "p1"})
        EXPECT_NE(output.find(std::string("\n快捷命令“") + refused + "”无效或与已有命令重名，未注册。"),
                  std::string::npos)
            << refused;
    // P1 was accepted, so it must not turn up in a refusal; the quotes keep the search from
    // matching other text.
    EXPECT_EQ(output.find("“P1”"), std::string::npos);
    std::vector<std::string> expected = Expected_Group();
    expected.insert(expected.begin() + 16, "P1");
    EXPECT_EQ(Group(), expected);
    EXPECT_EQ(Command_Alias(6).ToUtf8(), "P1");
    EXPECT_EQ(Command_Alias(8).ToUtf8(), "");
    // The refused alias has left the host's own NEW in place, still in the group ACAD.
    const auto builtin = m_host->commands().Find(CString("NEW"));
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->Group().ToUtf8(), "ACAD");
}

TEST_F(PluginLoadTest, DispatcherKnowsOnlyNumbersOneToTwentyTwo) {
    AcRxFunctionPtr handler = nullptr;
    EXPECT_FALSE(Command_Handler_By_Number(0, handler));
    EXPECT_FALSE(Command_Handler_By_Number(23, handler));
    // A refused number gives false and no handler: the pointer is still null.
    EXPECT_EQ(handler, nullptr);
    for (int n = 1; n <= 22; ++n) {
        EXPECT_TRUE(Command_Handler_By_Number(n, handler));
        EXPECT_NE(handler, nullptr);
    }
    // These six numbers and the sixteen below cover 1 to 22 without overlap.
    for (const int n : {3, 9, 10, 11, 12, 14})
        EXPECT_FALSE(Command_Uses_Frame(n)) << n;
    for (const int n : {1, 2, 4, 5, 6, 7, 8, 13, 15, 16, 17, 18, 19, 20, 21, 22})
        EXPECT_TRUE(Command_Uses_Frame(n)) << n;
}

// The help command opens the guide beside the plug-in with its program, and says plainly on the
// command line when there is no guide or nothing could open it (a console host opens nothing).
TEST_F(PluginLoadTest, HelpOpensTheGuideOrSaysWhyNot) {
    Load();
    host::os::SetConsoleMode(true);
    std::vector<std::string> opened;
    // The log callback holds a reference to the local vector, so it is taken off again at the end,
    // before the vector is destroyed.
    host::os::SetOpenLog([&](const CString& line) { opened.push_back(line.ToUtf8()); });
    // Set after the load and pointed at the test's directory, which has no guide until the copy
    // below; the first run therefore reports a missing file and the second a file that could not
    // be opened.
    g_Plugin_Folder = CString::FromUtf8(m_dir.string());
    const std::string guide = (m_dir / "BPHelp.pdf").string();
    EXPECT_EQ(Run("ZK_RudavUriz_10"), "\n帮助文件 " + guide + " 不存在，无法打开。");
    EXPECT_TRUE(opened.empty());

    std::filesystem::copy_file(std::filesystem::path(QUORLIN_MODULE).parent_path() / "BPHelp.pdf", guide);
    EXPECT_EQ(Run("ZK_RudavUriz_10"), "\n无法打开帮助文件 " + guide + "，请用PDF阅读程序直接打开它。");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].find("打开: " + guide), 0u);
    host::os::SetOpenLog(nullptr);
}

TEST_F(PluginLoadTest, UninstallNoticeNamesThePluginFolder) {
    Load();
    Run("ZK_RudavUriz_12");
    // The text ends with the slash that begins an absolute path, so the folder itself is not
    // compared.
    EXPECT_TRUE(Box_Shown("[Zenkor打印] 本软件为绿色软件，关闭CAD后将以下安装文件夹删除即可：\n\n/"));
}

// A command of another group that queues a numbered command the way the system queues its own.
void Queue_Text_Brush() {
    // Queuing does not run the command on the spot: this one prints its line and ends before the
    // queued one shows its prompt.
    Queue_Internal_Command(CString("ZK_RudavUriz_15"));
    acutPrintf(L"\nqueued");
}

TEST_F(PluginLoadTest, AQueuedCommandRunsAfterTheCommandThatQueuedIt) {
    Load();
    m_host->commands().addCommand(L"SHELL_TEST", L"QueueIt", L"QueueIt", ACRX_CMD_MODAL, Queue_Text_Brush);
    EXPECT_EQ(Run("QueueIt"), "\nqueued\n选择源字符：");
    m_host->commands().removeGroup(L"SHELL_TEST");
}

// Every saved drawing that holds an entity of a class registered the plug-in's way names the class
// in its CLASSES section with the registration values, and ezdxf's audit accepts the drawing. The
// markers themselves file nothing and so leave nothing in the file.
TEST_F(PluginLoadTest, ASavedDrawingListsThePluginsClassAsRegistered) {
    Load();
    // The test class is registered by hand after the load and taken out again below once the
    // drawing is saved.
    Filed_Entity::rxInit();
    AcApDocument* document = m_host->documents().curDocument();
    // The document is locked before its model space is opened for write, and unlocked after that
    // record is closed.
    ASSERT_EQ(acDocManager->lockDocument(document), Acad::eOk);
    AcDbDatabase* db = document->database();
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForWrite);
    ASSERT_EQ(model.openStatus(), Acad::eOk);
    for (AcDbEntity* entity :
         {static_cast<AcDbEntity*>(new Temp_PlotRec), static_cast<AcDbEntity*>(new Filed_Entity)}) {
        ASSERT_EQ(model->appendAcDbEntity(entity), Acad::eOk);
        // Once appended, the entity belongs to the database, so it is closed rather than deleted.
        entity->close();
    }
    model.close();
    acDocManager->unlockDocument(document);
    const std::filesystem::path saved = m_dir / "marker.dxf";
    ASSERT_EQ(db->saveAs(CString::FromUtf8(saved.string()).GetString()), Acad::eOk);
    deleteAcRxClass(Filed_Entity::desc());

    const std::filesystem::path report = m_dir / "classes.txt";
    // The paths stand in single quotes for the shell, and 2>&1 follows the redirection so that
    // error text lands in the report too and can be shown when the status is not 0.
    const std::string command = "/usr/bin/python3 '" QUORLIN_SOURCE_DIR "/tests/shell/custom_classes.py' '" +
                                saved.string() + "' Filed_Entity Temp_PlotRec > '" + report.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << output;
    // Both class names are passed to the script, yet one line is expected: the marker filed
    // nothing, so its class is not in the file.
    EXPECT_EQ(output, "Filed_Entity|Filed_Entity|\"ZK_Soft_RudavUriz\"|3071|0|1\naudit errors 0\n");
}

} // namespace
