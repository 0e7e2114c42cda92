#pragma once
// The system's three colour-dependent plot style tables "黑白.ctb", "彩色.ctb" and "蓝白.ctb" in
// the host's plot-style folders: written when missing, rewritten with the lineweight the user
// chooses, or opened in the host's plot-style editor.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

#include <string>

// The lineweight value written in every style for a menu choice 0..11 (0 for "自行编辑").
int Ctb_Lineweight_Value(int choice);
// The bytes of one own table: kind 1 黑白, 2 彩色, 3 蓝白.
std::string Ctb_Text(int kind, int choice);
// Writes one own table; a failed write is reported and leaves the old file.
bool Write_Ctb(const CString& path, int kind, int choice);
// Writes the own tables no plot-style folder holds yet, into the last folder walked.
void Ensure_Style_Tables();

// The handler behind the lineweight button of the plot-style lists. `combo_items` holds the
// combo box's entries (the first is " --默认设置--"); it is refilled when the style list grew.
void Edit_Style_Lineweight(const CString& style_name, CStringArray& combo_items, int& style_index);
