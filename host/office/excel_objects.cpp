/*
 * Serves a small spreadsheet object model inside the process through IDispatch. A client gets an
 * application object from CreateDispatchFromProgID and walks from it to workbooks, worksheets,
 * ranges and their font or interior; Invoke wraps the arguments in a Call and hands the member
 * number to the object's Member. The objects are light handles: they share the book's state and
 * add a sheet index or a cell area, so several can edit one book in turn. Edits stay in memory
 * until Visible is put true, when the books not shown yet are saved to new files and opened. The
 * list of shown paths and the set of missing applications belong to the whole process.
 */
#include "host/office/excel_objects.h"

#include "host/base/code_page.h"
#include "host/office/formula.h"
#include "host/office/spreadsheet_application.h"
#include "host/office/xlsx_book.h"
#include "host/os/environment.h"
#include "host/os/files.h"
#include "host/os/path.h"
#include "host/os/safe_file.h"
#include "host/os/shell_execute.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace host::office {

namespace {

using namespace dispid;

// One workbook, shared by the application and the handles into it, so it lives until the last of
// them is gone. Once shown is true, Show_Books passes the book over, so cells have to be filled in
// before Visible is put true.
struct Book_State {
    Book book;
    bool shown = false;
};

// Shared by the application object and its Workbooks objects, so a Workbooks object still works
// after the client has released the application.
struct Application_State {
    std::vector<std::shared_ptr<Book_State>> books;
    bool visible = false;
    bool user_control = false;
};

// A null BSTR stands for the empty text, so it becomes an empty string here.
std::u16string To_U16(LPCOLESTR text) {
    return text == nullptr ? std::u16string() : CString(text).Utf16();
}

// One call of Invoke: the access asked for, the arguments and where the result and error go.
class Call {
public:
    // Borrows the caller's pointers for the length of one Invoke and owns none of them; params,
    // result and exception may each be null.
    Call(WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception)
        : flags_(flags), params_(params), result_(result), exception_(exception) {}

