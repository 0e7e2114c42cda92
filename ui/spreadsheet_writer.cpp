/*
 * Fills a spreadsheet through late-bound IDispatch calls. Open walks from the application to a new
 * book and its first sheet, keeping each object in m_handles; Select_Range then sets the current
 * range, on which the cell methods act. Calls on these objects go through Invoke, which sets
 * m_failed at the first failure and refuses everything after it. Callers can therefore issue a run
 * of puts unchecked and ask Failed at the end. Open has to come first, since an unattached handle
 * counts as a failure.
 */
#include "ui/spreadsheet_writer.h"

#include "host/gui/message_box.h"
#include "host/office/dispatch.h"
#include "shell/messages.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dispatch identifiers of the spreadsheet object model.
constexpr DISPID kId_Workbooks = 0x23C;
constexpr DISPID kId_Add = 0xB5;
constexpr DISPID kId_Worksheets = 0x1EE;
constexpr DISPID kId_Item = 0xAA;
constexpr DISPID kId_Range = 0xC5;
constexpr DISPID kId_Name = 0x6E;
constexpr DISPID kId_Activate = 0x130;
constexpr DISPID kId_Value2 = 0x56C;
constexpr DISPID kId_Formula = 0x105;
constexpr DISPID kId_NumberFormat = 0xC1;
constexpr DISPID kId_Merge = 0x234;
constexpr DISPID kId_HorizontalAlignment = 0x88;
constexpr DISPID kId_VerticalAlignment = 0x89;
constexpr DISPID kId_Font = 0x92;
constexpr DISPID kId_Bold = 0x60;
constexpr DISPID kId_Size = 0x68;
constexpr DISPID kId_Color = 0x63;
constexpr DISPID kId_Interior = 0x81;
constexpr DISPID kId_BorderAround = 0x42B;
constexpr DISPID kId_EntireColumn = 0xF6;
constexpr DISPID kId_EntireRow = 0xF7;
constexpr DISPID kId_ColumnWidth = 0xF2;
constexpr DISPID kId_RowHeight = 0x110;
constexpr DISPID kId_AutoFit = 0xED;
constexpr DISPID kId_Visible = 0x22E;
constexpr DISPID kId_UserControl = 0x4BA;

constexpr LONG kAlign_Left = -4131;
constexpr LONG kAlign_Right = -4152;
constexpr LONG kAlign_Centre = -4108;

