#pragma once
// Numbers in DXF values, always in the C locale: parsing with std::from_chars and formatting with
// std::to_chars, whatever locale the process runs in.

#include <cstdint>
#include <string>
#include <string_view>

namespace host::dxf {

// A decimal integer, blanks around it allowed, a leading '+' allowed. False for anything else or
// for a value out of range.
bool ParseInt(std::string_view text, std::int64_t& value);
// The same, except that an integer beyond the 64-bit range, however many digits it has, is taken as
// the nearer bound.
bool ParseIntClamped(std::string_view text, std::int64_t& value);
// A finite decimal or exponent number, blanks around it allowed. False for anything else.
bool ParseDouble(std::string_view text, double& value);
// A number that no finite double holds, which ParseDouble refuses: one beyond the range of doubles
// ("1e999", taken as an infinity; "1e-999", as 0), an infinity or a NaN ("inf", "nan", and
// "1.#INF", "-1.#IND", "1.#QNAN" as some writers give them). False for anything else.
bool ParseNumberBeyondDoubles(std::string_view text, double& value);
// A hexadecimal handle ("1F"), blanks allowed; false for empty text or a value over 64 bits.
bool ParseHex(std::string_view text, std::uint64_t& value);

// The shortest text that reads back as the same double.
std::string FormatDouble(double value);
// Seventeen significant digits: reads back bit for bit in any reader that parses correctly rounded.
std::string FormatDouble17(double value);
std::string FormatInt(std::int64_t value);
// Upper-case hexadecimal without leading zeros ("0" for zero).
std::string FormatHex(std::uint64_t value);

} // namespace host::dxf
