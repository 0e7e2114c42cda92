#pragma once
// Small parsing helpers for script directives: words split off the front of a line, numbers and
// answer names.

#include <optional>
#include <string>
#include <string_view>

namespace host::app {

// The first blank-separated word of `text`; `text` becomes what follows it (leading blanks dropped).
std::string TakeWord(std::string_view& text);
// A whole decimal integer (C locale), else nullopt.
std::optional<int> ParseInt(std::string_view text);
// The word in capitals (ASCII).
std::string Upper(std::string_view word);
// A message-box button: OK, CANCEL, ABORT, RETRY, IGNORE, YES, NO, with or without "ID" in front,
// any case; the IDOK ... IDNO value.
std::optional<int> ParseButton(std::string_view word);

} // namespace host::app
