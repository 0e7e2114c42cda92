#pragma once
// The spreadsheet application's books: an in-memory grid per sheet in which every write sets only
// the attributes it names (value, formula, number format, font bold, size and colour, fill,
// alignment, each border side), so a later write wins per attribute; merges, column widths and
// row heights beside it. A book is serialised once, as a real .xlsx file (libxlsxwriter), with
// every formula's result computed from the grid and stored as its cached value.
//
// Rows and columns are 0-based here. Colours are the platform's packed COLORREF (0x00BBGGRR).

#include "host/base/win_types.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::office {

enum class Border_Line { None, Hair, Thin, Medium, Thick, Dashed, Dotted, Double };
enum class Horizontal_Alignment { General, Left, Centre, Right };
enum class Vertical_Alignment { Bottom, Centre, Top };

// XlLineStyle and XlBorderWeight as BorderAround takes them, mapped onto a line the file format
// has: line style 0 or xlLineStyleNone (-4142) is no line; a continuous line (1) takes its
// thickness from the weight: 1 hairline, 2 thin, 3 and xlMedium (-4138) medium, 4 and above
// thick, anything else thin; xlDash (-4115), xlDot (-4118) and xlDouble (-4119) keep their kind.
Border_Line Border_Line_From(int line_style, int weight);
// 0xRRGGBB of a packed 0x00BBGGRR colour.
unsigned Rgb_From_Bgr(COLORREF colour);
// Colour of a palette index of the default palette (1 black, 2 white, 3 red, 4 green, 5 blue,
// 6 yellow, 7 magenta, 8 cyan); black for any other index.
COLORREF Colour_From_Index(int index);

struct Cell_Border {
    Border_Line line = Border_Line::None;
    COLORREF colour = 0;
};

enum Border_Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

struct Cell {
    enum class Kind { Empty, Text, Number, Formula };
    Kind kind = Kind::Empty;
    std::u16string text; // Text
    double number = 0.0; // Number
    std::string formula; // Formula, with its leading "="
    std::optional<std::string> number_format;
    std::optional<bool> bold;
    std::optional<double> font_size;
    std::optional<COLORREF> font_colour;
    std::optional<COLORREF> fill;
    std::optional<Horizontal_Alignment> horizontal;
    std::optional<Vertical_Alignment> vertical;
    std::optional<Cell_Border> borders[4];
};

struct Cell_Area {
    int first_row = 0;
    int first_column = 0;
    int last_row = 0;
    int last_column = 0;
    bool Contains(int row, int column) const {
        return row >= first_row && row <= last_row && column >= first_column && column <= last_column;
    }
    bool Overlaps(const Cell_Area& other) const {
        return first_row <= other.last_row && other.first_row <= last_row &&
               first_column <= other.last_column && other.first_column <= last_column;
    }
};

inline constexpr double kDefault_Column_Width = 8.43;
inline constexpr double kDefault_Row_Height = 15.0;
inline constexpr double kDefault_Font_Size = 11.0;

class Sheet {
public:
    explicit Sheet(std::u16string name) : name_(std::move(name)) {}

    const std::u16string& Name() const { return name_; }
    void Set_Name(std::u16string name) { name_ = std::move(name); }

    Cell& At(int row, int column) { return cells_[{row, column}]; }
    const Cell* Find(int row, int column) const;
    const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }

    void Put_Text(int row, int column, std::u16string text);
    void Put_Number(int row, int column, double number);
    // False (nothing written) for a formula the evaluator cannot read.
    bool Put_Formula(int row, int column, const std::string& formula);
    // Sets the border of the area's outer edges: the top side of its first row, the bottom side of
    // its last row, the left side of its first column and the right side of its last column.
    void Border_Around(const Cell_Area& area, const Cell_Border& border);

    // Merges the area: a merge it overlaps is undone first, and every cell but the top-left one
    // loses its value (as the application discards them).
    void Merge(const Cell_Area& area);
    const std::vector<Cell_Area>& Merges() const { return merges_; }
    // The merge the cell lies in, or null.
    const Cell_Area* Merge_Of(int row, int column) const;

    double Column_Width(int column) const;
    void Set_Column_Width(int column, double width) { column_widths_[column] = width; }
    const std::map<int, double>& Column_Widths() const { return column_widths_; }
    double Row_Height(int row) const;
    void Set_Row_Height(int row, double height) { row_heights_[row] = height; }
    const std::map<int, double>& Row_Heights() const { return row_heights_; }
    // Sets the column's width to fit the texts of its cells (cells merged across columns do not
    // count); an empty column gets the default width.
    void Auto_Fit_Column(int column);

    // The value of a cell: its number, the result of its formula, 0 for an empty cell; nothing for
    // a text in arithmetic, a formula that refers to itself or one that divides by zero.
    std::optional<double> Value(int row, int column) const;
    // The text the cell shows: its text, or its value under its number format.
    std::u16string Display_Text(int row, int column) const;

private:
    std::optional<double> Evaluate(int row, int column, std::vector<std::pair<int, int>>& visiting) const;

    std::u16string name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<Cell_Area> merges_;
    std::map<int, double> column_widths_;
    std::map<int, double> row_heights_;
};

class Book {
public:
    std::vector<Sheet>& Sheets() { return sheets_; }
    const std::vector<Sheet>& Sheets() const { return sheets_; }
    int Active_Sheet() const { return active_; }
    void Set_Active_Sheet(int index) { active_ = index; }

    // Writes the book as .xlsx to the path through the host's safe write; false with a message in
    // the host's language naming the file.
    bool Save(const std::string& path, std::string& message) const;

private:
    std::vector<Sheet> sheets_;
    int active_ = 0;
};

// The number a number format shows: "0", "00", "0.00" ... pad and round; "@" and "General" give the
// shortest form.
std::u16string Format_Number_As(double value, const std::string& number_format);

} // namespace host::office
