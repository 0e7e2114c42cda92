/*
 * Turns possibly null wide strings into CString or UTF-8, and copies text out to caller buffers
 * whose size counts the terminator.
 */
#include "host/os/text_buffer.h"

#include <cwchar>

namespace host::os::detail {

CString FromWide(LPCTSTR text) {
    return text == nullptr ? CString() : CString(text);
}

std::string NativeOf(LPCTSTR text) {
    return FromWide(text).ToUtf8();
}

DWORD CopyOrMeasure(const CString& text, LPTSTR buffer, DWORD size) {
    const LPCTSTR wide = text.GetString();
    const DWORD length = static_cast<DWORD>(std::wcslen(wide));
    // For "abc", a size of 3 answers 4 and writes nothing; a size of 4 copies and answers 3.
    if (buffer == nullptr || length + 1 > size)
        return length + 1;
    std::wmemcpy(buffer, wide, length + 1);
    return length;
}

bool CopyIfFits(const CString& text, LPTSTR buffer, DWORD size) {
    const LPCTSTR wide = text.GetString();
    const std::size_t length = std::wcslen(wide);
    if (buffer == nullptr || length + 1 > size)
        return false;
    std::wmemcpy(buffer, wide, length + 1);
    return true;
}

} // namespace host::os::detail
