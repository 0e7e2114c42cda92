#pragma once
// A fresh in-process host per test with the user's folders in a scratch folder of its own,
// message boxes answered from a queue and their texts collected.

#include "host/ed/editor_host.h"
#include "host/gui/message_box.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorlin::test::MakeScratchFolder("quorlin-shell-");
        ASSERT_FALSE(m_dir.empty());
        std::filesystem::create_directories(m_dir / "home");
        setenv("HOME", (m_dir / "home").c_str(), 1);
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_dir / "documents").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("USERPROFILE");
        host::gui::SetScriptAnswers(&m_answers);
        host::gui::SetLogSink([this](const CString& line) { m_boxes.push_back(line.ToUtf8()); });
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

    bool Box_Shown(const std::string& text) const {
        for (const std::string& line : m_boxes) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path m_dir;
    host::gui::QueuedAnswers m_answers;
    std::vector<std::string> m_boxes;
    std::unique_ptr<host::EditorHost> m_host;
};
