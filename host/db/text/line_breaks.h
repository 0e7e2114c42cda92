#pragma once
// Where multiline text may wrap, as CAD hosts wrap it: after a blank, and on either side of a CJK
// character (ideographs, kana, hangul, CJK punctuation and full-width forms), which runs without
// blanks; never inside a run of other characters, so a Latin word wider than the column stays
// whole and overflows on a line of its own.

#include <cstddef>
#include <string_view>

namespace host::text {

// Whether a line may end before text[index] (0 < index < size) and the next begin there; never
// inside a surrogate pair.
bool BreakAllowedBefore(std::u16string_view text, std::size_t index);

// The end of the first line of `text` (the first `fits` units fit the column, at least one): the
// last break at which what comes before, without its trailing blanks, fits; when none, the first
// break after (the word overflows); text.size() when everything fits or no break follows.
std::size_t LineEnd(std::u16string_view text, std::size_t fits);

} // namespace host::text
