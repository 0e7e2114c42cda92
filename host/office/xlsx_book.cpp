/*
 * Holds the behaviour of the in-memory grid: cell writes, outer borders, merges, sizes and the
 * evaluation that turns a cell into a number or a shown text. The value and border writes go
 * through At, which creates a cell on first touch, while reads of a single cell use Find and leave
 * the map unchanged. Display_Text asks Value, Value starts Evaluate, and Evaluate comes back to
 * itself through the formula evaluator for referenced cells. Results are computed anew on each
 * call, so a changed cell needs no invalidation.
 */
#include "host/office/xlsx_book.h"

#include "host/office/formula.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host::office {

// The line kinds with a style of their own are tested before the weight, so a dash of weight 4
// stays Dashed. What remains, the continuous line included, is judged by weight alone.
Border_Line Border_Line_From(int line_style, int weight) {
    constexpr int kLine_Style_None = -4142;
    constexpr int kDash = -4115;
    constexpr int kDot = -4118;
    constexpr int kDouble = -4119;
    constexpr int kMedium_Weight = -4138;
    if (line_style == 0 || line_style == kLine_Style_None)
        return Border_Line::None;
    if (line_style == kDash)
        return Border_Line::Dashed;
    if (line_style == kDot)
        return Border_Line::Dotted;
    if (line_style == kDouble)
        return Border_Line::Double;
    if (weight == 1)
        return Border_Line::Hair;
    // xlMedium is a negative number, so the comparison with 4 below would miss it and the line
    // would end up Thin.
    if (weight == 3 || weight == kMedium_Weight)
        return Border_Line::Medium;
    if (weight >= 4)
        return Border_Line::Thick;
    return Border_Line::Thin;
}

// Swaps the outer bytes and drops the top one: 0x00112233 has red 0x33, green 0x22 and blue 0x11,
// which gives 0x332211.
unsigned Rgb_From_Bgr(COLORREF colour) {
    unsigned red = colour & 0xFFu;
    unsigned green = (colour >> 8) & 0xFFu;
    unsigned blue = (colour >> 16) & 0xFFu;
    return (red << 16) | (green << 8) | blue;
}

COLORREF Colour_From_Index(int index) {
    switch (index) {
    case 2:
        return RGB(255, 255, 255);
    case 3:
        return RGB(255, 0, 0);
    case 4:
        return RGB(0, 255, 0);
    case 5:
        return RGB(0, 0, 255);
    case 6:
        return RGB(255, 255, 0);
    case 7:
        return RGB(255, 0, 255);
    case 8:
        return RGB(0, 255, 255);
    default:
        return RGB(0, 0, 0);
    }
}

