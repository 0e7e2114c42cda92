#include "test_host.h"

#include "host/ed/aced.h"

#include <string>

namespace {

using PluginTest = EditorTest;

TEST_F(PluginTest, SampleRegistersRunsQueuesAndUnloads) {
    m_host->documents().New();
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eOk);
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("sample loaded"), std::string::npos);
    EXPECT_TRUE(m_host->commands().HasGroup(CString("SAMPLE_GROUP")));

    EXPECT_EQ(Run("samplehello\n2,3"),
              "\n<start SampleHello>\nPoint or [Skip]: \nhello at 2.0,3.0\n<end SampleHello>");
    EXPECT_EQ(Run("SH\n\x03"), "\n<start SH>\nPoint or [Skip]: *取消*\n<cancel SH>");

    const std::string queued = Run("SampleQueue");
    const std::string expected =
        "\n<start SampleQueue>\nqueued by " + std::string(QUORLIN_PLUGIN_SAMPLE) +
        "\n<end SampleQueue>"
        "\n<start SampleHello>\nPoint or [Skip]: \nhello at 1.0,2.0\n<end SampleHello>"
        "\n<start SH>\nPoint or [Skip]: \nhello skipped\n<end SH>";
    EXPECT_EQ(queued, expected);

    ASSERT_EQ(m_host->modules().Unload(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eOk);
    EXPECT_FALSE(m_host->commands().HasGroup(CString("SAMPLE_GROUP")));
    EXPECT_EQ(Run("SampleHello"), "\n未知命令“SAMPLEHELLO”。按 F1 查看帮助。");
}

TEST_F(PluginTest, LoadFailuresAreReported) {
    EXPECT_EQ(m_host->modules().Load(CString::FromUtf8((m_dir / "none.so").string())), Acad::eFileNotFound);
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("none.so"), std::string::npos);
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eOk);
    EXPECT_EQ(m_host->modules().Load(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eAlreadyActive);
    EXPECT_EQ(m_host->modules().Unload(CString("other.so")), Acad::eKeyNotFound);
}

// The sample adds its reactor only when it holds none, so a module left loaded by the first host
// would show no events in the second.
TEST_F(PluginTest, HostExitUnloadsModules) {
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eOk);
    m_host.reset();
    m_host = std::make_unique<host::EditorHost>();
    ASSERT_EQ(m_host->modules().Load(CString(QUORLIN_PLUGIN_SAMPLE)), Acad::eOk);
    EXPECT_EQ(Run("SampleHello Skip"),
              "\n<start SampleHello>\nPoint or [Skip]: \nhello skipped\n<end SampleHello>");
}

} // namespace
