#pragma once
// The automation client of every spreadsheet report: starts the spreadsheet application
// ("Excel.Application", else "Ket.Application"), adds an empty book, fills cells of its first
// sheet through the current range and hands the visible application to the user. Members are
// called by their dispatch identifiers.
//
// A failing automation call shows the application's error text once; every later call of the
// writer then does nothing, so the report ends where it stood.

#include "host/base/cstring.h"
#include "host/base/win_types.h"
#include "host/office/ole_dispatch_driver.h"

#include <initializer_list>

// "A".."Z" for 1..26, then two letters up to "ZZ" (702); empty outside 1..702.
CString Spreadsheet_Column_Name(int column);
// The column's letters followed by the 1-based row ("C12").
CString Spreadsheet_Address(int column, int row);
// The whole-number width Fit_Columns_Capped gives a column fitted to `fitted`: min(200, fitted +
// extra), truncated.
int Capped_Column_Width(double fitted, int extra);

class Spreadsheet_Writer {
public:
    Spreadsheet_Writer() = default;
    Spreadsheet_Writer(const Spreadsheet_Writer&) = delete;
    Spreadsheet_Writer& operator=(const Spreadsheet_Writer&) = delete;

    // Starts the application and opens a new book on its first sheet; false, after the message
    // "未找到 Excel 软件，请先安装 Excel !", when neither application can be started.
    bool Open();
    // Current range = (column1,row1)..(column2,row2), 1-based; column2 = -1 for the single cell.
    void Select_Range(int column1, int row1, int column2 = -1, int row2 = -1);
    void Put_Text(const CString& text);
    void Put_Value(double number);
    void Put_Formula(const CString& formula);
    void Set_Number_Format(const CString& format);
    void Merge();
    // Mode 0 left, 2 right, anything else centred; always centred vertically.
    void Set_Alignment(int mode);
    void Set_Font(int bold, int size, COLORREF colour);
    void Set_Fill_Colour(COLORREF colour);
    void Set_Borders(int line_style, int weight, int colour_index);
    void Set_Column_Width(int width);
    void Set_Row_Height(int height);
    void Auto_Fit();
    // Auto-fits columns first..last, then caps each at min(200, fitted + extra).
    void Fit_Columns_Capped(int first, int last, int extra);
    // Makes the application visible and hands it to the user.
    void Show();
    void Name_First_Sheet(const CString& name);
    void Activate_First_Sheet();
    // Borders (1, 3, 1), font (bold, size, black), centred, and the row height.
    void Style_Block(int bold, int size, int row_height);

    // A call has failed (and its error has been shown).
    bool Failed() const { return m_failed; }

private:
    enum Handle { kApplication, kWorkbooks, kWorkbook, kWorksheets, kWorksheet, kRange, kHandle_Count };

    // Invokes a member of an object; a property get of an object goes into `object_out`, a
    // number into `number_out`. False once anything has failed.
    bool Invoke(IDispatch* object, DISPID member, WORD flags, std::initializer_list<VARIANT> arguments,
                IDispatch** object_out = nullptr, double* number_out = nullptr);
    bool Get_Object(Handle from, DISPID member, Handle into);
    bool Put(Handle on, DISPID member, const VARIANT& value);
    bool Put_On_Child(DISPID child, DISPID member, const VARIANT& value);
    bool First_Sheet();

    COleDispatchDriver m_handles[kHandle_Count];
    bool m_failed = false;
};