const Cell* Sheet::Find(int row, int column) const {
    auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

// Changes the value and leaves the formatting attributes alone. The old number may stay behind in
// the cell, which is harmless because readers look at kind first.
void Sheet::Put_Text(int row, int column, std::u16string text) {
    Cell& cell = At(row, column);
    cell.kind = Cell::Kind::Text;
    cell.text = std::move(text);
    cell.formula.clear();
}

void Sheet::Put_Number(int row, int column, double number) {
    Cell& cell = At(row, column);
    cell.kind = Cell::Kind::Number;
    cell.number = number;
    cell.text.clear();
    cell.formula.clear();
}

bool Sheet::Put_Formula(int row, int column, const std::string& formula) {
    // Checked before At, so that a refused formula neither creates a cell nor disturbs the value
    // already there.
    if (!Formula_Is_Readable(formula))
        return false;
    Cell& cell = At(row, column);
    cell.kind = Cell::Kind::Formula;
    cell.formula = formula;
    cell.text.clear();
    return true;
}

// Corner cells receive two sides, and a one-cell area receives all four because its first and last
// row and column coincide. Sides inside the area keep what they had.
void Sheet::Border_Around(const Cell_Area& area, const Cell_Border& border) {
    for (int column = area.first_column; column <= area.last_column; ++column) {
        At(area.first_row, column).borders[kTop] = border;
        At(area.last_row, column).borders[kBottom] = border;
    }
    for (int row = area.first_row; row <= area.last_row; ++row) {
        At(row, area.first_column).borders[kLeft] = border;
        At(row, area.last_column).borders[kRight] = border;
    }
}

void Sheet::Merge(const Cell_Area& area) {
    // Removing overlapped merges before adding one keeps the list free of overlaps. It also runs
    // for a one-cell area, which therefore only undoes the merge it lies in.
    std::erase_if(merges_, [&](const Cell_Area& merge) { return merge.Overlaps(area); });
    if (area.first_row == area.last_row && area.first_column == area.last_column)
        return;
    merges_.push_back(area);
    // Only cells already in the map need clearing. Their formatting stays, since covered cells
    // still contribute borders and fill when the book is saved.
    for (auto& [place, cell] : cells_) {
        bool anchor = place.first == area.first_row && place.second == area.first_column;
        if (!anchor && area.Contains(place.first, place.second)) {
            cell.kind = Cell::Kind::Empty;
            cell.text.clear();
            cell.formula.clear();
        }
    }
}

// At most one merge can match, because Merge keeps them disjoint. The pointer leads into merges_
// and must not be held across another call to Merge.
const Cell_Area* Sheet::Merge_Of(int row, int column) const {
    for (const Cell_Area& merge : merges_)
        if (merge.Contains(row, column))
            return &merge;
    return nullptr;
}

double Sheet::Column_Width(int column) const {
    auto it = column_widths_.find(column);
    return it == column_widths_.end() ? kDefault_Column_Width : it->second;
}

double Sheet::Row_Height(int row) const {
    auto it = row_heights_.find(row);
    return it == row_heights_.end() ? kDefault_Row_Height : it->second;
}

namespace {

// Width of a text in character units of the default font: East Asian wide characters count two.
double Text_Units(const std::u16string& text) {
    double units = 0.0;
    for (char16_t ch : text) {
        bool wide = (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF) ||
                    (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
                    (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
                    (ch >= 0xFFE0 && ch <= 0xFFE6) || (ch >= 0xD800 && ch <= 0xDBFF);
        units += wide ? 2.0 : 1.0;
    }
    return units;
}

std::u16string Ascii_To_U16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

// Measures each filled cell as it is displayed, scaled by font size and by a tenth more for bold.
// Four narrow characters at size 11 give 4 units, then (4 + 0.71) * 256 = 1205.76, rounded to 1206
// and divided by 256: a width of about 4.711. At size 22 the same text starts from 8 units.
void Sheet::Auto_Fit_Column(int column) {
    double widest = 0.0;
    for (const auto& [place, cell] : cells_) {
        if (place.second != column || cell.kind == Cell::Kind::Empty)
            continue;
        const Cell_Area* merge = Merge_Of(place.first, place.second);
        // A merge within one column still counts, since its text has only this column to fit in.
        if (merge != nullptr && merge->first_column != merge->last_column)
            continue;
        double size = cell.font_size.value_or(kDefault_Font_Size);
        double units = Text_Units(Display_Text(place.first, place.second)) * size / kDefault_Font_Size;
        if (cell.bold.value_or(false))
            units *= 1.1;
        widest = std::max(widest, units);
    }
    // The application adds a little room on either side of the widest text.
    column_widths_[column] =
        widest > 0.0 ? std::round((widest + 0.71) * 256.0) / 256.0 : kDefault_Column_Width;
}

std::optional<double> Sheet::Value(int row, int column) const {
    std::vector<std::pair<int, int>> visiting;
    return Evaluate(row, column, visiting);
}

// The visiting list is the path of formulas being evaluated, not a list of cells seen. If A1
// refers to B1 and B1 back to A1, the second visit to A1 finds it on the path and yields nothing
// instead of recursing without end.
std::optional<double> Sheet::Evaluate(int row, int column, std::vector<std::pair<int, int>>& visiting) const {
    const Cell* cell = Find(row, column);
    if (cell == nullptr || cell->kind == Cell::Kind::Empty)
        return 0.0;
    if (cell->kind == Cell::Kind::Number)
        return cell->number;
    if (cell->kind == Cell::Kind::Text)
        return std::nullopt;
    if (std::find(visiting.begin(), visiting.end(), std::make_pair(row, column)) != visiting.end())
        return std::nullopt;
    visiting.emplace_back(row, column);
    auto value = Evaluate_Formula(cell->formula, [&](int r, int c) { return Evaluate(r, c, visiting); });
    // Taken off again so that a formula naming the same cell twice does not mistake the second use
    // for a cycle.
    visiting.pop_back();
    return value;
}

std::u16string Sheet::Display_Text(int row, int column) const {
    const Cell* cell = Find(row, column);
    if (cell == nullptr || cell->kind == Cell::Kind::Empty)
        return {};
    if (cell->kind == Cell::Kind::Text)
        return cell->text;
    auto value = Value(row, column);
    if (!value)
        return u"#VALUE!";
    return Format_Number_As(*value, cell->number_format.value_or("General"));
}

// Only formats made of zeros and a point are applied; others, "General" included, print up to ten
// significant digits. "0.00" has one whole digit and two decimals, so 3.14159 is printed with
// width 4 as "3.14".
std::u16string Format_Number_As(double value, const std::string& number_format) {
    size_t point = number_format.find('.');
    bool zeros_only = !number_format.empty() && number_format.find_first_not_of("0.") == std::string::npos;
    char buffer[64];
    if (!zeros_only) {
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
        return Ascii_To_U16(buffer);
    }
    int whole_digits = static_cast<int>(point == std::string::npos ? number_format.size() : point);
    int decimals = point == std::string::npos ? 0 : static_cast<int>(number_format.size() - point - 1);
    decimals = std::min(decimals, 15);
    // The width given to printf covers the whole output, so the point and the minus sign must be
    // added: under "00", 7 becomes "07" and -7 needs width 3 to become "-07".
    std::snprintf(buffer, sizeof buffer, "%0*.*f",
                  whole_digits + (decimals > 0 ? decimals + 1 : 0) + (value < 0 ? 1 : 0), decimals, value);
    return Ascii_To_U16(buffer);
}

} // namespace host::office
