#pragma once
// What the title-block library editor computes, free of its dialogs: naming-rule examples and
// cleaning, papers derived from picked ranges, the frame list's cell texts and its sort, ranges
// copied from a recorded frame, the catalogue's columns, check and preview geometry, the
// separator and lengthened-paper examples and the custom lengthened-paper names.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/ge/extents.h"
#include "ranges/paper.h"

#include <vector>

class TK_Customization;
class TK_Library;

// ---- Naming rules ----------------------------------------------------------------------------
// "输出示例： " and the rule read on the sample values (A 建施03, B A, C 一层建筑平面图,
// D 2020.06.09, E 信息1, F 信息2, T A1; a doubled letter the letter itself), cleaned like a file name.
CString Naming_Rule_Example(const CString& rule);
// The rule cleaned like a file name (line breaks too) and trimmed of blanks; false when nothing is
// left.
bool Clean_Naming_Rule(CString& rule);
// Whether the rule needs the field of the letter (A..F): the letter occurs once its doubled forms
// are taken out.
bool Rule_Uses_Field(const CString& rule, wchar_t letter);

// ---- Papers ----------------------------------------------------------------------------------
// The paper a range of width x height drawing units stands for at the plot scale (100 when not
// above 0): the short side brought into 100..1000 and the long side to at most 5080 by factors of
// 10. False, with the paper untouched, when either side is not above 1e-5 mm.
bool Paper_From_Range(double width, double height, double plot_scale, MyPaper& paper);
// A paper shown red: a side below 50 mm or above 5080 mm.
bool Paper_Out_Of_Range(const MyPaper& paper);
// The paper popup's current row for the paper: 5..9 for A4..A0 and their lengthened sizes, -1 for
// any other paper (the caller lists it as an eleventh row).
int Paper_Popup_Row(const MyPaper& paper);
// The paper of a popup type (0..9) for the record: from its plot range when set, else its outline.
void Apply_Paper_Type(TK_Customization& record, int type);

// ---- The frame list --------------------------------------------------------------------------
inline constexpr int kFrame_List_Columns = 17;
// The text of a column for a record, as the list shows it.
CString Frame_List_Cell(const TK_Customization& record, int row, int column);
// The sort key of a column: the cell text, but for column 16 the rule's message only for a frame
// that is not dynamic, and empty for columns 0 and 4.
CString Frame_List_Sort_Key(const TK_Customization& record, int column);
// Whether the rule check of the record (library wording) fails: cells 5 and 16 are red.
bool Frame_Rule_Fails(const TK_Customization& record);
// Orders the library's records by the column's sort keys (case-sensitive, neighbours exchanged
// only when strictly out of order), ascending or descending. Columns 0 and 4 do not sort.
void Sort_Records_By_Column(TK_Library& library, int column, bool ascending);

// ---- The frame-entry dialog ------------------------------------------------------------------
// Copies the naming rule, sort priority, ranges A-F and the four stamp ranges of the source into
// the record, each range moved by the difference of the outlines' lower-right corners.
void Copy_Ranges_From(TK_Customization& record, const TK_Customization& source);
// Columns of the record-copy popup for n records: 1 up to 10, 2 up to 20, 3 up to 30, 4 above.
int Copy_Popup_Columns(int records);

// ---- The catalogue page ----------------------------------------------------------------------
// The caption of a column kind ("序号" .. "比例"; empty for other kinds).
CString Catalogue_Column_Caption(int kind);
// The kinds 0..8 not yet among the columns, in order.
std::vector<int> Catalogue_Candidate_Kinds(const TK_Library& library);
// The number of columns the page shows and edits: the smaller of the kinds' and the widths'
// counts, so that unequal counts from a file are never read out of range.
int Catalogue_Column_Count(const TK_Library& library);
// The outcome of the row-height check before the page is left.
enum class Row_Height_Check {
    Passes,
    Row_Height_Not_Positive,
    Text_Height_Not_Positive,
    Row_Below_Text,
    Row_Far_Above_Text
};
Row_Height_Check Check_Catalogue_Row_Height(const TK_Library& library);
// The columns' cells in pixels, scaled to fit the area (left, top, width, height) and centred in
// it; one rectangle (left, top, right, bottom as doubles) per column, and the cell height.
struct Catalogue_Cell {
    double Left, Top, Right, Bottom;
};
std::vector<Catalogue_Cell> Catalogue_Preview_Cells(const TK_Library& library, int left, int top, int width,
                                                    int height);
// The style text of the page: style, text height (0, 1 or 2 decimals by size) and layer.
CString Catalogue_Style_Text(const TK_Library& library);
// The font size of the preview captions in tenths of a point for a cell height in pixels.
int Catalogue_Caption_Size(double cell_height);

// ---- The other options page ------------------------------------------------------------------
// "示 例： 结施01_一层梁布置图" + separator + "二层梁布置图" + separator + "三层梁布置图".
CString Separator_Example(const CString& separator);
// The names of the four sample lengthened papers (A3+1/2, A2+3/4, A1+5/4, A0+1/4) under a scheme,
// with "∕" shown as "/".
void Scheme_Examples(int scheme, const CStringArray& custom_names, CString examples[4]);
// The note of a scheme (empty for 7).
CString Scheme_Note(int scheme);

// ---- Custom lengthened-paper names -----------------------------------------------------------
// The label of a size row: three blanks, "+", a blank and the size's step ("   + 1∕2" for A3+1∕2).
CString Lengthened_Size_Label(const CString& default_name);
// A typed name with its blanks removed and cleaned like a file name.
CString Clean_Custom_Paper_Name(const CString& typed);
