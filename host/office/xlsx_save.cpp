/*
 * Writes a book with libxlsxwriter to the temporary path of a SafeFile and commits it once the
 * sheets are written and the workbook is closed. Book::Save runs the sequence, Write_Sheet fills
 * one worksheet, and Format_Cache turns cell attributes into library formats. One cache serves the
 * whole workbook, so equal cells on different sheets share a format. A failure comes back as false
 * with a message, which Save wraps with the file's path when a sheet or the closing failed.
 */
#include "host/office/xlsx_book.h"

#include "host/base/code_page.h"
#include "host/os/safe_file.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <string>

namespace host::office {

namespace {

// The switch has no default, so a compiler can warn when a new Border_Line is left unmapped. The
// return after it answers a value outside the enumeration.
uint8_t Border_Style(Border_Line line) {
    switch (line) {
    case Border_Line::None:
        return LXW_BORDER_NONE;
    case Border_Line::Hair:
        return LXW_BORDER_HAIR;
    case Border_Line::Thin:
        return LXW_BORDER_THIN;
    case Border_Line::Medium:
        return LXW_BORDER_MEDIUM;
    case Border_Line::Thick:
        return LXW_BORDER_THICK;
    case Border_Line::Dashed:
        return LXW_BORDER_DASHED;
    case Border_Line::Dotted:
        return LXW_BORDER_DOTTED;
    case Border_Line::Double:
        return LXW_BORDER_DOUBLE;
    }
    return LXW_BORDER_NONE;
}

// libxlsxwriter takes 0 as "no colour": black has a value of its own.
lxw_color_t File_Colour(COLORREF colour) {
    unsigned rgb = Rgb_From_Bgr(colour);
    // LXW_COLOR_BLACK lies above the 24-bit range, so it cannot be confused with another colour.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

// One format per distinct set of attributes, made when first needed.
class Format_Cache {
public:
    explicit Format_Cache(lxw_workbook* book) : book_(book) {}

    // Answers null for a cell whose attributes have no effect, which the library's write functions
    // take as the default format. The formats belong to the workbook and are freed by
    // workbook_close, so the cache releases nothing and its pointers must not be used after the
    // close.
    lxw_format* For(const Cell& cell) {
        std::string key = Key(cell);
        if (key.empty())
            return nullptr;
        auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* format = workbook_add_format(book_);
        if (cell.number_format)
            format_set_num_format(format, cell.number_format->c_str());
        if (cell.bold.value_or(false))
            format_set_bold(format);
        if (cell.font_size)
            format_set_font_size(format, *cell.font_size);
        if (cell.font_colour)
            format_set_font_color(format, File_Colour(*cell.font_colour));
        if (cell.fill) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, File_Colour(*cell.fill));
        }
        // General is excluded first because the choice below ends in centre for whatever is
        // neither Left nor Right.
        if (cell.horizontal && *cell.horizontal != Horizontal_Alignment::General)
            format_set_align(format, *cell.horizontal == Horizontal_Alignment::Left    ? LXW_ALIGN_LEFT
                                     : *cell.horizontal == Horizontal_Alignment::Right ? LXW_ALIGN_RIGHT
                                                                                       : LXW_ALIGN_CENTER);
        if (cell.vertical)
            format_set_align(format, *cell.vertical == Vertical_Alignment::Top ? LXW_ALIGN_VERTICAL_TOP
                                     : *cell.vertical == Vertical_Alignment::Centre
                                         ? LXW_ALIGN_VERTICAL_CENTER
                                         : LXW_ALIGN_VERTICAL_BOTTOM);
        const auto& b = cell.borders;
        // A side stored with line None is treated like one never set, here and in Key, so that
        // both agree on when a cell needs a format.
        if (b[kLeft] && b[kLeft]->line != Border_Line::None) {
            format_set_left(format, Border_Style(b[kLeft]->line));
            format_set_left_color(format, File_Colour(b[kLeft]->colour));
        }
        if (b[kTop] && b[kTop]->line != Border_Line::None) {
            format_set_top(format, Border_Style(b[kTop]->line));
            format_set_top_color(format, File_Colour(b[kTop]->colour));
        }
        if (b[kRight] && b[kRight]->line != Border_Line::None) {
            format_set_right(format, Border_Style(b[kRight]->line));
            format_set_right_color(format, File_Colour(b[kRight]->colour));
        }
        if (b[kBottom] && b[kBottom]->line != Border_Line::None) {
            format_set_bottom(format, Border_Style(b[kBottom]->line));
            format_set_bottom_color(format, File_Colour(b[kBottom]->colour));
        }
        formats_.emplace(key, format);
        return format;
    }

private:
    // Must cover each attribute that For applies: one missing here would let cells that differ in
    // it share the first one's format. A bold cell of size 11 with a red font gives
    // "b;s11;cff0000;".
    static std::string Key(const Cell& cell) {
        std::string key;
        char part[64];
        // The number format is free text that may itself hold a semicolon, so a control character
        // ends it instead.
        if (cell.number_format)
            key += "n" + *cell.number_format + "\x1f";
        // False and unset produce the same format, hence the same key.
        if (cell.bold.value_or(false))
            key += "b;";
        if (cell.font_size) {
            std::snprintf(part, sizeof part, "s%.4g;", *cell.font_size);
            key += part;
        }
        if (cell.font_colour) {
            std::snprintf(part, sizeof part, "c%06x;", Rgb_From_Bgr(*cell.font_colour));
            key += part;
        }
        if (cell.fill) {
            std::snprintf(part, sizeof part, "f%06x;", Rgb_From_Bgr(*cell.fill));
            key += part;
        }
        if (cell.horizontal && *cell.horizontal != Horizontal_Alignment::General)
            key += "h" + std::to_string(static_cast<int>(*cell.horizontal)) + ";";
        if (cell.vertical)
            key += "v" + std::to_string(static_cast<int>(*cell.vertical)) + ";";
        for (int side = 0; side < 4; ++side) {
            if (cell.borders[side] && cell.borders[side]->line != Border_Line::None) {
                std::snprintf(part, sizeof part, "e%d%d%06x;", side,
                              static_cast<int>(cell.borders[side]->line),
                              Rgb_From_Bgr(cell.borders[side]->colour));
                key += part;
            }
        }
        return key;
    }

