/*
 * Names the numeric member identifiers and alignment values for automation calls on the
 * spreadsheet's application, workbook, sheet, range, font and fill objects. An identifier has
 * meaning only together with the object it is sent to, so calls walk down from the application
 * through workbooks and sheets to a range.
 */
#pragma once
// The dispatch identifiers of the spreadsheet object model that the host's spreadsheet
// application responds to (the published identifiers, the same in every compatible application).

#include "host/office/dispatch.h"

namespace host::office::dispid {

inline constexpr DISPID kApplication_Workbooks = 0x23C;
inline constexpr DISPID kApplication_Visible = 0x22E;
inline constexpr DISPID kApplication_User_Control = 0x4BA;
inline constexpr DISPID kWorkbooks_Add = 0xB5;
// Excel's collections share this identifier, so it serves workbooks and worksheets alike.
inline constexpr DISPID kCount = 0x76;
inline constexpr DISPID kWorkbook_Worksheets = 0x1EE;
inline constexpr DISPID kWorksheets_Item = 0xAA;
inline constexpr DISPID kWorksheet_Range = 0xC5;
inline constexpr DISPID kWorksheet_Name = 0x6E;
inline constexpr DISPID kWorksheet_Activate = 0x130;
// Value2 gives dates and currency as plain doubles, unlike Value.
inline constexpr DISPID kRange_Value2 = 0x56C;
inline constexpr DISPID kRange_Formula = 0x105;
inline constexpr DISPID kRange_Number_Format = 0xC1;
inline constexpr DISPID kRange_Merge = 0x234;
inline constexpr DISPID kRange_Horizontal_Alignment = 0x88;
inline constexpr DISPID kRange_Vertical_Alignment = 0x89;
inline constexpr DISPID kRange_Font = 0x92;
inline constexpr DISPID kRange_Interior = 0x81;
inline constexpr DISPID kRange_Border_Around = 0x42B;
inline constexpr DISPID kRange_Entire_Column = 0xF6;
inline constexpr DISPID kRange_Entire_Row = 0xF7;
inline constexpr DISPID kRange_Column_Width = 0xF2;
inline constexpr DISPID kRange_Row_Height = 0x110;
// Excel accepts AutoFit on whole rows or columns, hence the entire-row and entire-column
// identifiers above.
inline constexpr DISPID kRange_Auto_Fit = 0xED;
inline constexpr DISPID kFont_Bold = 0x60;
inline constexpr DISPID kFont_Size = 0x68;
inline constexpr DISPID kColor = 0x63;

// XlHAlign and XlVAlign values.
inline constexpr LONG kAlign_Left = -4131;
inline constexpr LONG kAlign_Right = -4152;
inline constexpr LONG kAlign_Centre = -4108;
inline constexpr LONG kAlign_Top = -4160;
inline constexpr LONG kAlign_Bottom = -4107;
// General applies horizontally only; centre is valid in both directions.
inline constexpr LONG kAlign_General = 1;

} // namespace host::office::dispid
