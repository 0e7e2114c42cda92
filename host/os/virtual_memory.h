#pragma once
// Memory straight from the system, in whole pages: VirtualAlloc and VirtualFree for a caller that
// keeps many records in regions of its own. The pages come from host::MapPages: a region of 2 MB or
// more is asked for in huge pages where the system offers them.

#include "host/os/os_types.h"

#include <cstddef>

using SIZE_T = std::size_t;

inline constexpr DWORD MEM_COMMIT = 0x00001000;
inline constexpr DWORD MEM_RESERVE = 0x00002000;
inline constexpr DWORD MEM_RELEASE = 0x00008000;
inline constexpr DWORD PAGE_READWRITE = 0x04;

// A new region of `size` bytes (rounded up to whole pages), zero-filled, readable and writable:
// only `address` null, MEM_COMMIT | MEM_RESERVE and PAGE_READWRITE are served. Null on failure
// (GetLastError: ERROR_INVALID_PARAMETER for what is not served, ERROR_NOT_ENOUGH_MEMORY).
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// Gives back a whole region VirtualAlloc made: `size` 0 and MEM_RELEASE. FALSE for an address that
// does not start such a region (ERROR_INVALID_ADDRESS) or other arguments (ERROR_INVALID_PARAMETER).
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
