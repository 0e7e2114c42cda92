// The built module loaded by the host's module loader: its host functions resolve in the program
// that loads it, and it registers and removes its commands and classes.

#include "host/base/code_page.h"
#include "host/db/rx.h"
#include "tests/shell/settings/golden_settings.h"
#include "tests/shell/shell_test_host.h"

#include <string>

namespace {

using ModuleLoadTest = ShellTest;

TEST_F(ModuleLoadTest, TheModuleLoadsRunsAndUnloads) {
    m_host->documents().New();
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_MODULE)), Acad::eOk);
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find(
                  "\n******* Z-批打印软件已成功加载，若Z-批打印菜单未显示，可输入zenkor命令调出菜单 *******"),
              std::string::npos);
    EXPECT_EQ(m_host->commands().GroupCommandNames(CString("ZK_Soft_RudavUriz")).size(), 32u);
    EXPECT_NE(host::FindRxClass(L"ZK_Sign_Class"), nullptr);
    EXPECT_EQ(Run("zk_rudavuriz_15"), "\n选择源字符：");
    EXPECT_TRUE(m_host->modules().Find(CString(QUORLIN_MODULE))->mdiAware);

    ASSERT_EQ(m_host->modules().Unload(CString(QUORLIN_MODULE)), Acad::eOk);
    EXPECT_FALSE(m_host->commands().HasGroup(CString("ZK_Soft_RudavUriz")));
    EXPECT_EQ(host::FindRxClass(L"ZK_Sign_Class"), nullptr);
}

// The files a first run writes through the loaded module, byte for byte: the module's own
// globals, built when the host maps it, give the defaults.
TEST_F(ModuleLoadTest, AFirstLoadWritesTheGoldenSettingsAndProfileFiles) {
    m_host->documents().New();
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_MODULE)), Acad::eOk);
    const std::filesystem::path data = m_dir / "roaming" / "Zenkor";
    const std::string plugin = std::filesystem::path(QUORLIN_MODULE).parent_path().string();
    EXPECT_EQ(Read_Bytes(data / "BPlot_Cfg_ACAD.cfg"),
              quorlin::test::Fresh_Settings_Bytes(data.string(), plugin));
    const std::string key = Utf16ToAnsi(CString("2026_<<未命名配置>>").Utf16());
    EXPECT_EQ(Read_Bytes(data / "Zenkor.Ini"), quorlin::test::Fresh_Profile_Bytes(key));
    ASSERT_EQ(m_host->modules().Unload(CString(QUORLIN_MODULE)), Acad::eOk);
}

} // namespace
