#pragma once
// The font files the drawing's text styles name: collected with their names normalised, looked up
// in the font index, and the replacements the user chose in the font check written back.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"

class Font_Index;

// One text style in the font check.
class Text_Style : public CObject {
public:
    CString Name;
    AcDbObjectId Id;
    // The font file as it will be written back (lower-cased before the dialog opens).
    CString Font_File;
    // The TrueType typeface; emptied when the user picks a replacement font file.
    CString Typeface;
    // The normalised font file as read from the drawing.
    CString Stored_Font_File;
    BYTE Font_Missing = 0;
    CString Big_Font_File;
    CString Stored_Big_Font_File;
    BYTE Big_Font_Missing = 0;
    // Font or big font missing, as found when the command started.
    BYTE Any_Missing = 0;
};

using Text_Style_List = CTypedPtrArray<CObArray, Text_Style*>;

// An empty name stays empty; a name of 1 to 3 characters gets ".shx"; a longer one gets ".shx"
// unless it ends with ".ttf" or ".shx" (without regard to case).
void Normalise_Font_File_Name(CString& name);

// The working drawing's text styles with a name, in table order, in parallel lists: names, font
// files and big-font files (normalised), typefaces and record ids.
void Collect_Text_Styles(CStringArray& names, CStringArray& font_files, CStringArray& big_font_files,
                         CStringArray& typefaces, AcDbObjectIdArray& ids);

// True for an empty name and for a name the index finds.
bool Font_File_Present(const Font_Index& index, const CString& file_name);

// One style per collected style, sorted by lower-cased name, file names lower-cased, with their
// missing flags; the styles with a missing file are also listed in `missing` (not owned there).
void Make_Text_Styles(const Font_Index& index, Text_Style_List& all, Text_Style_List& missing);

// Whether the style's font file or big-font file differs from what was read, without regard to case.
bool Text_Style_Changed(const Text_Style& style);
// Writes the font and big-font files of every changed style into its record; a style whose
// typeface the user replaced by a font file loses its typeface there too, so that the file is
// what the style draws with. True when a style had changed.
bool Write_Changed_Text_Styles(const Text_Style_List& styles);

// Deletes the styles and empties the list.
void Delete_Text_Styles(Text_Style_List& styles);
