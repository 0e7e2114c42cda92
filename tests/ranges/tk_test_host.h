#pragma once
// A fresh host per test with the per-user data folder in the test's temporary folder, and helpers
// to compare files byte for byte.

#include "shell/file_helper.h"
#include "tests/shell/shell_test_host.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TkLibraryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Use_Scratch_User_Data();
    }
    static std::filesystem::path Fixture(const char* name) {
        return std::filesystem::path(QUORLIN_FIXTURES) / "tk" / name;
    }
    // Copies a fixture library file to the default library file.
    std::filesystem::path Install(const char* name) const {
        const std::filesystem::path target = Default_File();
        std::filesystem::copy_file(Fixture(name), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    std::filesystem::path Default_File() const { return m_data / "BPlot_TK.tk"; }
};
