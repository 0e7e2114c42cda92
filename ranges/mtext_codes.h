#pragma once
// The formatting codes of multiline texts.

#include "host/base/cstring.h"

// Removes the formatting codes in place and keeps the paragraph breaks "\P": codes with an argument
// (\A \C \c \F \f \H \Q \T \W \p) end at ";", toggles (\L \l \O \o \K \k \N \X) have none, a
// stacked fraction \Sa^b; shows as "a/b", "\~" is a blank, "\\", "\{" and "\}" are those
// characters, \U+XXXX is the character of that code, and grouping braces go. A code without its
// ";" is left as it stands.
void Strip_MText_Codes(CString& text);