    lxw_workbook* book_;
    std::map<std::string, lxw_format*> formats_;
};

std::string Utf8(const std::u16string& text) {
    return ::Utf16ToUtf8(text);
}

// The part before the last slash: "/tmp/a.xlsx" gives "/tmp", "/a.xlsx" gives "/", and a bare
// "a.xlsx" gives ".".
std::string Folder_Of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
                                      : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// Sizes come first, then merges, then cells. On a failure the message holds only the cause; Save
// adds which file it was.
bool Write_Sheet(lxw_workbook* book, const Sheet& sheet, Format_Cache& formats, std::string& message) {
    std::string name = Utf8(sheet.Name());
    lxw_worksheet* page = workbook_add_worksheet(book, name.c_str());
    // The library answers null for a name it does not accept, such as one that is too long or
    // already used in the workbook.
    if (page == nullptr) {
        message = "工作表名称“" + name + "”无效";
        return false;
    }
    for (const auto& [column, width] : sheet.Column_Widths())
        worksheet_set_column(page, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                             nullptr);
    for (const auto& [row, height] : sheet.Row_Heights())
        worksheet_set_row(page, static_cast<lxw_row_t>(row), height, nullptr);
    // The merge call fills the area with blanks in the top-left cell's format. The text is left
    // empty because the cell loop writes the real value afterwards.
    for (const Cell_Area& merge : sheet.Merges()) {
        const Cell* anchor = sheet.Find(merge.first_row, merge.first_column);
        lxw_format* format = anchor != nullptr ? formats.For(*anchor) : nullptr;
        worksheet_merge_range(
            page, static_cast<lxw_row_t>(merge.first_row), static_cast<lxw_col_t>(merge.first_column),
            static_cast<lxw_row_t>(merge.last_row), static_cast<lxw_col_t>(merge.last_column), "", format);
    }
    // Every cell after the merges, so that each keeps its own borders and fill.
    for (const auto& [place, cell] : sheet.Cells()) {
        auto row = static_cast<lxw_row_t>(place.first);
        auto column = static_cast<lxw_col_t>(place.second);
        lxw_format* format = formats.For(cell);
        const Cell_Area* merge = sheet.Merge_Of(place.first, place.second);
        // A covered cell is written as a blank carrying its own format. A value put there after
        // the merge stays in the grid, where formulas can still read it, but does not reach the
        // file.
        bool hidden =
            merge != nullptr && (merge->first_row != place.first || merge->first_column != place.second);
        lxw_error error = LXW_NO_ERROR;
        if (hidden || cell.kind == Cell::Kind::Empty) {
            // An empty cell with neither format nor merge would add nothing to the sheet, so it is
            // skipped.
            if (format != nullptr || merge != nullptr)
                error = worksheet_write_blank(page, row, column, format);
        } else if (cell.kind == Cell::Kind::Text) {
            error = worksheet_write_string(page, row, column, Utf8(cell.text).c_str(), format);
        } else if (cell.kind == Cell::Kind::Number) {
            error = worksheet_write_number(page, row, column, cell.number, format);
        } else {
            // The result is stored beside the formula for programs that show it without
            // recalculating. A formula without a result is stored with 0.
            error = worksheet_write_formula_num(page, row, column, cell.formula.c_str(), format,
                                                sheet.Value(place.first, place.second).value_or(0.0));
        }
        if (error != LXW_NO_ERROR) {
            message = std::string("单元格写入失败：") + lxw_strerror(error);
            return false;
        }
    }
    return true;
}

} // namespace

