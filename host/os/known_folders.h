#pragma once
// The shell's special folders, found from the environment:
// - CSIDL_APPDATA: $APPDATA, else $XDG_CONFIG_HOME, else $HOME/.config.
// - CSIDL_LOCAL_APPDATA: $LOCALAPPDATA, else $APPDATA (user data that was moved stays together),
//   else $XDG_DATA_HOME, else $HOME/.local/share.
// The host's own per-user folders (profile, plotters, the plot's default folder) come from here.
// - CSIDL_PERSONAL (documents): $USERPROFILE/Documents, else $XDG_DOCUMENTS_DIR, else
//   $HOME/Documents when it exists, else $HOME.
// - CSIDL_PROFILE: $USERPROFILE, else $HOME.
// - CSIDL_FONTS: $XDG_DATA_HOME/fonts (or $HOME/.local/share/fonts) when it exists, else
//   /usr/share/fonts.
// - CSIDL_PROGRAM_FILES: the folder of the running program.
// Folders come without a trailing separator.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
inline constexpr int CSIDL_FONTS = 0x0014;
inline constexpr int CSIDL_APPDATA = 0x001a;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
// Or-ed into the folder id: create the folder (and its parents) when it is missing.
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder into a buffer of MAX_PATH units. FALSE for an unknown id, a folder that
// cannot be found or does not fit, or (with `create`) one that cannot be created.
BOOL SHGetSpecialFolderPath(HWND owner, LPTSTR path, int csidl, BOOL create);
// The same answer as S_OK or E_FAIL (E_INVALIDARG for an unknown id); CSIDL_FLAG_CREATE in
// `csidl` creates the folder.
HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, LPTSTR path);

namespace host::os {

// The special folder, or empty when the id is unknown or the environment names no folder.
CString SpecialFolder(int csidl);

} // namespace host::os
