/*
 * Special folders are looked up from environment variables that each test sets or, with
 * std::nullopt, unsets, so the order in which the variables win can be read from the answers. The
 * same lookup is then tried through the Windows calls that fill a caller's buffer, with their
 * rules for creating folders, unknown ids and lengths. The last tests cover the running program's
 * path, the environment calls and the temporary folder.
 */
#include "host/os/environment.h"
#include "host/os/known_folders.h"
#include "os_test_support.h"

namespace {

using SpecialFoldersTest = OsTest;

// Only its address matters: it lies inside the test program, which lets GetModuleHandleEx find the
// module from it.
const int AddressInThisProgram = 0;

std::string Folder(int csidl) {
    return host::os::SpecialFolder(csidl).ToUtf8();
}

TEST_F(SpecialFoldersTest, VariablesWinOverTheXdgFolders) {
    // The slash at the end is dropped from the answer.
    SetVariable("APPDATA", Native("roaming") + "/");
    SetVariable("USERPROFILE", Native("profile"));
    SetVariable("XDG_DOCUMENTS_DIR", Native("xdg-docs"));
    SetVariable("XDG_CONFIG_HOME", Native("xdg-config"));
    EXPECT_EQ(Folder(CSIDL_APPDATA), Native("roaming"));
    // USERPROFILE wins over XDG_DOCUMENTS_DIR, and Documents is appended although this test never
    // creates that folder.
    EXPECT_EQ(Folder(CSIDL_PERSONAL), Native("profile/Documents"));
    EXPECT_EQ(Folder(CSIDL_PROFILE), Native("profile"));
    // Local data follows a moved APPDATA unless LOCALAPPDATA says otherwise.
    SetVariable("LOCALAPPDATA", std::nullopt);
    SetVariable("XDG_DATA_HOME", Native("xdg-data"));
    // With LOCALAPPDATA unset, APPDATA still comes before XDG_DATA_HOME; the latter answers only
    // once both are gone, as the last step shows.
    EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), Native("roaming"));
    SetVariable("LOCALAPPDATA", Native("local"));
    EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), Native("local"));
    SetVariable("LOCALAPPDATA", std::nullopt);
    SetVariable("APPDATA", std::nullopt);
    EXPECT_EQ(Folder(CSIDL_LOCAL_APPDATA), Native("xdg-data"));
}

TEST_F(SpecialFoldersTest, WithoutWindowsVariablesTheXdgFoldersAndHomeAnswer) {
    SetVariable("APPDATA", std::nullopt);
    SetVariable("USERPROFILE", std::nullopt);
    SetVariable("XDG_DOCUMENTS_DIR", std::nullopt);
    SetVariable("XDG_CONFIG_HOME", Native("xdg-config"));
    SetVariable("HOME", Native("home"));
    EXPECT_EQ(Folder(CSIDL_APPDATA), Native("xdg-config"));
    // No Documents folder under home: home itself.
    EXPECT_EQ(Folder(CSIDL_PERSONAL), Native("home"));

    // The same call now gives another answer, so the folder's existence is checked at each lookup
    // and not remembered.
    std::filesystem::create_directories(m_dir / "home/Documents");
    EXPECT_EQ(Folder(CSIDL_PERSONAL), Native("home/Documents"));

    SetVariable("XDG_CONFIG_HOME", std::nullopt);
    // Unlike Documents, .config is given without having to exist.
    EXPECT_EQ(Folder(CSIDL_APPDATA), Native("home/.config"));
    // The variable wins even though home/Documents exists by now.
    SetVariable("XDG_DOCUMENTS_DIR", Native("xdg-docs"));
    EXPECT_EQ(Folder(CSIDL_PERSONAL), Native("xdg-docs"));
}

TEST_F(SpecialFoldersTest, BufferCallsCreateOnRequestAndRefuseUnknownIds) {
    SetVariable("APPDATA", Native("roaming/deep"));
    WCHAR buffer[MAX_PATH];
    // With FALSE as the last argument the path is reported but nothing is created on disk.
    ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, buffer, CSIDL_APPDATA, FALSE));
    EXPECT_EQ(CString(buffer).ToUtf8(), Native("roaming/deep"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "roaming/deep"));

    // The flag is combined with the id and makes the missing parent "roaming" as well as "deep".
    EXPECT_EQ(
        SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer),
        S_OK);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "roaming/deep"));

    // Both calls refuse the id, one with an error code and the other with FALSE.
    EXPECT_EQ(SHGetFolderPath(nullptr, 0x7777, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, buffer, 0x7777, FALSE));

    // A folder that does not fit in MAX_PATH units is refused, not cut.
    SetVariable("APPDATA", "/" + std::string(MAX_PATH, 'a'));
    // The slash and MAX_PATH letters come to MAX_PATH + 1 units, even before the closing null.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, buffer, CSIDL_APPDATA, FALSE));
}

TEST_F(SpecialFoldersTest, ProgramFolderHoldsTheRunningProgram) {
    const CString program = host::os::ProgramPath();
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_TRUE(std::filesystem::is_regular_file(program.ToUtf8()));
    EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES), std::filesystem::path(program.ToUtf8()).parent_path().string());

    WCHAR buffer[MAX_PATH];
    // The count returned leaves out the closing null.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, MAX_PATH), static_cast<DWORD>(program.GetLength()));
    EXPECT_EQ(CString(buffer), program);
    // The module that holds this test's code is the test program.
    HMODULE module = nullptr;
    ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                  reinterpret_cast<LPCTSTR>(&AddressInThisProgram), &module));
    // Both sides are made canonical because the two paths may be spelled differently, for example
    // through a link, and still name one file.
    EXPECT_EQ(std::filesystem::canonical(host::os::ModulePathOf(module).ToUtf8()),
              std::filesystem::canonical(program.ToUtf8()));
    // A buffer too small gets the path cut to fit.
    WCHAR small[4];
    // Three units of the path and the closing null fill the four.
    EXPECT_EQ(GetModuleFileName(nullptr, small, 4), 3u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(SpecialFoldersTest, EnvironmentAndTemporaryFolderFollowTheSizeRule) {
    SetVariable("QUORLIN_OS_TEST", "值");
    WCHAR buffer[8];
    // The value is one unit long, and on success the null is not counted.
    EXPECT_EQ(GetEnvironmentVariable(L"QUORLIN_OS_TEST", buffer, 8), 1u);
    EXPECT_EQ(CString(buffer).ToUtf8(), "值");
    // One unit has no room for the value and its null, so the result is the size needed, 1 + 1 =
    // 2. A result not below the buffer's size therefore means too small.
    EXPECT_EQ(GetEnvironmentVariable(L"QUORLIN_OS_TEST", buffer, 1), 2u);
    SetVariable("QUORLIN_OS_TEST", std::nullopt);
    EXPECT_EQ(GetEnvironmentVariable(L"QUORLIN_OS_TEST", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(GetEnvironmentVariable(nullptr, buffer, 8), 0u);
    // "=" separates a name from its value, so a name containing it is refused.
    EXPECT_FALSE(SetEnvironmentVariable(L"A=B", L"x"));

    SetVariable("TMPDIR", Native("tmp") + "/");
    WCHAR temp[MAX_PATH];
    ASSERT_GT(GetTempPath(MAX_PATH, temp), 0u);
    // GetTempPath ends its path with a slash, while TempFolder gives the same folder without one.
    EXPECT_EQ(CString(temp).ToUtf8(), Native("tmp") + "/");
    EXPECT_EQ(host::os::TempFolder().ToUtf8(), Native("tmp"));
}

} // namespace
