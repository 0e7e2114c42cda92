#pragma once
// The formulas the spreadsheet application computes for the cached results of a saved book:
// numbers, cell references (A1, $A$1), + - * /, parentheses, unary minus and SUM over references
// and ranges (A1:B3).

#include <functional>
#include <optional>
#include <string>

namespace host::office {

// The value of the cell at a 0-based row and column; nothing when it has none usable in
// arithmetic.
using Cell_Value_Source = std::function<std::optional<double>(int row, int column)>;

// Whether the formula ("=C4*D4") can be read.
bool Formula_Is_Readable(const std::string& formula);
// The formula's value; nothing when it cannot be read, a cell it uses has no value, or it divides
// by zero. SUM passes over cells without a value, as the application does with texts.
std::optional<double> Evaluate_Formula(const std::string& formula, const Cell_Value_Source& value);

// "C12" -> row 11, column 2; false for anything else. A "$" before either part is allowed.
bool Parse_Cell_Address(const std::string& address, int& row, int& column);

} // namespace host::office
