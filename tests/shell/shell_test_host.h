#pragma once
// A fresh in-process host per test with the user's folders in a temporary folder of its own (named
// after the test, made afresh, so that runs of other builds at the same time keep apart), message
// boxes answered from a queue and their texts collected, and the plot options new drawings start
// from as a fresh load has them.

#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/gui/message_box.h"
#include "shell/bplot_config.h"
#include "shell/file_helper.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = quorlin::test::New_Scratch_Folder(std::string("quorlin-shell-") + info->test_suite_name() +
                                                  "-" + info->name());
        ASSERT_FALSE(m_dir.empty());
        quorlin::test::Use_Scratch_Home(m_dir);
        host::gui::SetScriptAnswers(&m_answers);
        host::gui::SetLogSink([this](const CString& line) { m_boxes.push_back(line.ToUtf8()); });
        // The options a dialog stored in an earlier test's drawing became the defaults of new
        // drawings, as in a session; this test's drawings start from those of a fresh load.
        g_BPlot_Config.Plot_Defaults = BPlot_Config().Plot_Defaults;
        m_host = std::make_unique<host::EditorHost>();
    }
    void TearDown() override {
        m_host.reset();
        host::gui::SetScriptAnswers(nullptr);
        host::gui::SetLogSink(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // Runs the script's lines as typed input; answers what the command line showed meanwhile.
    std::string Run(const char* script) {
        m_host->commandLine().Clear();
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(script)));
        m_host->processor().Run();
        return m_host->commandLine().Text().ToUtf8();
    }

    // The per-user data folder in the test's folder ("user data": a blank in its name), and a new
    // drawing open.
    void Use_Scratch_User_Data() {
        m_data = m_dir / "user data";
        std::filesystem::create_directories(m_data);
        g_User_Data_Folder = CString::FromUtf8(m_data.string());
        m_host->documents().New();
    }

    static std::string Read_Bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write_Bytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    bool Box_Shown(const std::string& text) const {
        for (const std::string& line : m_boxes) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path m_dir;
    // The per-user data folder, once Use_Scratch_User_Data made it.
    std::filesystem::path m_data;
    host::gui::QueuedAnswers m_answers;
    std::vector<std::string> m_boxes;
    std::unique_ptr<host::EditorHost> m_host;
};
