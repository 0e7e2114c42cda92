#pragma once
// Moving text between CString and the caller's wide buffers, the way the Win32 calls do.

#include "host/base/cstring.h"
#include "host/base/win_types.h"

#include <string>

namespace host::os::detail {

// The text of a possibly null wide string; null gives an empty string.
CString FromWide(LPCTSTR text);
// The UTF-8 file-system form of a possibly null wide string.
std::string NativeOf(LPCTSTR text);

// Copies the text and its terminator when they fit in `size` units and answers the length
// without the terminator; otherwise writes nothing and answers the size needed, terminator
// included (the rule of GetEnvironmentVariable and GetTempPath).
DWORD CopyOrMeasure(const CString& text, LPTSTR buffer, DWORD size);

// Copies the text into a buffer of `size` units when it fits; false (buffer untouched) when not.
bool CopyIfFits(const CString& text, LPTSTR buffer, DWORD size);

} // namespace host::os::detail
