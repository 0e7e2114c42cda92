#pragma once
// Texts as plain characters, read with the shared code reader (text_codes.h).

#include <string>
#include <string_view>
#include <vector>

namespace host::ent {

// Replaces the percent codes of single-line texts: %%c diameter, %%d degree, %%p plus-minus, %%% percent,
// %%nnn a character by its number; %%u and %%o (underline and overline toggles) are dropped.
std::u16string ExpandPercentCodes(std::u16string_view text);

// The paragraphs of multiline-text contents as plain text. Handles \P (and \X, \N) breaks, {...} groups,
// the codes ending in ';' (\f \F \A \c \C \H \W \Q \T \p), stacked fractions \S...; (shown as a/b), the
// toggles \L \l \O \o \K \k, the escapes \~ \\ \{ \}, \U+XXXX, and the percent codes.
std::vector<std::u16string> MTextPlainLines(std::u16string_view contents);

} // namespace host::ent
