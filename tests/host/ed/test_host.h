#pragma once
// A fresh in-process host per test, with its per-user folders in a temporary folder.

#include "host/ed/editor_host.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-ed");
        ASSERT_FALSE(m_dir.empty());
        setenv("APPDATA", (m_dir / "roaming").c_str(), 1);
        setenv("LOCALAPPDATA", (m_dir / "local").c_str(), 1);
        m_host = std::make_unique<host::EditorHost>();
    }
    void TearDown() override {
        m_host.reset();
        std::filesystem::remove_all(m_dir);
    }

    // Runs the script's lines as typed input; answers what the command line showed meanwhile.
    std::string Run(const char* script) {
        m_host->commandLine().Clear();
        m_host->processor().SetInput(std::make_unique<host::ScriptInput>(CString(script)));
        m_host->processor().Run();
        return m_host->commandLine().Text().ToUtf8();
    }

    std::filesystem::path m_dir;
    std::unique_ptr<host::EditorHost> m_host;
};
