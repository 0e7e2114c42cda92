#pragma once
// The font export's work: the distinct font files the drawing's text styles name, where the font
// index finds them, their copies into the export folder and the report of what was exported.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

class Font_Index;

// The folder last chosen for an export (without a trailing separator), offered by the next one.
extern CString g_Font_Export_Folder;

// The font files first, then the big-font files, in style order; empty names and names already
// listed (without regard to case) are left out.
void Distinct_Font_Names(const CStringArray& font_files, const CStringArray& big_font_files,
                         CStringArray& names);

struct Font_Export_Files {
    // The files that hold the fonts found, each once (two fonts of one collection give one file).
    CStringArray Found_Paths;
    // The names the index does not find.
    CStringArray Missing_Names;
};
void Find_Font_Files(const Font_Index& index, const CStringArray& names, Font_Export_Files& files);

// The folder "Fonts" in the chosen folder.
CString Font_Export_Target(const CString& chosen_folder);
// Copies each file into the folder under its own name, replacing a file of that name; the names of
// the files that could not be copied go to `failed`. Answers the number of files copied.
int Copy_Font_Files(const CStringArray& paths, const CString& folder, CStringArray& failed);

// What the export tells the user: the number of font files the drawing uses (found and missing),
// how many are missing and how many were copied, with the missing names and the files that could
// not be copied one per line; "共计导出 N 个字体文件 !" when every file was found and copied.
CString Font_Export_Report(int found, const CStringArray& missing, int copied, const CStringArray& failed);
