// Folder resolution at load with the user's folders and the host profile in temporary folders.

#include "host/ed/profile.h"
#include "shell/file_helper.h"
#include "tests/shell/shell_test_host.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds on ShellTest, whose scratch folder, host and recorded message boxes the tests use.
class HostEnvironmentTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Values that the first test must see replaced: reading the environment turns them into
        // 2026 and 25.1. The year also shows when a version is not in the table, as it then stays
        // 2027.
        g_Host_Year = 2027;
        g_Host_Version = 18.0;
    }
    std::string Utf8(const CString& text) const { return text.ToUtf8(); }
};

TEST_F(HostEnvironmentTest, FoldersComeFromTheEnvironmentAndTheProfile) {
    g_File_Helper.Read_Host_Environment();
    EXPECT_EQ(Utf8(g_User_Data_Folder), (m_dir / "roaming/Zenkor").string());
    EXPECT_TRUE(fs::is_directory(m_dir / "roaming/Zenkor"));
    EXPECT_EQ(Utf8(g_Documents_Folder), (m_dir / "documents").string());
    EXPECT_FALSE(g_Host_Exe_Folder.IsEmpty());
    EXPECT_FALSE(g_Plugin_Folder.IsEmpty());
    EXPECT_EQ(Utf8(g_Host_Version_Text), "25.1");
    EXPECT_DOUBLE_EQ(g_Host_Version, 25.1);
    EXPECT_EQ(g_Host_Year, 2026);

    // The profile's default folders exist, so every list holds them and nothing is reported; the
    // driver folders end with the driver files shipped beside the program.
    const std::string local = Utf8(m_host->profile().LocalRoot());
    const std::string roamable = Utf8(m_host->profile().RoamableRoot());
    // The link resolves to the running test program, so the driver folder expected is the one
    // beside it, wherever the build put it.
    const std::string shipped = (fs::read_symlink("/proc/self/exe").parent_path() / "data/drv").string();
    // The global prefix is kept without the trailing separator that the profile's root carries.
    EXPECT_EQ(Utf8(g_Local_Root_Prefix) + "/", local);
    EXPECT_EQ(Utf8(g_Driver_Folders), local + "drv;" + shipped);
    EXPECT_EQ(Utf8(g_Printer_Config_Dirs), roamable + "plotters");
    EXPECT_EQ(Utf8(g_Printer_Style_Dirs), roamable + "plotters/plot styles");
    EXPECT_EQ(Utf8(g_Printer_Desc_Dirs), local + "plotters/pmp files");
    EXPECT_TRUE(m_boxes.empty());
    // Reading the environment chooses no temporary folder; that waits until one is asked for. The
    // name counter starts from 0.
    EXPECT_EQ(g_Temp_Folder_Choice, -1);
    EXPECT_EQ(g_Unique_Name_Counter, 0);
}

// The separator at the end of APPDATA must not be doubled when the folder name is joined on.
TEST_F(HostEnvironmentTest, AppDataWithATrailingSeparatorGivesOneSeparator) {
    setenv("APPDATA", (m_dir.string() + "/roaming/").c_str(), 1);
    g_File_Helper.Read_Host_Environment();
    EXPECT_EQ(Utf8(g_User_Data_Folder), (m_dir / "roaming/Zenkor").string());
}

// Without APPDATA, the folder goes under .config in the home folder and is created there, just
// like the usual one.
TEST_F(HostEnvironmentTest, MissingAppDataFallsBackToThePerUserSettingsFolder) {
    unsetenv("APPDATA");
    g_File_Helper.Read_Host_Environment();
    EXPECT_EQ(Utf8(g_User_Data_Folder), (m_dir / "home/.config/Zenkor").string());
    EXPECT_TRUE(fs::is_directory(m_dir / "home/.config/Zenkor"));
}

// Only the leading number of ACADVER counts: "24.3s (LMS Tech)" gives the text "24.3". The text is
// kept as written, so "17.0" does not shrink to "17".
TEST_F(HostEnvironmentTest, VersionAndYearFollowAcadver) {
    const struct {
        const char* acadver;
        const char* text;
        double version;
        int year;
    } cases[] = {{"24.3s (LMS Tech)", "24.3", 24.3, 2024},
                 {"19.2", "19.2", 19.2, 2027},
                 {"17.0s", "17.0", 17.0, 2007}};
    for (const auto& c : cases) {
        // Set again for each case, or the year of the case before would remain. Version 19.2 has
        // no entry in the table, so it must leave this 2027 untouched.
        g_Host_Year = 2027;
        m_host->sysVars().SetInternal(CString("ACADVER"), CString(c.acadver));
        g_File_Helper.Read_Host_Environment();
        EXPECT_EQ(Utf8(g_Host_Version_Text), c.text) << c.acadver;
        EXPECT_DOUBLE_EQ(g_Host_Version, c.version) << c.acadver;
        EXPECT_EQ(g_Host_Year, c.year) << c.acadver;
    }
}