    // A method call counts as a get as well, so a client can fetch Workbooks or Font with either
    // flag.
    bool Get() const { return (flags_ & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }
    bool Put() const { return (flags_ & DISPATCH_PROPERTYPUT) != 0; }
    bool Method() const { return (flags_ & DISPATCH_METHOD) != 0; }

    // Positional arguments, first to last; a missing optional one is absent.
    UINT Count() const { return params_ == nullptr ? 0 : params_->cArgs - params_->cNamedArgs; }
    // Arguments are stored last first with the named ones in front, so index 0 is the last slot:
    // with cArgs 3 and one named argument, Count is 2, index 0 reads slot 2, index 1 reads slot 1,
    // and slot 0 is the named one.
    const VARIANT* Argument(UINT index) const {
        if (index >= Count())
            return nullptr;
        const VARIANT* value = &params_->rgvarg[params_->cArgs - 1 - index];
        // This error value is automation's mark for an optional argument left out, so it is
        // treated like one not passed.
        if (value->vt == VT_ERROR && value->scode == DISP_E_PARAMNOTFOUND)
            return nullptr;
        return value;
    }
    // The value of a property put.
    const VARIANT* Put_Value() const {
        if (params_ == nullptr)
            return nullptr;
        // Named arguments fill the first slots of rgvarg in the order of their identifiers, so one
        // index serves both arrays.
        for (UINT i = 0; i < params_->cNamedArgs; ++i)
            if (params_->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT)
                return &params_->rgvarg[i];
        return nullptr;
    }

    // Takes over the caller's reference to the object. It passes to the result, or is released at
    // once when the client asked for no result, which deletes a newly made object.
    HRESULT Return_Object(IDispatch* object) {
        if (result_ == nullptr) {
            object->Release();
            return S_OK;
        }
        result_->vt = VT_DISPATCH;
        result_->pdispVal = object;
        return S_OK;
    }
    HRESULT Return_Double(double value) {
        if (result_ != nullptr) {
            result_->vt = VT_R8;
            result_->dblVal = value;
        }
        return S_OK;
    }
    // Automation's true is -1, not 1, hence the constants.
    HRESULT Return_Bool(bool value) {
        if (result_ != nullptr) {
            result_->vt = VT_BOOL;
            result_->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }
    // The text is a fresh copy that belongs to the result; the client frees it with VariantClear.
    HRESULT Return_Text(const std::u16string& text) {
        if (result_ != nullptr) {
            result_->vt = VT_BSTR;
            result_->bstrVal = SysAllocString(CString(text).GetString());
        }
        return S_OK;
    }
    // Fails the call with a message in the host's language.
    HRESULT Raise(const CString& message) {
        // A client may pass no EXCEPINFO; it then learns of the failure from the returned code
        // alone.
        if (exception_ != nullptr) {
            *exception_ = EXCEPINFO{};
            // Both texts pass to the caller, who has to free them.
            exception_->bstrSource = SysAllocString(CString("电子表格").GetString());
            exception_->bstrDescription = SysAllocString(message.GetString());
            exception_->scode = E_FAIL;
        }
        return DISP_E_EXCEPTION;
    }

private:
    WORD flags_;
    DISPPARAMS* params_;
    VARIANT* result_;
    EXCEPINFO* exception_;
};

// Accepts the numeric types and booleans; false for a missing argument, a text or another type. A
// text such as "12" is not parsed, so Put_Value stores it as text.
bool To_Double(const VARIANT* value, double& number) {
    if (value == nullptr)
        return false;
    switch (value->vt) {
    case VT_I2:
        number = value->iVal;
        return true;
    case VT_I4:
        number = value->lVal;
        return true;
    case VT_INT:
        number = value->intVal;
        return true;
    case VT_UI4:
        number = value->ulVal;
        return true;
    case VT_I8:
        number = static_cast<double>(value->llVal);
        return true;
    case VT_R4:
        number = value->fltVal;
        return true;
    case VT_R8:
        number = value->dblVal;
        // Infinity and NaN are refused, so they don't reach the range checks or the casts to whole
        // numbers further on.
        return std::isfinite(number);
    case VT_BOOL:
        // True becomes -1.0, so code that wants a yes or no has to compare with 0 and not with 1.
        number = value->boolVal != 0 ? -1.0 : 0.0;
        return true;
    default:
        return false;
    }
}

// A null text in a VT_BSTR still counts as a text, an empty one; false means that the value has
// another type or is missing.
bool To_Text(const VARIANT* value, std::u16string& text) {
    if (value == nullptr || value->vt != VT_BSTR)
        return false;
    text = To_U16(value->bstrVal);
    return true;
}

// Base of the objects handed to clients: it counts references and turns Invoke into a call of
// Member. The count starts at 1 for the creator, so a new object is passed on without AddRef, and
// the last Release deletes it. Objects therefore have to be created with new.
class Dispatch_Object : public IDispatch {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count is copied first because the member is gone after delete.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT Invoke(DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   [[maybe_unused]] UINT* argument_error) override {
        // The result is initialised, not cleared: what it held before is not freed, so the client
        // passes an empty one. A failed call thus leaves it VT_EMPTY.
        if (result != nullptr)
            VariantInit(result);
        Call call(flags, params, result, exception);
        return Member(member, call);
    }

protected:
    virtual HRESULT Member(DISPID member, Call& call) = 0;

private:
    ULONG references_ = 1;
};

// How a range was obtained. Cells is an address given by the client; the other two come from
// EntireColumn and EntireRow and are cut back to the cells in use when contents or formats are
// written.
enum class Range_Shape { Cells, Entire_Columns, Entire_Rows };

class Range_Object;

// Font and Interior of a range: their puts act on every cell of the range.
class Font_Object : public Dispatch_Object {
public:
    Font_Object(std::shared_ptr<Book_State> book, int sheet, Cell_Area area)
        : book_(std::move(book)), sheet_(sheet), area_(area) {}

protected:
    // Handles puts of Bold, Size and Color. A known member with the wrong access or a value that
    // is not a number gives a type mismatch; other members are reported as not found.
    HRESULT Member(DISPID member, Call& call) override {
        double number = 0.0;
        if (!call.Put() || !To_Double(call.Put_Value(), number))
            return member == kFont_Bold || member == kFont_Size || member == kColor ? DISP_E_TYPEMISMATCH
                                                                                    : DISP_E_MEMBERNOTFOUND;
        // Checked before the loop, so a bad size changes no cell.
        if (member == kFont_Size && (number < 1.0 || number > 409.0))
            return call.Raise(CString("字号须在 1 到 409 之间"));
        Sheet& sheet = book_->book.Sheets()[sheet_];
        for (int row = area_.first_row; row <= area_.last_row; ++row) {
            for (int column = area_.first_column; column <= area_.last_column; ++column) {
                Cell& cell = sheet.At(row, column);
                // Bold takes any number other than 0 as true, which covers automation's -1. A
                // colour keeps its low 24 bits, which is what a COLORREF holds: 255 is pure red.
                if (member == kFont_Bold)
                    cell.bold = number != 0.0;
                else if (member == kFont_Size)
                    cell.font_size = number;
                else if (member == kColor)
                    cell.font_colour = static_cast<COLORREF>(static_cast<long long>(number) & 0xFFFFFF);
                else
                    return DISP_E_MEMBERNOTFOUND;
            }
        }
        return S_OK;
    }

private:
    std::shared_ptr<Book_State> book_;
    int sheet_;
    Cell_Area area_;
};

class Interior_Object : public Dispatch_Object {
public:
    Interior_Object(std::shared_ptr<Book_State> book, int sheet, Cell_Area area)
        : book_(std::move(book)), sheet_(sheet), area_(area) {}

protected:
    // Color is the one member here, and it can be put but not read.
    HRESULT Member(DISPID member, Call& call) override {
        if (member != kColor)
            return DISP_E_MEMBERNOTFOUND;
        double number = 0.0;
        if (!call.Put() || !To_Double(call.Put_Value(), number))
            return DISP_E_TYPEMISMATCH;
        Sheet& sheet = book_->book.Sheets()[sheet_];
        // The area was fixed when the client fetched Interior, so cells added to the sheet later
        // are outside it if the range was a whole column or row.
        for (int row = area_.first_row; row <= area_.last_row; ++row)
            for (int column = area_.first_column; column <= area_.last_column; ++column)
                sheet.At(row, column).fill = static_cast<COLORREF>(static_cast<long long>(number) & 0xFFFFFF);
        return S_OK;
    }

private:
    std::shared_ptr<Book_State> book_;
    int sheet_;
    Cell_Area area_;
};

// The grid's size: whole columns and rows stop at the cells written so far.
constexpr int kLast_Row = 1048575;
// Both limits count from 0, which makes 1,048,576 rows by 16,384 columns.
constexpr int kLast_Column = 16383;

// A block of cells on one sheet. Contents and formats go through Written_Area, while widths and
// heights use area_ itself, since they belong to columns and rows and not to cells.
class Range_Object : public Dispatch_Object {
public:
    Range_Object(std::shared_ptr<Book_State> book, int sheet, Cell_Area area, Range_Shape shape)
        : book_(std::move(book)), sheet_(sheet), area_(area), shape_(shape) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        // The handle holds an index and looks the sheet up on each call, so it keeps no reference
        // into the book's list between calls.
        Sheet& sheet = book_->book.Sheets()[sheet_];
        switch (member) {
        case kRange_Value2:
            return Put_Value(sheet, call);
        case kRange_Formula:
            return Put_Formula(sheet, call);
        case kRange_Number_Format: {
            std::u16string format;
            if (!call.Put() || !To_Text(call.Put_Value(), format))
                return DISP_E_TYPEMISMATCH;
            // Converted once, outside the loop over the cells.
            std::string utf8 = ::Utf16ToUtf8(format);
            For_Each_Written_Cell(sheet, [&](Cell& cell) { cell.number_format = utf8; });
            return S_OK;
        }
        case kRange_Merge:
            // A whole column or row would have to be cut to the used cells first, so a merge is
            // refused for it.
            if (shape_ != Range_Shape::Cells)
                return call.Raise(CString("整行或整列不能合并"));
            sheet.Merge(area_);
            return S_OK;
        case kRange_Horizontal_Alignment:
        case kRange_Vertical_Alignment:
            return Put_Alignment(sheet, member, call);
        case kRange_Font:
            if (!call.Get())
                return DISP_E_MEMBERNOTFOUND;
            // Written_Area is worked out now: for a whole column on a sheet used down to row 10,
            // the Font object covers rows 1 to 10 even if row 11 is filled before the font is put.
            return call.Return_Object(new Font_Object(book_, sheet_, Written_Area(sheet)));
        case kRange_Interior:
            if (!call.Get())
                return DISP_E_MEMBERNOTFOUND;
            return call.Return_Object(new Interior_Object(book_, sheet_, Written_Area(sheet)));
        case kRange_Border_Around:
            return Border_Around(sheet, call);
        // Keeps the columns and widens the rows to the full grid: from B2:D5 it gives columns B to
        // D. The new shape is what lets AutoFit accept the range and makes Written_Area cut its
        // rows.
        case kRange_Entire_Column:
            return call.Return_Object(new Range_Object(
                book_, sheet_, Cell_Area{0, area_.first_column, kLast_Row, area_.last_column},
                Range_Shape::Entire_Columns));
        case kRange_Entire_Row:
            return call.Return_Object(
                new Range_Object(book_, sheet_, Cell_Area{area_.first_row, 0, area_.last_row, kLast_Column},
                                 Range_Shape::Entire_Rows));
        // A put sets the width of each column in the area after checking the range 0 to 255; a
        // read gives the first column's width, even where the others differ.
        case kRange_Column_Width: {
            if (call.Put()) {
                double width = 0.0;
                if (!To_Double(call.Put_Value(), width))
                    return DISP_E_TYPEMISMATCH;
                if (width < 0.0 || width > 255.0)
                    return call.Raise(CString("列宽须在 0 到 255 之间"));
                for (int column = area_.first_column; column <= area_.last_column; ++column)
                    sheet.Set_Column_Width(column, width);
                return S_OK;
            }
            return call.Return_Double(sheet.Column_Width(area_.first_column));
        }
        // Works as ColumnWidth does, for rows, with 409 as the upper limit; a read gives the first
        // row's height.
        case kRange_Row_Height: {
            if (call.Put()) {
                double height = 0.0;
                if (!To_Double(call.Put_Value(), height))
                    return DISP_E_TYPEMISMATCH;
                if (height < 0.0 || height > 409.0)
                    return call.Raise(CString("行高须在 0 到 409 之间"));
                for (int row = area_.first_row; row <= area_.last_row; ++row)
                    sheet.Set_Row_Height(row, height);
                return S_OK;
            }
            return call.Return_Double(sheet.Row_Height(area_.first_row));
        }
        // The client has to go through EntireColumn; a plain block or whole rows are refused.
        case kRange_Auto_Fit:
            if (shape_ != Range_Shape::Entire_Columns)
                return call.Raise(CString("只有整列可以自动调整列宽"));
            for (int column = area_.first_column; column <= area_.last_column; ++column)
                sheet.Auto_Fit_Column(column);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Whole columns and rows reach only as far as the cells written so far, so that formatting
    // them does not create a million cells.
    Cell_Area Written_Area(const Sheet& sheet) const {
        // A plain block is used as given, even where its cells are still blank.
        if (shape_ == Range_Shape::Cells)
            return area_;
        Cell_Area area = area_;
        // Starting from 0 leaves one row or column on an empty sheet, so the area does not turn
        // out empty or reversed.
        int last = 0;
        // The key is a row and column pair. The furthest cell of the whole sheet counts, not just
        // of this range: if column C is used down to row 20, formatting the whole of column A
        // covers rows 1 to 20.
        for (const auto& [place, cell] : sheet.Cells())
            last = std::max(last, shape_ == Range_Shape::Entire_Columns ? place.first : place.second);
        if (shape_ == Range_Shape::Entire_Columns)
            area.last_row = last;
        else
            area.last_column = last;
        return area;
    }

    // Runs the action on each cell of the cut-back area. At is called for blank cells inside it
    // too, so they also take the format.
    template <class Action> void For_Each_Written_Cell(Sheet& sheet, Action action) {
        Cell_Area area = Written_Area(sheet);
        for (int row = area.first_row; row <= area.last_row; ++row)
            for (int column = area.first_column; column <= area.last_column; ++column)
                action(sheet.At(row, column));
    }

    // Writes one value into the whole area. Its kind is settled before the first cell is touched,
    // so a type that cannot be stored changes nothing.
    HRESULT Put_Value(Sheet& sheet, Call& call) {
        if (!call.Put())
            return DISP_E_MEMBERNOTFOUND;
        const VARIANT* value = call.Put_Value();
        if (value == nullptr)
            return DISP_E_PARAMNOTFOUND;
        std::u16string text;
        double number = 0.0;
        bool is_text = To_Text(value, text);
        bool is_number = !is_text && To_Double(value, number);
        // Putting an empty or null value is how a client erases contents.
        bool is_empty = value->vt == VT_EMPTY || value->vt == VT_NULL;
        if (!is_text && !is_number && !is_empty)
            return DISP_E_TYPEMISMATCH;
        Cell_Area area = Written_Area(sheet);
        for (int row = area.first_row; row <= area.last_row; ++row) {
            for (int column = area.first_column; column <= area.last_column; ++column) {
                if (is_text) {
                    sheet.Put_Text(row, column, text);
                } else if (is_number) {
                    sheet.Put_Number(row, column, number);
                } else {
                    // Only the contents go; bold, fill, number format and the other formats stay
                    // on the cell.
                    Cell& cell = sheet.At(row, column);
                    cell.kind = Cell::Kind::Empty;
                    cell.text.clear();
                    cell.formula.clear();
                }
            }
        }
        return S_OK;
    }

    // Takes a text. One that starts with = is parsed as a formula for a single cell, and a text
    // without it goes into the area's first cell as plain text.
    HRESULT Put_Formula(Sheet& sheet, Call& call) {
        std::u16string text;
        if (!call.Put() || !To_Text(call.Put_Value(), text))
            return DISP_E_TYPEMISMATCH;
        std::string formula = ::Utf16ToUtf8(text);
        if (formula.empty() || formula[0] != '=') {
            sheet.Put_Text(area_.first_row, area_.first_column, text);
            return S_OK;
        }
        // Refused before the sheet is touched, so a formula for a block leaves its cells as they
        // were.
        if (shape_ != Range_Shape::Cells || area_.first_row != area_.last_row ||
            area_.first_column != area_.last_column)
            return call.Raise(CString("公式只能写入单个单元格"));
        if (!sheet.Put_Formula(area_.first_row, area_.first_column, formula))
            return call.Raise(CString("无法识别的公式：") + CString(text));
        return S_OK;
    }

    // Serves both directions: the member tells which set of codes applies, and the centre code is
    // shared by the two. An unknown code raises an error before a cell is changed.
    HRESULT Put_Alignment(Sheet& sheet, DISPID member, Call& call) {
        double number = 0.0;
        if (!call.Put() || !To_Double(call.Put_Value(), number))
            return DISP_E_TYPEMISMATCH;
        // A fraction is cut off, so the number is compared as a whole code.
        auto code = static_cast<LONG>(number);
        if (member == kRange_Horizontal_Alignment) {
            Horizontal_Alignment alignment;
            if (code == kAlign_Left)
                alignment = Horizontal_Alignment::Left;
            else if (code == kAlign_Right)
                alignment = Horizontal_Alignment::Right;
            else if (code == kAlign_Centre)
                alignment = Horizontal_Alignment::Centre;
            else if (code == kAlign_General)
                alignment = Horizontal_Alignment::General;
            else
                return call.Raise(CString("无效的水平对齐方式"));
            For_Each_Written_Cell(sheet, [&](Cell& cell) { cell.horizontal = alignment; });
        } else {
            Vertical_Alignment alignment;
            if (code == kAlign_Top)
                alignment = Vertical_Alignment::Top;
            else if (code == kAlign_Centre)
                alignment = Vertical_Alignment::Centre;
            else if (code == kAlign_Bottom)
                alignment = Vertical_Alignment::Bottom;
            else
                return call.Raise(CString("无效的垂直对齐方式"));
            For_Each_Written_Cell(sheet, [&](Cell& cell) { cell.vertical = alignment; });
        }
        return S_OK;
    }

    // BorderAround(LineStyle, Weight, ColorIndex, Color): a Color other than 0 wins over the index.
    HRESULT Border_Around(Sheet& sheet, Call& call) {
        // These values stand for arguments the client leaves out: line style 1, weight 2, colour
        // index 1 and no colour of its own.
        double line_style = 1.0;
        double weight = 2.0;
        double colour_index = 1.0;
        double colour = 0.0;
        const VARIANT* argument = call.Argument(0);
        if (argument != nullptr && !To_Double(argument, line_style))
            return DISP_E_TYPEMISMATCH;
        // An argument left out keeps its default, but one that is present and not a number fails
        // the call before a border is drawn.
        if ((argument = call.Argument(1)) != nullptr && !To_Double(argument, weight))
            return DISP_E_TYPEMISMATCH;
        if ((argument = call.Argument(2)) != nullptr && !To_Double(argument, colour_index))
            return DISP_E_TYPEMISMATCH;
        if ((argument = call.Argument(3)) != nullptr && !To_Double(argument, colour))
            return DISP_E_TYPEMISMATCH;
        Cell_Border border;
        border.line = Border_Line_From(static_cast<int>(line_style), static_cast<int>(weight));
        border.colour = colour != 0.0 ? static_cast<COLORREF>(static_cast<long long>(colour) & 0xFFFFFF)
                                      : Colour_From_Index(static_cast<int>(colour_index));
        // For whole columns or rows the frame runs around the used part, not to the edge of the
        // grid.
        sheet.Border_Around(Written_Area(sheet), border);
        return S_OK;
    }

    std::shared_ptr<Book_State> book_;
    int sheet_;
    Cell_Area area_;
    Range_Shape shape_;
};

// "C12", or "A1:H1" in one text.
bool Parse_Area(const std::u16string& text, Cell_Area& area) {
    std::string address = ::Utf16ToUtf8(text);
    size_t colon = address.find(':');
    int row1 = 0;
    int column1 = 0;
    int row2 = 0;
    int column2 = 0;
    // A single address gives an area whose two corners are the same cell.
    if (colon == std::string::npos) {
        if (!Parse_Cell_Address(address, row1, column1))
            return false;
        row2 = row1;
        column2 = column1;
    } else if (!Parse_Cell_Address(address.substr(0, colon), row1, column1) ||
               !Parse_Cell_Address(address.substr(colon + 1), row2, column2)) {
        return false;
    }
    // The corners may come in either order: "H1:A3" gives the same area as "A1:H3". On a bad
    // address the caller's area is left untouched.
    area = Cell_Area{std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
                     std::max(column1, column2)};
    return true;
}

// A name has 1 to 31 UTF-16 units, no apostrophe at either end and none of the listed characters,
// so "Q1/Q2" is refused and "Q1-Q2" is accepted.
bool Valid_Sheet_Name(const std::u16string& name) {
    if (name.empty() || name.size() > 31 || name.front() == u'\'' || name.back() == u'\'')
        return false;
    return name.find_first_of(u":\\/?*[]") == std::u16string::npos;
}

// A handle on one sheet by its position in the book; it makes ranges, reads or changes the name
// and picks the active sheet.
class Worksheet_Object : public Dispatch_Object {
public:
    Worksheet_Object(std::shared_ptr<Book_State> book, int sheet) : book_(std::move(book)), sheet_(sheet) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        Sheet& sheet = book_->book.Sheets()[sheet_];
        switch (member) {
        case kWorksheet_Range: {
            std::u16string first;
            std::u16string second;
            if (!To_Text(call.Argument(0), first))
                return DISP_E_TYPEMISMATCH;
            Cell_Area area;
            if (!Parse_Area(first, area))
                return call.Raise(CString("无效的单元格地址：") + CString(first));
            // With a second argument the range is the smallest block that holds both: "A1:B2" with
            // "D4" gives A1:D4.
            if (call.Argument(1) != nullptr) {
                Cell_Area other;
                if (!To_Text(call.Argument(1), second) || !Parse_Area(second, other))
                    return call.Raise(CString("无效的单元格地址：") + CString(second));
                area = Cell_Area{std::min(area.first_row, other.first_row),
                                 std::min(area.first_column, other.first_column),
                                 std::max(area.last_row, other.last_row),
                                 std::max(area.last_column, other.last_column)};
            }
            return call.Return_Object(new Range_Object(book_, sheet_, area, Range_Shape::Cells));
        }
        case kWorksheet_Name: {
            if (!call.Put())
                return call.Return_Text(sheet.Name());
            std::u16string name;
            if (!To_Text(call.Put_Value(), name))
                return DISP_E_TYPEMISMATCH;
            if (!Valid_Sheet_Name(name))
                return call.Raise(CString("工作表名称“") + CString(name) + CString("”无效"));
            // Names are compared without regard to case, as the lookup in Worksheets does, so that
            // a name leads to one sheet. The sheet itself is skipped, which lets "data" be renamed
            // to "Data".
            for (size_t i = 0; i < book_->book.Sheets().size(); ++i)
                if (static_cast<int>(i) != sheet_ &&
                    CString(book_->book.Sheets()[i].Name()).CompareNoCase(CString(name)) == 0)
                    return call.Raise(CString("工作表名称“") + CString(name) + CString("”已被使用"));
            sheet.Set_Name(name);
            return S_OK;
        }
        case kWorksheet_Activate:
            book_->book.Set_Active_Sheet(sheet_);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::shared_ptr<Book_State> book_;
    int sheet_;
};

// Finds a sheet by number or by name and reports how many there are.
class Worksheets_Object : public Dispatch_Object {
public:
    explicit Worksheets_Object(std::shared_ptr<Book_State> book) : book_(std::move(book)) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        auto& sheets = book_->book.Sheets();
        if (member == kCount)
            return call.Return_Double(static_cast<double>(sheets.size()));
        if (member != kWorksheets_Item)
            return DISP_E_MEMBERNOTFOUND;
        double number = 0.0;
        std::u16string name;
        // The number counts from 1, so 1 gives the first sheet and 0 is a bad index. A text "1" is
        // no number here and is looked up as a name.
        if (To_Double(call.Argument(0), number)) {
            int index = static_cast<int>(number);
            if (index < 1 || index > static_cast<int>(sheets.size()))
                return DISP_E_BADINDEX;
            return call.Return_Object(new Worksheet_Object(book_, index - 1));
        }
        if (To_Text(call.Argument(0), name)) {
            for (size_t i = 0; i < sheets.size(); ++i)
                if (CString(sheets[i].Name()).CompareNoCase(CString(name)) == 0)
                    return call.Return_Object(new Worksheet_Object(book_, static_cast<int>(i)));
            return DISP_E_BADINDEX;
        }
        return DISP_E_TYPEMISMATCH;
    }

private:
    std::shared_ptr<Book_State> book_;
};

class Workbook_Object : public Dispatch_Object {
public:
    explicit Workbook_Object(std::shared_ptr<Book_State> book) : book_(std::move(book)) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        if (member != kWorkbook_Worksheets || !call.Get())
            return DISP_E_MEMBERNOTFOUND;
        return call.Return_Object(new Worksheets_Object(book_));
    }

private:
    std::shared_ptr<Book_State> book_;
};

// Counts the application's books and adds new ones; opening an existing file is not offered.
class Workbooks_Object : public Dispatch_Object {
public:
    explicit Workbooks_Object(std::shared_ptr<Application_State> application)
        : application_(std::move(application)) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        if (member == kCount)
            return call.Return_Double(static_cast<double>(application_->books.size()));
        if (member != kWorkbooks_Add)
            return DISP_E_MEMBERNOTFOUND;
        // Add's optional argument would name a template, so a call that passes one is refused.
        if (call.Argument(0) != nullptr)
            return call.Raise(CString("只能新建空白工作簿"));
        auto book = std::make_shared<Book_State>();
        // A new book starts with one sheet, so a client can ask for Worksheets(1) at once.
        book->book.Sheets().emplace_back(u"Sheet1");
        // The application keeps its own share, so the book is still there to be shown after the
        // client has released its workbook object.
        application_->books.push_back(book);
        return call.Return_Object(new Workbook_Object(book));
    }

private:
    std::shared_ptr<Application_State> application_;
};

std::vector<CString>& Shown_Paths() {
    static std::vector<CString> paths;
    return paths;
}

// The folder of this session's books: made afresh in the user's temporary folder, so that no
// other user can have placed a file or a link where a book goes. It is kept when the session
// ends, since a book handed to the user may still be open in a desktop program. Made again when the temporary
// folder changes or the folder is gone; empty, with the last error set, when it cannot be made.
CString Books_Folder() {
    static CString parent;
    static CString folder;
    const CString temp = host::os::TempFolder();
    // The folder is checked again on each call, since it can be removed or replaced while the
    // process runs. A failed creation leaves the name empty, so the next call tries again.
    if (temp != parent || folder.IsEmpty() || !host::os::IsPrivateFolder(folder)) {
        parent = temp;
        folder = host::os::CreateKeptPrivateFolder(temp, CString("quorlin-books-"));
    }
    return folder;
}

// A file name from the book's first sheet that no file in the folder has yet.
CString New_Book_Path(const CString& folder, const Book& book) {
    CString base = book.Sheets().empty() ? CString("工作簿") : CString(book.Sheets().front().Name());
    // A sheet name may hold characters such as < or | that a file name on the platform may not:
    // "Plan<1>" becomes "Plan_1_".
    for (wchar_t bad : {L'/', L'\\', L':', L'*', L'?', L'"', L'<', L'>', L'|'})
        base.Replace(bad, L'_');
    // A name made of spaces is empty after trimming, so the default name takes its place.
    base.Trim();
    if (base.IsEmpty())
        base = CString("工作簿");
    // The first try has no number and later ones count from 2: "Sheet1.xlsx", then
    // "Sheet1(2).xlsx", then "Sheet1(3).xlsx".
    for (int number = 1;; ++number) {
        CString name = base;
        if (number > 1)
            name.AppendFormat(L"(%d)", number);
        CString path = host::os::PathJoin(folder, name + CString(".xlsx"));
        if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
            return path;
    }
}

// The root of the object model. Each one has its own list of books, so two applications created by
// clients don't see each other's workbooks.
class Application_Object : public Dispatch_Object {
public:
    Application_Object() : state_(std::make_shared<Application_State>()) {}

protected:
    HRESULT Member(DISPID member, Call& call) override {
        switch (member) {
        case kApplication_Workbooks:
            if (!call.Get())
                return DISP_E_MEMBERNOTFOUND;
            return call.Return_Object(new Workbooks_Object(state_));
        case kApplication_Visible: {
            if (!call.Put())
                return call.Return_Bool(state_->visible);
            double number = 0.0;
            if (!To_Double(call.Put_Value(), number))
                return DISP_E_TYPEMISMATCH;
            state_->visible = number != 0.0;
            // Putting true again is allowed and shows the books added since; putting false changes
            // the flag and closes nothing.
            return state_->visible ? Show_Books(call) : S_OK;
        }
        case kApplication_User_Control: {
            if (!call.Put())
                return call.Return_Bool(state_->user_control);
            double number = 0.0;
            if (!To_Double(call.Put_Value(), number))
                return DISP_E_TYPEMISMATCH;
            state_->user_control = number != 0.0;
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Each book not shown yet goes to a new file in this session's books folder, opened with its
    // program.
    HRESULT Show_Books(Call& call) {
        constexpr int kShow_Normal = 1;
        for (auto& book : state_->books) {
            if (book->shown)
                continue;
            const CString folder = Books_Folder();
            if (folder.IsEmpty()) {
                const std::string temp = host::os::TempFolder().ToUtf8();
                const host::os::SafeWriteError error = GetLastError() == ERROR_ACCESS_DENIED
                                                           ? host::os::SafeWriteError::AccessDenied
                                                           : host::os::SafeWriteError::Failed;
                return call.Raise(CString("电子表格无法保存：") +
                                  CString::FromUtf8(host::os::SafeWriteMessage(error, temp)));
            }
            CString path = New_Book_Path(folder, book->book);
            std::string message;
            // The first failure ends the call. Books saved before it stay marked as shown, and
            // this one is tried again the next time Visible is put true.
            if (!book->book.Save(path.ToUtf8(), message))
                return call.Raise(CString("电子表格无法保存：") + CString(message.c_str()));
            // Set once the file is written, so that a later put does not save and open the same
            // book twice.
            book->shown = true;
            Shown_Paths().push_back(path);
            ShellExecute(nullptr, L"open", path, nullptr, nullptr, kShow_Normal);
        }
        return S_OK;
    }

    std::shared_ptr<Application_State> state_;
};

// Holds the applications marked as missing, not those present, so the known ones count as
// installed until SetApplicationInstalled says otherwise.
std::set<std::u16string>& Missing_Applications() {
    static std::set<std::u16string> missing;
    return missing;
}

// Gives ProgIDs one spelling for the set: "Excel.Application" and "excel.application" both become
// "EXCEL.APPLICATION".
std::u16string Upper(const CString& text) {
    CString upper = text;
    upper.MakeUpper();
    return upper.Utf16();
}

} // namespace

// Affects later creations; application objects already handed out go on working.
void SetApplicationInstalled(const CString& prog_id, bool installed) {
    if (installed)
        Missing_Applications().erase(Upper(prog_id));
    else
        Missing_Applications().insert(Upper(prog_id));
}

bool IsApplicationInstalled(const CString& prog_id) {
    std::u16string key = Upper(prog_id);
    // Other ProgIDs are not served here, even after SetApplicationInstalled was called with true
    // for them.
    if (key != u"EXCEL.APPLICATION" && key != u"KET.APPLICATION")
        return false;
    return Missing_Applications().count(key) == 0;
}

// Refers to the live list, which grows as books are shown, so a caller who needs a fixed state has
// to copy it.
const std::vector<CString>& ShownBookPaths() {
    return Shown_Paths();
}

} // namespace host::office

// Makes a new application object whose single reference passes to the caller. After the check of
// the output pointer, that pointer is set to null first, so a failed call leaves no stale object
// behind.
HRESULT CreateDispatchFromProgID(LPCOLESTR prog_id, IDispatch** dispatch) {
    if (dispatch == nullptr)
        return E_POINTER;
    *dispatch = nullptr;
    if (prog_id == nullptr)
        return CO_E_CLASSSTRING;
    if (!host::office::IsApplicationInstalled(CString(prog_id)))
        return REGDB_E_CLASSNOTREG;
    *dispatch = new host::office::Application_Object();
    return S_OK;
}