// This helper and those down to Missing_Value build variants that own no memory, so they can be
// copied freely and need no VariantClear.
VARIANT Short_Value(SHORT value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT Long_Value(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT Colour_Value(COLORREF value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UI4;
    v.ulVal = value;
    return v;
}

VARIANT Double_Value(double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT Bool_Value(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool must not be stored directly.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

// Automation's way of leaving out an optional argument: an error variant holding
// DISP_E_PARAMNOTFOUND.
VARIANT Missing_Value() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// A text argument; the text is freed when the argument goes out of scope.
class Text_Value {
public:
    explicit Text_Value(const CString& text) : m_text(SysAllocString(text.GetString())) {}
    ~Text_Value() { SysFreeString(m_text); }
    // A copy would free the same string twice.
    Text_Value(const Text_Value&) = delete;
    Text_Value& operator=(const Text_Value&) = delete;
    // The variant only borrows the string. A temporary Text_Value in an argument list lives until
    // the full call has returned, which is long enough; the variant must not be cleared or kept
    // beyond that.
    operator VARIANT() const {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = m_text;
        return v;
    }

private:
    BSTR m_text;
};

} // namespace

CString Spreadsheet_Column_Name(int column) {
    // 702 is 26 one-letter names plus 26 * 26 two-letter names.
    if (column < 1 || column > 702)
        return CString();
    if (column <= 26)
        return CString(static_cast<wchar_t>(L'A' + column - 1));
    // There is no zero digit, hence the - 1 on both letters. Column 28 gives 27 / 26 - 1 = 0 and
    // 27 % 26 = 1, so "AB"; column 52 gives 0 and 25, so "AZ"; column 53 gives 1 and 0, so "BA".
    CString name(static_cast<wchar_t>(L'A' + (column - 1) / 26 - 1));
    name += static_cast<wchar_t>(L'A' + (column - 1) % 26);
    return name;
}

CString Spreadsheet_Address(int column, int row) {
    CString address;
    address.Format(L"%s%d", Spreadsheet_Column_Name(column), row);
    return address;
}

int Capped_Column_Width(double fitted, int extra) {
    // A fitted width of 8.43 with 2 extra gives 10.43, so 10; 250 with 2 extra is capped at 200.
    return static_cast<int>(std::trunc(std::min(200.0, fitted + extra)));
}

// An object returned through object_out carries a reference that the caller must release.
// number_out is written only for a numeric result, so the caller should preset it.
bool Spreadsheet_Writer::Invoke(IDispatch* object, DISPID member, WORD flags,
                                std::initializer_list<VARIANT> arguments, IDispatch** object_out,
                                double* number_out) {
    if (m_failed)
        return false;
    // Happens when a handle was never attached, for example a put before any Select_Range.
    if (object == nullptr) {
        m_failed = true;
        return false;
    }
    // The platform passes arguments last first; a put names its value.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    // A range from "A1" to "C1" is passed as "C1", "A1". The copies are shallow, so the strings
    // still belong to the caller's arguments.
    std::reverse(reversed.begin(), reversed.end());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // Automation expects the new value of a property put to be named DISPID_PROPERTYPUT; with it
    // unnamed the put would be rejected.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argument_error = 0;
    HRESULT hr = object->Invoke(member, flags, &params, &result, &exception, &argument_error);
    if (FAILED(hr)) {
        m_failed = true;
        CString text;
        // The application's own description is preferred; the member and error codes are shown
        // only when it gave none.
        if (exception.bstrDescription != nullptr)
            text = CString(exception.bstrDescription);
        else
            text.Format(L"电子表格操作失败（成员 0x%X，错误 0x%08X）", static_cast<unsigned>(member),
                        static_cast<unsigned>(hr));
        // The caller of Invoke owns these three strings. SysFreeString accepts null, so unset ones
        // need no test.
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        VariantClear(&result);
        return false;
    }
    if (object_out != nullptr) {
        // A call can succeed and still return no object, which would leave the caller with nothing
        // to attach.
        if (result.vt != VT_DISPATCH || result.pdispVal == nullptr) {
            VariantClear(&result);
            m_failed = true;
            AfxMessageBox(CString("电子表格没有返回所需的对象。"), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        *object_out = result.pdispVal;
        // The result is deliberately not cleared here: its reference now belongs to the caller.
        return true;
    }
    if (number_out != nullptr) {
        if (result.vt == VT_R8)
            *number_out = result.dblVal;
        else if (result.vt == VT_I4)
            *number_out = result.lVal;
        else if (result.vt == VT_I2)
            *number_out = result.iVal;
    }
    // Releases a result nobody asked for, such as a string or an object returned by a method.
    VariantClear(&result);
    return true;
}

bool Spreadsheet_Writer::Get_Object(Handle from, DISPID member, Handle into) {
    IDispatch* object = nullptr;
    if (!Invoke(m_handles[from].m_lpDispatch, member, DISPATCH_PROPERTYGET, {}, &object))
        return false;
    // The handle takes over the reference from Invoke and releases the object it held before.
    m_handles[into].AttachDispatch(object);
    return true;
}

bool Spreadsheet_Writer::Put(Handle on, DISPID member, const VARIANT& value) {
    return Invoke(m_handles[on].m_lpDispatch, member, DISPATCH_PROPERTYPUT, {value});
}

// A put on an object the current range hands out (Font, Interior, EntireColumn, EntireRow).
bool Spreadsheet_Writer::Put_On_Child(DISPID child, DISPID member, const VARIANT& value) {
    IDispatch* object = nullptr;
    if (!Invoke(m_handles[kRange].m_lpDispatch, child, DISPATCH_PROPERTYGET, {}, &object))
        return false;
    // Releases the child object on return, whether or not the put succeeds.
    COleDispatchDriver holder(object);
    return Invoke(object, member, DISPATCH_PROPERTYPUT, {value});
}

bool Spreadsheet_Writer::Open() {
    if (!m_handles[kApplication].CreateDispatch(L"Excel.Application") &&
        !m_handles[kApplication].CreateDispatch(L"Ket.Application")) {
        Show_Message(CString("未找到 Excel 软件，请先安装 Excel !"), CString("Zenkor"), MB_OK);
        // CreateDispatch does not go through Invoke, so the failure has to be recorded here to
        // stop later calls.
        m_failed = true;
        return false;
    }
    if (!Get_Object(kApplication, kId_Workbooks, kWorkbooks))
        return false;
    IDispatch* book = nullptr;
    // The optional template argument is left out, which gives a plain new book.
    if (!Invoke(m_handles[kWorkbooks].m_lpDispatch, kId_Add, DISPATCH_METHOD, {Missing_Value()}, &book))
        return false;
    m_handles[kWorkbook].AttachDispatch(book);
    if (!Get_Object(kWorkbook, kId_Worksheets, kWorksheets))
        return false;
    return First_Sheet();
}

// Fetches sheet 1 again (the collection counts from 1) and makes it the current sheet, replacing
// the handle held before.
bool Spreadsheet_Writer::First_Sheet() {
    IDispatch* sheet = nullptr;
    if (!Invoke(m_handles[kWorksheets].m_lpDispatch, kId_Item, DISPATCH_PROPERTYGET, {Short_Value(1)},
                &sheet))
        return false;
    m_handles[kWorksheet].AttachDispatch(sheet);
    return true;
}

void Spreadsheet_Writer::Select_Range(int column1, int row1, int column2, int row2) {
    CString first = Spreadsheet_Address(column1, row1);
    // The range is requested by two corners, so a single cell passes the same address twice; row2
    // is then ignored.
    CString second = column2 == -1 ? first : Spreadsheet_Address(column2, row2);
    IDispatch* range = nullptr;
    // If this fails, kRange still holds the previous range, but m_failed keeps later puts from
    // writing into it.
    if (Invoke(m_handles[kWorksheet].m_lpDispatch, kId_Range, DISPATCH_PROPERTYGET,
               {Text_Value(first), Text_Value(second)}, &range))
        m_handles[kRange].AttachDispatch(range);
}

void Spreadsheet_Writer::Put_Text(const CString& text) {
    Put(kRange, kId_Value2, Text_Value(text));
}

void Spreadsheet_Writer::Put_Value(double number) {
    Put(kRange, kId_Value2, Double_Value(number));
}

void Spreadsheet_Writer::Put_Formula(const CString& formula) {
    Put(kRange, kId_Formula, Text_Value(formula));
}

void Spreadsheet_Writer::Set_Number_Format(const CString& format) {
    Put(kRange, kId_NumberFormat, Text_Value(format));
}

void Spreadsheet_Writer::Merge() {
    // The argument is Across; 0 merges the whole range into one cell instead of each row
    // separately.
    Invoke(m_handles[kRange].m_lpDispatch, kId_Merge, DISPATCH_METHOD, {Long_Value(0)});
}

void Spreadsheet_Writer::Set_Alignment(int mode) {
    LONG horizontal = mode == 0 ? kAlign_Left : mode == 2 ? kAlign_Right : kAlign_Centre;
    Put(kRange, kId_HorizontalAlignment, Long_Value(horizontal));
    Put(kRange, kId_VerticalAlignment, Long_Value(kAlign_Centre));
}

void Spreadsheet_Writer::Set_Font(int bold, int size, COLORREF colour) {
    // Any non-zero bold becomes 1. Each of the three puts fetches the Font object anew.
    Put_On_Child(kId_Font, kId_Bold, Short_Value(static_cast<SHORT>(bold != 0 ? 1 : 0)));
    Put_On_Child(kId_Font, kId_Size, Long_Value(size));
    Put_On_Child(kId_Font, kId_Color, Colour_Value(colour));
}

void Spreadsheet_Writer::Set_Fill_Colour(COLORREF colour) {
    Put_On_Child(kId_Interior, kId_Color, Colour_Value(colour));
}

void Spreadsheet_Writer::Set_Borders(int line_style, int weight, int colour_index) {
    VARIANT style = Short_Value(static_cast<SHORT>(line_style));
    // BorderAround draws the outline of the range as a whole, not lines between its cells.
    Invoke(m_handles[kRange].m_lpDispatch, kId_BorderAround, DISPATCH_METHOD,
           {style, Long_Value(weight), Long_Value(colour_index), Long_Value(0)});
}

void Spreadsheet_Writer::Set_Column_Width(int width) {
    // Acts on the whole of each column the range touches, not just the selected cells.
    Put_On_Child(kId_EntireColumn, kId_ColumnWidth, Long_Value(width));
}

void Spreadsheet_Writer::Set_Row_Height(int height) {
    Put_On_Child(kId_EntireRow, kId_RowHeight, Long_Value(height));
}

void Spreadsheet_Writer::Auto_Fit() {
    IDispatch* column = nullptr;
    // Fitting the entire column takes all its cells into account; fitting the range alone would
    // measure only the selected ones.
    if (!Invoke(m_handles[kRange].m_lpDispatch, kId_EntireColumn, DISPATCH_PROPERTYGET, {}, &column))
        return;
    COleDispatchDriver holder(column);
    Invoke(column, kId_AutoFit, DISPATCH_METHOD, {});
}

// Row 1 only serves to name the columns. The current range ends up on the last column handled, so
// select again before writing more cells.
void Spreadsheet_Writer::Fit_Columns_Capped(int first, int last, int extra) {
    Select_Range(first, 1, last, 1);
    Auto_Fit();
    // Select_Range reports nothing, so m_failed is tested here to leave the loop after a failure.
    for (int column = first; column <= last && !m_failed; ++column) {
        // Widths are read one column at a time, because a range of columns with different widths
        // has no single ColumnWidth.
        Select_Range(column, 1);
        double fitted = 0.0;
        if (!Invoke(m_handles[kRange].m_lpDispatch, kId_ColumnWidth, DISPATCH_PROPERTYGET, {}, nullptr,
                    &fitted))
            return;
        Set_Column_Width(Capped_Column_Width(fitted, extra));
    }
}

void Spreadsheet_Writer::Show() {
    Put(kApplication, kId_Visible, Bool_Value(true));
    // Under user control the application stays open when the writer's references are released.
    Put(kApplication, kId_UserControl, Bool_Value(true));
}

void Spreadsheet_Writer::Name_First_Sheet(const CString& name) {
    if (First_Sheet())
        Put(kWorksheet, kId_Name, Text_Value(name));
}

void Spreadsheet_Writer::Activate_First_Sheet() {
    if (First_Sheet())
        Invoke(m_handles[kWorksheet].m_lpDispatch, kId_Activate, DISPATCH_METHOD, {});
}

// Styles the current range, so Select_Range must come first. The row height applies to the entire
// rows, beyond the block's own columns.
void Spreadsheet_Writer::Style_Block(int bold, int size, int row_height) {
    Set_Borders(1, 3, 1);
    Set_Font(bold, size, 0);
    Set_Alignment(1);
    Set_Row_Height(row_height);
}
