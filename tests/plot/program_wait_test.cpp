// The programs the plug-in starts and waits for (the fallback merge program Kolder.exe and the
// plot-style editor styexe.exe), replaced here by scripts: one that hangs is reported after the
// wait limit (shortened for the test) and, at the user's word, stopped with its partial output
// removed; the host pumps its messages while it waits; a missing program is not started.

#include "host/gui/application.h"
#include "host/gui/main_window.h"
#include "plot/pdf_merge.h"
#include "plot/plot_style_tables.h"
#include "shell/program_wait.h"
#include "tests/plot/plot_batch_test_host.h"

#include <signal.h>
#include <sys/stat.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProgramWaitTest : public PlotBatchTest {
protected:
    void SetUp() override {
        PlotBatchTest::SetUp();
        // The host's window system, whose messages are pumped while a program runs.
        host::gui::EnsureApplication();
        m_saved_limit = g_Program_Wait_Limit;
        g_Program_Wait_Limit = 300;
        fs::create_directories(m_dir / "plugin");
        g_Plugin_Folder = CString::FromUtf8((m_dir / "plugin").string());
        std::ofstream(m_dir / "plugin" / "itextsharp.dll") << "merge library";
        m_job.Output = CString::FromUtf8(Out("合并.pdf").string());
    }
    void TearDown() override {
        host::gui::SetPendingInput({});
        g_Program_Wait_Limit = m_saved_limit;
        PlotBatchTest::TearDown();
    }

    // An executable shell script that stands in for a program.
    void Program(const fs::path& path, const std::string& body) const {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    // The process id a stand-in wrote into the file "pid".
    pid_t Started() const {
        std::ifstream in(m_dir / "pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    DWORD m_saved_limit = 0;
    // The merge the fallback program is asked for; it writes the merged file.
    Merge_Job m_job;
};

TEST_F(ProgramWaitTest, AMergeProgramThatHangsIsStoppedAndItsPartialFileRemoved) {
    Program(m_dir / "plugin" / "Kolder.exe", "echo $$ > '" + (m_dir / "pid").string() +
                                                 "'\nprintf '%%PDF-1.' > '" + Out("合并.pdf").string() +
                                                 "'\nexec sleep 600\n");
    m_answers.PushMessageBox(IDNO);
    m_host->commandLine().Clear();
    EXPECT_FALSE(Run_Merge_Program(m_job));
    EXPECT_TRUE(Box_Shown("程序 Kolder.exe 已运行"));
    EXPECT_NE(m_host->commandLine().Text().ToUtf8().find("程序 Kolder.exe 未能结束，已被停止。"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(Out("合并.pdf")));
    const pid_t pid = Started();
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the stand-in still runs";
}

TEST_F(ProgramWaitTest, WhileTheProgramRunsTheHostPumpsItsMessages) {
    // The stand-in waits for a file that only a pumped message makes, then writes the target.
    const fs::path go = m_dir / "go";
    Program(m_dir / "plugin" / "Kolder.exe", "while [ ! -e '" + go.string() +
                                                 "' ]; do sleep 0.02; done\nprintf merged > '" +
                                                 Out("合并.pdf").string() + "'\n");
    g_Program_Wait_Limit = 60000;
    bool pumped = false;
    host::gui::SetPendingInput([&]() -> std::function<void()> {
        if (pumped)
            return {};
        return [&] {
            pumped = true;
            std::ofstream(go) << "go";
        };
    });
    EXPECT_TRUE(Run_Merge_Program(m_job));
    EXPECT_TRUE(pumped);
    EXPECT_FALSE(Box_Shown("已运行"));
}

TEST_F(ProgramWaitTest, AMissingMergeProgramIsReportedAndNotStarted) {
    m_answers.PushMessageBox(IDOK);
    EXPECT_FALSE(Run_Merge_Program(m_job));
    EXPECT_TRUE(Box_Shown("Kolder.exe > 缺失"));
    EXPECT_EQ(m_boxes.size(), 1u) << ::testing::PrintToString(m_boxes);
}

TEST_F(ProgramWaitTest, AStyleEditorThatHangsIsStoppedAndTheTableKept) {
    const fs::path table = m_dir / "styles" / "彩色.ctb";
    ASSERT_TRUE(Write_Ctb(CString::FromUtf8(table.string()), 2, 6));
    const std::string before = Ctb_Text(2, 6);
    fs::create_directories(m_dir / "app");
    g_Host_Exe_Folder = CString::FromUtf8((m_dir / "app").string());
    Program(m_dir / "app" / "styexe.exe", "echo $$ > '" + (m_dir / "pid").string() + "'\nexec sleep 600\n");
    g_Options_Popup = [](const CString&, const CStringArray&, int, int, const CString&, int) { return 0; };
    m_answers.PushMessageBox(IDNO);
    CStringArray combo;
    combo.Add(CString(L" --默认设置--"));
    combo.Add(CString(L" 彩色.ctb"));
    int index = 1;
    Edit_Style_Lineweight(CString(L" 彩色.ctb"), combo, index);
    EXPECT_TRUE(Box_Shown("程序 styexe.exe 已运行"));
    const pid_t pid = Started();
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0) << "the stand-in still runs";
    std::ifstream in(table, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

} // namespace
