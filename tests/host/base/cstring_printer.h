#pragma once
// Lets GoogleTest show a CString as its UTF-8 text in failure messages.

#include "host/base/cstring.h"

#include <ostream>

inline void PrintTo(const CString& s, std::ostream* os) {
    *os << '"' << s.ToUtf8() << '"';
}
