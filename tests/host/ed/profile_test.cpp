#include "test_host.h"

#include "host/ed/profile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ProfileTest = EditorTest;

std::wstring Env(const wchar_t* name, int* status = nullptr) {
    wchar_t buffer[2600];
    const int rc = acedGetEnv(name, buffer, 2600);
    if (status != nullptr)
        *status = rc;
    return buffer;
}

// The folders of a ";" list, expanded.
std::vector<std::string> Folders(const host::Profile& profile, const std::wstring& list) {
    std::vector<std::string> folders;
    std::stringstream items(profile.Expand(CString(list.c_str())).ToUtf8());
    for (std::string folder; std::getline(items, folder, ';');)
        folders.push_back(folder);
    return folders;
}

TEST_F(ProfileTest, NewUserGetsDefaultsWhoseFoldersExist) {
    for (const wchar_t* name :
         {L"ACADDRV", L"PrinterConfigDir", L"PrinterDescDir", L"PrinterStyleSheetDir"}) {
        int status = 0;
        const std::wstring list = Env(name, &status);
        ASSERT_EQ(status, RTNORM);
        for (const std::string& folder : Folders(m_host->profile(), list))
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
    EXPECT_EQ(Env(L"AutomaticPlotLog"), L"1");
    EXPECT_EQ(Env(L"plot preview background"), L"16777215");
    EXPECT_TRUE(std::filesystem::exists(m_host->profile().File()));
}

// The driver files shipped beside the running program (this test program's data folder).
std::string ShippedDrivers() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data/drv")
        .lexically_normal()
        .string();
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The user's own driver folder first, then the driver files shipped in the data folder beside the
// program: a plot finds its driver on a fresh home. Only the user's folder is stored, so a home
// does not keep the absolute path of the build that first ran in it.
TEST_F(ProfileTest, NewUserDriverFoldersNameTheShippedDriversWithoutStoringThem) {
    const std::vector<std::string> folders = Folders(m_host->profile(), Env(L"ACADDRV"));
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], m_host->profile().LocalRoot().ToUtf8() + "drv");
    EXPECT_EQ(folders[1], ShippedDrivers());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folders[1]) / "pdfplot25.hdi"))
        << folders[1];
    const std::string text = FileText(m_host->profile().File());
    EXPECT_NE(text.find("\nACADDRV=%LocalRootFolder%drv\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(ShippedDrivers()), std::string::npos) << text;
}

// Whatever version wrote the profile, and wherever the build that wrote it went, the running
// program's drivers are in the list; the file stays as it was.
TEST_F(ProfileTest, ProfilesOfEveryVersionFindTheRunningProgramsDrivers) {
    const std::string shipped = ShippedDrivers();
    const struct {
        std::string stored;
        std::string read;
    } cases[] = {
        {"ACADDRV=/somewhere/drv\n", "/somewhere/drv;" + shipped},
        {"ACADDRV=%LocalRootFolder%drv\n", "%LocalRootFolder%drv;" + shipped},
        {"ACADDRV=%LocalRootFolder%drv;/gone/quorlin/build/host/app/data/drv\n",
         "%LocalRootFolder%drv;/gone/quorlin/build/host/app/data/drv;" + shipped},
        {"ACADDRV=%LocalRootFolder%drv;" + shipped + "\n", "%LocalRootFolder%drv;" + shipped},
        {"ACADDRV=" + shipped + "/;/other\n", shipped + "/;/other"},
        {"ACADDRV=/a;\n", "/a;" + shipped},
        {"AutomaticPlotLog=1\n", shipped},
    };
    const std::filesystem::path file = m_host->profile().File();
    for (const auto& c : cases) {
        m_host.reset();
        std::ofstream(file, std::ios::binary) << c.stored;
        m_host = std::make_unique<host::EditorHost>();
        EXPECT_EQ(Env(L"ACADDRV"), CString::FromUtf8(c.read).GetString()) << c.stored;
        EXPECT_EQ(FileText(file), c.stored);
    }
}

// A program without a data folder adds nothing.
TEST_F(ProfileTest, WithoutShippedDriversTheStoredListStands) {
    const std::filesystem::path file = m_host->profile().File();
    m_host.reset();
    std::ofstream(file, std::ios::binary) << "ACADDRV=/somewhere/drv\n";
    std::filesystem::create_directories(m_dir / "no data");
    setenv("QUORLIN_HOST_DATA_DIR", (m_dir / "no data").c_str(), 1);
    struct Restore {
        ~Restore() { unsetenv("QUORLIN_HOST_DATA_DIR"); }
    } restore;
    m_host = std::make_unique<host::EditorHost>();
    EXPECT_EQ(Env(L"ACADDRV"), L"/somewhere/drv");
}

// A list set with the shipped folder in it (read, then set again) stores it without that folder.
TEST_F(ProfileTest, SettingTheDriverFoldersLeavesTheShippedFolderOut) {
    const std::string shipped = ShippedDrivers();
    ASSERT_EQ(acedSetEnv(L"ACADDRV", CString::FromUtf8("/mine/drv;" + shipped + ";/more")), RTNORM);
    EXPECT_NE(FileText(m_host->profile().File()).find("\nACADDRV=/mine/drv;/more\n"), std::string::npos);
    EXPECT_EQ(Env(L"ACADDRV"), CString::FromUtf8("/mine/drv;/more;" + shipped).GetString());
}

TEST_F(ProfileTest, SetValuesPersistAcrossHosts) {
    ASSERT_EQ(acedSetEnv(L"AutomaticPlotLog", L"0"), RTNORM);
    ASSERT_EQ(acedSetEnv(L"New Value", L"甲 乙=1"), RTNORM);
    m_host.reset();
    m_host = std::make_unique<host::EditorHost>();
    EXPECT_EQ(Env(L"AUTOMATICPLOTLOG"), L"0");
    EXPECT_EQ(Env(L"new value"), L"甲 乙=1");
}

TEST_F(ProfileTest, RefusesWhatCannotBeStoredAndAnswersMissingValues) {
    int status = 0;
    EXPECT_EQ(Env(L"NoSuchValue", &status), L"");
    EXPECT_EQ(status, RTERROR);
    EXPECT_EQ(acedSetEnv(L"A=B", L"1"), RTERROR);
    EXPECT_EQ(acedSetEnv(L"", L"1"), RTERROR);
    EXPECT_EQ(acedSetEnv(L"Line", L"1\n2"), RTERROR);
    EXPECT_EQ(Env(L"Line", &status), L"");
}

TEST_F(ProfileTest, LongValueIsCutToTheBuffer) {
    const std::wstring longValue(3000, L'x');
    ASSERT_EQ(acedSetEnv(L"Long", longValue.c_str()), RTNORM);
    EXPECT_EQ(Env(L"Long").size(), 2599u);
}

TEST_F(ProfileTest, ExpandsRootTokensInAnyCase) {
    const host::Profile& profile = m_host->profile();
    const CString expanded = profile.Expand(CString("%localrootfolder%\\drv;%ROAMABLEROOTFOLDER%plotters"));
    EXPECT_EQ(expanded, profile.LocalRoot() + "drv;" + profile.RoamableRoot() + "plotters");
}

TEST_F(ProfileTest, DamagedLinesAreSkipped) {
    const std::filesystem::path file = m_host->profile().File();
    m_host.reset();
    std::ofstream(file, std::ios::binary) << "garbage line\n=novalue\nGood=yes\r\n";
    m_host = std::make_unique<host::EditorHost>();
    EXPECT_EQ(Env(L"Good"), L"yes");
}

} // namespace
