#pragma once
// The drawing catalogue of a frame-type batch: a table drawn into the drawing with one row per
// sheet, its columns chosen and sized in the title-block library's catalogue settings, in the
// catalogue's text style, height, colour and layer. Titles that hold several lines, or are too
// wide for their column, wrap onto further rows. There is no header row; the table grows
// downward from its top-left corner, its grid lines on the layer "Defpoints".

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"

#include <vector>

class Frame_Sheet_Set;
class Plot_Drawing2;
struct Catalogue_Style;

// Kinds of catalogue column.
enum Catalogue_Column_Kind {
    kColumn_Sequence = 0,
    kColumn_Field_A = 1,
    kColumn_Field_B = 2,
    kColumn_Title = 3,
    kColumn_Field_D = 4,
    kColumn_Field_E = 5,
    kColumn_Field_F = 6,
    kColumn_Paper = 7,
    kColumn_Scale = 8
};

// Takes the catalogue's text settings from a text the user picks ("\n选择字符：", a text or the
// first text of a multiline text) and from its style and layer. False, with the settings unchanged,
// when nothing fit was picked.
bool Pick_Catalogue_Text_Style(Catalogue_Style& style);
// The table rows the sheets of the set need.
int Count_Catalogue_Rows(const Frame_Sheet_Set& set);
// Draws the table with its top-left corner at the point, in the current space of the working
// drawing; the caller holds the document's lock.
void Draw_Catalogue(const Frame_Sheet_Set& set, const AcGePoint3d& top_left);

// The catalogue text style, created from the catalogue settings when the drawing lacks it.
AcDbObjectId Ensure_Catalogue_Text_Style();
// The text of a column kind other than the title for the sheet at the 0-based position of the batch
// list: its sequence number, field text, paper name as users see it or plot scale.
CString Catalogue_Cell_Text(const Plot_Drawing2& sheet, int position, int kind);
// The lines of a title in a column of that width: its parts (split at the line joiner) placed
// greedily, joined by one blank while the text stays within the column less a third of the row
// height. An empty title gives no line.
std::vector<CString> Wrap_Catalogue_Title(const CString& title, double column_width, AcDbObjectId style);
