/*
 * Reads a formula and computes its value in one left-to-right pass, without building a tree.
 * Expression handles sums, Term products and Factor operands, so precedence follows from which
 * calls which. They share a position and a failure flag: a cleared flag means unreadable text,
 * while an empty result with the flag still set means readable text whose value cannot be had.
 * Each public entry point makes a fresh reader, and the syntax check runs the same pass without a
 * cell source.
 */
#include "host/office/formula.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace host::office {

namespace {

// Recursive descent over the formula's text; with no value source it only checks the syntax.
class Formula_Reader {
public:
    Formula_Reader(const std::string& text, const Cell_Value_Source* source) : text_(text), source_(source) {}

    std::optional<double> Read() {
        pos_ = 0;
        if (!Eat('='))
            return std::nullopt;
        auto value = Expression();
        Skip_Blanks();
        // Text left over after a complete expression, as in "=1 2", makes the whole formula
        // unreadable.
        if (!ok_ || pos_ != text_.size())
            return std::nullopt;
        return value;
    }
    // Ignores the value, which can be missing for well-formed text: without a source cells count
    // as 0, so "=1/A1" divides by zero here and still passes.
    bool Syntax_Ok() {
        Read();
        return ok_ && pos_ == text_.size();
    }

private:
    void Skip_Blanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }
    bool Eat(char ch) {
        Skip_Blanks();
        if (pos_ < text_.size() && text_[pos_] == ch) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::optional<double> Fail() {
        ok_ = false;
        return std::nullopt;
    }

    // The loop makes operators of equal rank group from the left: "=10-4-3" goes 10, 6, 3.
    std::optional<double> Expression() {
        auto value = Term();
        while (ok_) {
            if (Eat('+')) {
                auto right = Term();
                // A missing operand empties the result but does not stop the loop, so the rest of
                // the text is still read and checked.
                value = value && right ? std::optional<double>(*value + *right) : std::nullopt;
            } else if (Eat('-')) {
                auto right = Term();
                value = value && right ? std::optional<double>(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> Term() {
        auto value = Factor();
        while (ok_) {
            if (Eat('*')) {
                auto right = Factor();
                value = value && right ? std::optional<double>(*value * *right) : std::nullopt;
            } else if (Eat('/')) {
                auto right = Factor();
                // Division by zero leaves the failure flag alone, because the formula itself is
                // readable.
                value =
                    value && right && *right != 0.0 ? std::optional<double>(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    // A sign applies to the next factor before any product, and signs may repeat: "--2" gives 2.
    std::optional<double> Factor() {
        if (Eat('-')) {
            auto value = Factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (Eat('+'))
            return Factor();
        if (Eat('(')) {
            auto value = Expression();
            if (!Eat(')'))
                return Fail();
            return value;
        }
        Skip_Blanks();
        if (pos_ >= text_.size())
            return Fail();
        char ch = text_[pos_];
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.') {
            const char* start = text_.c_str() + pos_;
            char* end = nullptr;
            // strtod also takes an exponent, so "1.5E2" is read whole as 150. A lone "." converts
            // nothing and leaves end at start.
            double number = std::strtod(start, &end);
            if (end == start)
                return Fail();
            pos_ += static_cast<size_t>(end - start);
            return number;
        }
        std::string word = Word();
        if (word.empty())
            return Fail();
        if (word == "SUM")
            return Sum();
        int row = 0;
        int column = 0;
        if (!Parse_Cell_Address(word, row, column))
            return Fail();
        return Cell(row, column);
    }

    // Letters, digits and "$" of a name or an address, upper-cased.
    std::string Word() {
        Skip_Blanks();
        std::string word;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '$')) {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
            ++pos_;
        }
        return word;
    }

    std::optional<double> Cell(int row, int column) {
        if (source_ == nullptr)
            return 0.0;
        return (*source_)(row, column);
    }

    // Each argument is first tried as a reference or range, then as an expression. Cells without a
    // value add nothing when referenced directly, but inside an expression such as A1*2 they empty
    // the whole sum.
    std::optional<double> Sum() {
        if (!Eat('('))
            return Fail();
        double total = 0.0;
        bool valid = true;
        do {
            size_t start = pos_;
            std::string first = Word();
            int row1 = 0;
            int column1 = 0;
            if (!first.empty() && Parse_Cell_Address(first, row1, column1)) {
                int row2 = row1;
                int column2 = column1;
                if (Eat(':')) {
                    if (!Parse_Cell_Address(Word(), row2, column2))
                        return Fail();
                }
                Skip_Blanks();
                // Something other than a comma or bracket means the address only began a longer
                // expression, as in SUM(A1*2), so the argument is read again from its start.
                if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ')') {
                    pos_ = start;
                    auto value = Expression();
                    valid = valid && value.has_value();
                    total += value.value_or(0.0);
                    continue;
                }
                // Taking the minimum and maximum lets the corners come in either order: B3:A1
                // covers the same six cells as A1:B3.
                for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
                    for (int c = std::min(column1, column2); c <= std::max(column1, column2); ++c)
                        if (source_ != nullptr)
                            total += (*source_)(r, c).value_or(0.0);
            } else {
                // Word has already consumed characters, for instance the 2 of SUM(2*3), so the
                // position must go back first.
                pos_ = start;
                auto value = Expression();
                valid = valid && value.has_value();
                total += value.value_or(0.0);
            }
        } while (ok_ && Eat(','));
        if (!Eat(')'))
            return Fail();
        return valid ? std::optional<double>(total) : std::nullopt;
    }

    const std::string& text_;
    const Cell_Value_Source* source_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

// Row and column are written only on success; a caller's values survive a false return.
bool Parse_Cell_Address(const std::string& address, int& row, int& column) {
    size_t pos = 0;
    if (pos < address.size() && address[pos] == '$')
        ++pos;
    int letters = 0;
    long col = 0;
    while (pos < address.size() && std::isalpha(static_cast<unsigned char>(address[pos])) && letters < 3) {
        // Letters form a base-26 number with digits 1 to 26: "AB" is 1*26+2 = 28, which becomes
        // index 27.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(address[pos])) - 'A' + 1);
        ++pos;
        ++letters;
    }
    if (letters == 0)
        return false;
    if (pos < address.size() && address[pos] == '$')
        ++pos;
    // Requires one to seven characters for the row, enough for 1048576 and few enough to keep the
    // number from overflowing.
    if (pos >= address.size() || pos + 7 < address.size())
        return false;
    long number = 0;
    for (; pos < address.size(); ++pos) {
        if (!std::isdigit(static_cast<unsigned char>(address[pos])))
            return false;
        number = number * 10 + (address[pos] - '0');
    }
    // Three letters can reach 18278, so the column needs its own limit; the last one accepted is
    // XFD, 16384.
    if (number < 1 || number > 1048576 || col > 16384)
        return false;
    row = static_cast<int>(number - 1);
    column = static_cast<int>(col - 1);
    return true;
}

bool Formula_Is_Readable(const std::string& formula) {
    return Formula_Reader(formula, nullptr).Syntax_Ok();
}

std::optional<double> Evaluate_Formula(const std::string& formula, const Cell_Value_Source& value) {
    return Formula_Reader(formula, &value).Read();
}

} // namespace host::office
