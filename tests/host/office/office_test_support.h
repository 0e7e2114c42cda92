#pragma once
// A fresh temporary folder per test that is also the user's temporary folder (TMPDIR), console
// mode with the open log kept, and a run of an outside checker on a saved book.

#include "host/base/cstring.h"
#include "host/os/shell_execute.h"
#include "tests/support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class Office_Test : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = quorlin::test::New_Scratch_Folder("quorlin-office");
        ASSERT_FALSE(dir_.empty());
        const char* old = std::getenv("TMPDIR");
        old_tmpdir_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", dir_.c_str(), 1);
        host::os::SetConsoleMode(true);
        host::os::SetOpenLog([this](const CString& line) { open_log_.push_back(line.ToUtf8()); });
    }
    void TearDown() override {
        host::os::SetOpenLog({});
        if (old_tmpdir_)
            setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // The .xlsx files in the temporary folder and the folders in it.
    std::vector<std::string> Books() const {
        std::vector<std::string> books;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
            if (entry.path().extension() == ".xlsx")
                books.push_back(entry.path().string());
        return books;
    }

    // Runs "/usr/bin/python3 SCRIPT ARGS..." (the system Python, which has python3-openpyxl) and returns its
    // exit code; its output goes to the test's log.
    static int Run_Python(const std::string& script, const std::vector<std::string>& arguments) {
        std::string command = "/usr/bin/python3 '" + script + "'";
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        return std::system(command.c_str());
    }

    std::filesystem::path dir_;
    std::vector<std::string> open_log_;

private:
    std::optional<std::string> old_tmpdir_;
};