bool Book::Save(const std::string& path, std::string& message) const {
    host::os::SafeFile file(path);
    if (!file.Open()) {
        message = file.Message();
        return false;
    }
    std::string folder = Folder_Of(path);
    lxw_workbook_options options{};
    // Constant-memory mode needs cells in row order, but the merges write to rows all over the
    // sheet before the cell loop starts again at the top.
    options.constant_memory = LXW_FALSE;
    // Places the library's own temporary files in the target's folder rather than the system's
    // default one.
    options.tmpdir = folder.data();
    lxw_workbook* book = workbook_new_opt(file.TempPath().c_str(), &options);
    if (book == nullptr) {
        message = "无法创建电子表格文件“" + path + "”";
        return false;
    }
    Format_Cache formats(book);
    bool written = true;
    for (const Sheet& sheet : sheets_) {
        if (!Write_Sheet(book, sheet, formats, message)) {
            written = false;
            break;
        }
    }
    // An index outside the sheets is ignored and the library's default choice stands. The page is
    // looked up by name because Write_Sheet does not hand it back.
    if (written && active_ >= 0 && active_ < static_cast<int>(sheets_.size())) {
        lxw_worksheet* page = workbook_get_worksheet_by_name(book, Utf8(sheets_[active_].Name()).c_str());
        if (page != nullptr)
            worksheet_activate(page);
    }
    // Runs after a failed sheet too, since closing is also what frees the workbook. In that case
    // its own result is ignored and the sheet's message, the earlier cause, is reported.
    lxw_error error = workbook_close(book);
    if (!written) {
        message = "电子表格文件“" + path + "”未能写入：" + message;
        return false;
    }
    if (error != LXW_NO_ERROR) {
        message = "电子表格文件“" + path + "”未能写入：" + lxw_strerror(error);
        return false;
    }
    // Must follow the close, because the library assembles the .xlsx file only in workbook_close.
    if (!file.Commit()) {
        message = file.Message();
        return false;
    }
    return true;
}

} // namespace host::office
