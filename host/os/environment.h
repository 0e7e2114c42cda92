#pragma once
// The environment, the running program's and modules' files, the temporary folder and the
// current folder.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

#include <optional>

// The value's length without terminator when it fits in `size` units, else the size needed with
// the terminator (nothing written); 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariable(LPCTSTR name, LPTSTR buffer, DWORD size);
// Sets the variable, or removes it when `value` is null.
BOOL SetEnvironmentVariable(LPCTSTR name, LPCTSTR value);

// The file of a module: a null module is the running program. Answers the length copied; a path
// longer than the buffer is cut to size - 1 units with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS: the module (program or shared object) that holds
// the code or data at `name`. Other lookups are not offered and fail.
BOOL GetModuleHandleEx(DWORD flags, LPCTSTR name, HMODULE* module);

// The temporary folder with a trailing separator: $TMPDIR when set, else /tmp. Length rule as
// GetEnvironmentVariable.
DWORD GetTempPath(DWORD size, LPTSTR buffer);

// The current folder; length rule as GetEnvironmentVariable.
DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR path);

namespace host::os {

// The environment value, or nullopt when the variable is not set or empty.
std::optional<CString> EnvironmentValue(const CString& name);

// Full path of the running program; empty when it cannot be found.
CString ProgramPath();
// Full path of the program or shared object that holds the code at `address`; empty when none.
CString ModulePathOf(const void* address);
// The temporary folder without a trailing separator.
CString TempFolder();

} // namespace host::os