TEST_F(HostEnvironmentTest, ProfileNamingNoExistingFolderIsReported) {
    const std::string missing = (m_dir / "nowhere").string();
    // A host program that ships no driver files: only the profile's folders are left.
    fs::create_directories(m_dir / "no data");
    setenv("QUORLIN_HOST_DATA_DIR", (m_dir / "no data").c_str(), 1);
    // Unsets the variable when the test's scope ends, however it is left, so later tests find the
    // shipped driver files again.
    struct Restore {
        ~Restore() { unsetenv("QUORLIN_HOST_DATA_DIR"); }
    } restore;
    acedSetEnv(L"ACADDRV", CString::FromUtf8(missing + "/drv"));
    acedSetEnv(L"PrinterConfigDir", CString::FromUtf8(missing + "/plotters"));
    // The empty item before the separator does not count as a folder, so this list is as useless
    // as the other two and must be reported.
    acedSetEnv(L"PrinterStyleSheetDir", CString::FromUtf8(";" + missing + "/styles"));
    // A description folder that does not exist yet is created.
    acedSetEnv(L"PrinterDescDir", CString::FromUtf8((m_dir / "new pmp").string()));
    g_File_Helper.Read_Host_Environment();
    EXPECT_TRUE(Box_Shown("[CAD设置错误提醒] CAD驱动文件路径无效 !"));
    EXPECT_TRUE(Box_Shown("[CAD设置错误提醒] CAD打印机文件路径无效 !"));
    EXPECT_TRUE(Box_Shown("[CAD设置错误提醒] CAD打印样式文件路径无效 !"));
    EXPECT_FALSE(Box_Shown("CAD打印机配置文件路径无效"));
    EXPECT_TRUE(g_Driver_Folders.IsEmpty());
    EXPECT_TRUE(g_Printer_Config_Dirs.IsEmpty());
    EXPECT_EQ(Utf8(g_Printer_Desc_Dirs), (m_dir / "new pmp").string());
    EXPECT_TRUE(fs::is_directory(m_dir / "new pmp"));

    // A description folder that cannot be created is reported too.
    m_boxes.clear();
    // A plain file stands where the parent folder should be, so "file/pmp" cannot be created. Only
    // the folder check is run again, with the earlier messages cleared so that they cannot satisfy
    // it.
    std::ofstream(m_dir / "file") << "x";
    acedSetEnv(L"PrinterDescDir", CString::FromUtf8((m_dir / "file/pmp").string()));
    g_File_Helper.Check_Printer_Folders();
    EXPECT_TRUE(Box_Shown("[CAD设置错误提醒] CAD打印机配置文件路径无效 !"));
    EXPECT_TRUE(g_Printer_Desc_Dirs.IsEmpty());
}

// The token is replaced in the first item while the second is still judged as a folder of its own:
// "gone" does not exist and is dropped. The space in "Plotters Extra" does not split the item.
TEST_F(HostEnvironmentTest, RootTokensInTheProfileKeepTheRestOfTheList) {
    const std::string roamable = Utf8(m_host->profile().RoamableRoot());
    fs::create_directories(roamable + "Plotters Extra");
    acedSetEnv(L"PrinterConfigDir",
               CString::FromUtf8("%roamableROOTfolder%/Plotters Extra;" + (m_dir / "gone").string()));
    g_File_Helper.Read_Host_Environment();
    EXPECT_EQ(Utf8(g_Printer_Config_Dirs), roamable + "Plotters Extra");
}

TEST_F(HostEnvironmentTest, MissingFileWarningNamesTheFile) {
    // A folder passes as existing too. The last argument only decides whether a missing path is
    // told to the user; the answer is the same either way.
    EXPECT_TRUE(g_File_Helper.Check_File_Exists(CString::FromUtf8(m_dir.string()), true));
    EXPECT_FALSE(g_File_Helper.Check_File_Exists(CString("/no/such/Kolder.exe"), false));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(g_File_Helper.Check_File_Exists(CString("/no/such/Kolder.exe"), true));
    EXPECT_TRUE(Box_Shown("[文件缺失报错] 文件 < /no/such/Kolder.exe > 缺失!"));
}

} // namespace
