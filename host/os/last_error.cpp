/*
 * Keeps one last-error value for each thread and translates errno values to Win32 codes.
 */
#include "host/os/os_types.h"

#include <cerrno>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD error) {
    t_lastError = error;
}

namespace host::os {

// Returns the code without storing it, so the caller still has to pass it to SetLastError. Several
// values share one code: EACCES, EPERM, EBUSY and EISDIR cannot be told apart afterwards.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENXIO:
    case ENODEV:
        return ERROR_CANT_ACCESS_FILE;
    case EIO:
        return ERROR_WRITE_FAULT;
    // Unlisted values such as EINVAL or EMFILE end here, so this code does not prove a bad
    // argument.
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

} // namespace host::os
