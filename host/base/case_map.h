#pragma once
// Simple one-to-one case mapping of UTF-16 units: ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic and full-width Latin letters. Everything else maps to itself.

namespace host {

char16_t UpperCaseUnit(char16_t c);
char16_t LowerCaseUnit(char16_t c);

} // namespace host
