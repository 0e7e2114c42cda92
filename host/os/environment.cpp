/*
 * Answers questions about the process's surroundings under the Win32 calls' names, using the C
 * library, dlfcn and std::filesystem. Names and paths become native bytes on the way in and
 * CString text on the way out, and the calls that fill a caller's buffer share CopyOrMeasure, so
 * one length rule holds for them. Where a global call fails, it leaves the reason in the last
 * error. The program's path, a module's path and the temporary folder are worked out by the
 * functions in host::os, and the global calls build on those.
 */
#include "host/os/environment.h"

#include "host/os/path.h"
#include "host/os/text_buffer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using host::os::detail::CopyOrMeasure;
using host::os::detail::FromWide;
using host::os::detail::NativeOf;

namespace {

CString FromNative(const fs::path& path) {
    return CString::FromUtf8(path.string());
}

// A name the environment accepts: not empty and without "=".
bool IsVariableName(const std::string& name) {
    return !name.empty() && name.find('=') == std::string::npos;
}

} // namespace

DWORD GetEnvironmentVariable(LPCTSTR name, LPTSTR buffer, DWORD size) {
    const std::string key = NativeOf(name);
    const char* value = IsVariableName(key) ? std::getenv(key.c_str()) : nullptr;
    if (value == nullptr) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOrMeasure(CString::FromUtf8(value), buffer, size);
}

BOOL SetEnvironmentVariable(LPCTSTR name, LPCTSTR value) {
    const std::string key = NativeOf(name);
    if (!IsVariableName(key)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The last argument 1 makes setenv overwrite an old value. An empty value still sets the
    // variable: GetEnvironmentVariable then finds it, while EnvironmentValue treats it as not set.
    const int rc = value == nullptr ? unsetenv(key.c_str()) : setenv(key.c_str(), NativeOf(value).c_str(), 1);
    if (rc != 0) {
        SetLastError(host::os::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size) {
    const CString path = module == nullptr ? host::os::ProgramPath() : host::os::ModulePathOf(module);
    if (path.IsEmpty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const DWORD written = CopyOrMeasure(path, buffer, size);
    // A result below `size` means the path and its terminator fitted. With a path of 10 units,
    // size 11 gives 10 and is done; size 10 gives 11, so the path is cut to 9 units plus
    // terminator and 9 is returned.
    if (written < size)
        return written;
    CopyOrMeasure(path.Left(static_cast<int>(size) - 1), buffer, size);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size - 1;
}

BOOL GetModuleHandleEx(DWORD flags, LPCTSTR name, HMODULE* module) {
    Dl_info info{};
    // `name` is taken as a plain address here and its characters are never read; dladdr finds the
    // module mapped around it.
    if (module == nullptr || (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) == 0 ||
        dladdr(static_cast<const void*>(name), &info) == 0 || info.dli_fbase == nullptr) {
        if (module != nullptr)
            *module = nullptr;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = info.dli_fbase;
    return TRUE;
}

DWORD GetTempPath(DWORD size, LPTSTR buffer) {
    CString folder = host::os::TempFolder();
    // TempFolder strips trailing separators except from the root, so "/tmp" gains one here and "/"
    // stays as it is.
    if (!host::os::HasTrailingSeparator(folder))
        folder += host::os::PathSeparator;
    return CopyOrMeasure(folder, buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer) {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec) {
        SetLastError(host::os::ErrorFromErrno(ec.value()));
        return 0;
    }
    return CopyOrMeasure(FromNative(current), buffer, size);
}

BOOL SetCurrentDirectory(LPCTSTR path) {
    if (chdir(NativeOf(path).c_str()) != 0) {
        SetLastError(host::os::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

namespace host::os {

std::optional<CString> EnvironmentValue(const CString& name) {
    const std::string key = name.ToUtf8();
    const char* value = IsVariableName(key) ? std::getenv(key.c_str()) : nullptr;
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return CString::FromUtf8(value);
}

CString ProgramPath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : FromNative(exe);
}

CString ModulePathOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return CString();
    // The running program itself may come without a name.
    if (*info.dli_fname == '\0')
        return ProgramPath();
    std::error_code ec;
    // The loader may report a relative name, which is resolved against the current folder.
    // lexically_normal then removes "." and ".." from the text alone, without following links.
    const fs::path absolute = fs::absolute(info.dli_fname, ec);
    return FromNative(ec ? fs::path(info.dli_fname) : absolute.lexically_normal());
}

CString TempFolder() {
    CString folder = EnvironmentValue(CString("TMPDIR")).value_or(CString("/tmp"));
    // Stopping at length 1 keeps the root: "/tmp//" becomes "/tmp", but "/" is not cut down to
    // nothing.
    while (folder.GetLength() > 1 && HasTrailingSeparator(folder))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace host::os
