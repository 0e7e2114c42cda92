/*
 * Finds special folders from environment variables and the running program's path, and offers them
 * through the shell's two folder calls. SpecialFolder does the lookup and reads the environment
 * anew on each call. SHGetFolderPath splits the create flag from the id, refuses ids outside
 * IsKnownFolder and passes the rest to SHGetSpecialFolderPath. That call goes through Resolve,
 * which can create the folder, and then copies the result to the caller's buffer or sets the last
 * error. Between these steps an empty string means that there is no folder.
 */
#include "host/os/known_folders.h"

#include "host/os/environment.h"
#include "host/os/path.h"
#include "host/os/text_buffer.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using host::os::EnvironmentValue;
using host::os::PathJoin;

bool IsFolder(const CString& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return !path.IsEmpty() && fs::is_directory(path.ToUtf8(), ec);
}

// $variable, else $HOME joined with the fallback; empty when neither is set.
CString VariableOrHome(const char* variable, const char* underHome) {
    if (auto value = EnvironmentValue(CString(variable)))
        return *value;
    if (auto home = EnvironmentValue(CString("HOME")))
        return PathJoin(*home, CString(underHome));
    return CString();
}

CString Documents() {
    if (auto profile = EnvironmentValue(CString("USERPROFILE")))
        return PathJoin(*profile, CString("Documents"));
    if (auto documents = EnvironmentValue(CString("XDG_DOCUMENTS_DIR")))
        return *documents;
    const CString home = EnvironmentValue(CString("HOME")).value_or(CString());
    // PathJoin with an empty folder returns the bare name, so without this test an unset HOME
    // would give the relative path "Documents".
    const CString documents = home.IsEmpty() ? CString() : PathJoin(home, CString("Documents"));
    return IsFolder(documents) ? documents : home;
}

CString Fonts() {
    const CString user = PathJoin(VariableOrHome("XDG_DATA_HOME", ".local/share"), CString("fonts"));
    return IsFolder(user) ? user : CString("/usr/share/fonts");
}

CString WithoutTrailingSeparator(CString path) {
    // Stopping at one character keeps the root: "/" stays "/", while "/home/u//" becomes
    // "/home/u".
    while (path.GetLength() > 1 && host::os::HasTrailingSeparator(path))
        path = path.Left(path.GetLength() - 1);
    return path;
}

// Keep these ids in step with the cases of SpecialFolder: an id added only there would still get
// E_INVALIDARG from SHGetFolderPath.
bool IsKnownFolder(int csidl) {
    switch (csidl) {
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_PERSONAL:
    case CSIDL_PROFILE:
    case CSIDL_FONTS:
    case CSIDL_PROGRAM_FILES:
        return true;
    default:
        return false;
    }
}

// The folder, created when asked; empty when it is unknown or cannot be created.
CString Resolve(int csidl, bool create) {
    const CString folder = host::os::SpecialFolder(csidl);
    if (folder.IsEmpty() || !create)
        return folder;
    std::error_code ec;
    // The result is not used, because create_directories also returns false when the folder
    // already exists. The check below decides instead, and it also catches a plain file at that
    // path.
    fs::create_directories(folder.ToUtf8(), ec);
    return IsFolder(folder) ? folder : CString();
}

} // namespace

BOOL SHGetSpecialFolderPath(HWND, LPTSTR path, int csidl, BOOL create) {
    // The flag is masked off and does not cause creation here; only `create` does. SHGetFolderPath
    // turns the flag into that argument.
    const CString folder = Resolve(csidl & ~CSIDL_FLAG_CREATE, create != FALSE);
    if (folder.IsEmpty() || !host::os::detail::CopyIfFits(folder, path, MAX_PATH)) {
        SetLastError(folder.IsEmpty() ? ERROR_PATH_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    return TRUE;
}

HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE, DWORD, LPTSTR path) {
    const int id = csidl & ~CSIDL_FLAG_CREATE;
    if (!IsKnownFolder(id))
        return E_INVALIDARG;
    return SHGetSpecialFolderPath(owner, path, id, (csidl & CSIDL_FLAG_CREATE) != 0) ? S_OK : E_FAIL;
}

namespace host::os {

CString SpecialFolder(int csidl) {
    switch (csidl) {
    case CSIDL_APPDATA:
        if (auto appData = EnvironmentValue(CString("APPDATA")))
            return WithoutTrailingSeparator(*appData);
        return WithoutTrailingSeparator(VariableOrHome("XDG_CONFIG_HOME", ".config"));
    case CSIDL_LOCAL_APPDATA:
        if (auto local = EnvironmentValue(CString("LOCALAPPDATA")))
            return WithoutTrailingSeparator(*local);
        if (auto appData = EnvironmentValue(CString("APPDATA")))
            return WithoutTrailingSeparator(*appData);
        return WithoutTrailingSeparator(VariableOrHome("XDG_DATA_HOME", ".local/share"));
    case CSIDL_PERSONAL:
        return WithoutTrailingSeparator(Documents());
    case CSIDL_PROFILE:
        return WithoutTrailingSeparator(EnvironmentValue(CString("USERPROFILE"))
                                            .value_or(EnvironmentValue(CString("HOME")).value_or(CString())));
    case CSIDL_FONTS:
        return WithoutTrailingSeparator(Fonts());
    case CSIDL_PROGRAM_FILES:
        return FolderOf(ProgramPath());
    default:
        return CString();
    }
}

} // namespace host::os
