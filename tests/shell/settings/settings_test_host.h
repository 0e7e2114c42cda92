#pragma once
// A fresh host with a drawing open, the per-user data folder (with a blank in its name) and the
// plug-in folder in the test's temporary folder, host year 2026 and the host profile "My Profile".
// The title-block library is part of the program, as in the plug-in, so that a first run resets it.

#include "ranges/tk_library.h"
#include "shell/file_helper.h"
#include "shell/profile_file.h"
#include "shell/stored_files.h"
#include "tests/shell/shell_test_host.h"

#include <fstream>
#include <iterator>
#include <string>

class SettingsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Each test is a load of its own: what a load tells once (a profile file that cannot be
        // written, a damaged file) is told again, as after the plug-in's own load.
        Begin_Profile_Write_Reports();
        Begin_Damaged_File_Reports();
        g_Plugin_Folder = CString::FromUtf8((m_dir / "plugin").string());
        g_Host_Year = 2026;
        Set_Profile("My Profile");
        Use_Scratch_User_Data();
    }
    void TearDown() override {
        g_TK_Library.Clear();
        ShellTest::TearDown();
    }

    void Set_Profile(const char* name) { m_host->sysVars().SetInternal(CString("CPROFILE"), CString(name)); }

    // The lines joined with carriage return and line feed after each.
    static std::string Crlf_Lines(std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    std::filesystem::path Settings_File() const { return m_data / "BPlot_Cfg_ACAD.cfg"; }
    std::filesystem::path Profile_File() const { return m_data / "Zenkor.Ini"; }
};
