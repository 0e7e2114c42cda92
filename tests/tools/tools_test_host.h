#pragma once
// A host per test for the drawing tools, with the font folders of the test: fontconfig names the
// test's "fonts" folder, the host's own fonts folder is "data/fonts", and the support path is set
// in the host's profile.

#include "host/ed/profile.h"
#include "tests/shell/toolkit/toolkit_test_host.h"
#include "tests/tools/font_fixture_files.h"

#include <cstdlib>
#include <string>

class ToolsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        font_fixtures::Write_Fontconfig(m_dir / "fonts.conf", {m_dir / "fonts"}, m_dir / "cache");
        setenv("FONTCONFIG_FILE", (m_dir / "fonts.conf").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        std::filesystem::create_directories(m_dir / "fonts");
        std::filesystem::create_directories(m_dir / "data/fonts");
        Set_Support_Path("");
    }
    void TearDown() override {
        unsetenv("FONTCONFIG_FILE");
        unsetenv("XDG_DATA_HOME");
        ToolkitTest::TearDown();
    }

    // The support path of the host's profile: folders below the test's folder, ";" between them.
    void Set_Support_Path(const std::string& relative_list) {
        std::string list;
        std::size_t start = 0;
        while (start <= relative_list.size()) {
            const std::size_t end = std::min(relative_list.find(';', start), relative_list.size());
            const std::string item = relative_list.substr(start, end - start);
            list += (item.empty() ? std::string() : (m_dir / item).string()) +
                    (end < relative_list.size() ? ";" : "");
            start = end + 1;
        }
        ASSERT_EQ(acedSetEnv(L"ACAD", CString::FromUtf8(list).GetString()), RTNORM);
    }
    void Put(const std::string& relative, const std::string& bytes) {
        font_fixtures::Write_File(m_dir / relative, bytes);
    }
    std::string Path(const std::string& relative) const { return (m_dir / relative).string(); }
};
