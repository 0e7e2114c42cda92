/*
 * Gives each test a scratch folder at m_dir and, in TearDown, puts the environment back and
 * deletes the folder. The helpers take names relative to m_dir, and Native and Path give the same
 * location as std::string and as CString. A derived fixture that overrides SetUp or TearDown has
 * to call the versions here, since m_dir stays empty until SetUp ran.
 */
#pragma once
// A fresh temporary folder per test, and environment variables set for one test and put back.

#include "host/base/cstring.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

class OsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = quorlin::test::New_Scratch_Folder("quorlin-os");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        // A test may have taken rights from the folder, and remove_all needs them to list and
        // empty it. The error_code forms keep a failed cleanup from throwing.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    // Sets (or, with nullopt, removes) a variable until the end of the test.
    void SetVariable(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name is recorded, so setting PATH five times still restores
        // the value from before the test.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::string Native(const std::string& relative) const { return (m_dir / relative).string(); }
    CString Path(const std::string& relative) const { return CString::FromUtf8(Native(relative)); }

    void Write(const std::string& relative, const std::string& content = "x") const {
        std::filesystem::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(m_dir / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
