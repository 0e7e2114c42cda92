#pragma once
// The output format and margin combos every output dialog shares: their entries, and reading the
// margin the user chose or typed.
//
// Format entries: "  PDF", "  DWF", "  JPG", "  PNG", "  PLT", "  EPS" and, where offered, "  DWG";
// the index is the format number. Margin entries: 0 " 不等边留白" (per-side margins), 1 " 不留白",
// 2k " + 0k mm" and 2k + 1 " - 0k mm" for k = 1..10 (" + 10 mm"), and entry 22 for a margin outside
// -10..10 while it is the block's margin.

#include "host/gui/controls.h"

inline constexpr int Max_Margin_Mm = 100;

void Fill_Format_Combo(CComboBox& combo, bool with_dwg);
// The folder modes " 源文件路径", " 源文件路径\PDF" and " 其他路径".
void Fill_Folder_Mode_Combo(CComboBox& combo);
// Entry 1 names the format's subfolder (" 源文件路径\DWG"); the selection is kept.
void Show_Format_In_Folder_Modes(CComboBox& combo, int format);
// The text of the entry that shows the margin: " 不留白", " + 05 mm", " - 10 mm", " + 15 mm".
CString Margin_Entry_Text(int margin);
// Refills the margin entries; index = the entry showing the margin (entry 22 is added when none
// does), or 0 when per-side margins are on. The caller selects the index.
void Fill_Margin_Combo(CComboBox& combo, int& index, int margin, int unequal);
// Reads the selected entry (from_selection) or the typed text: " 不等边留白" turns per-side margins
// on; anything else turns them off and gives the number in it (a full-width minus counts as "-",
// decimals are cut off). A number beyond ±100 or equal to the margin leaves the margin alone.
// True when the margin changed or per-side margins were chosen.
bool Read_Margin_Choice(CComboBox& combo, int& margin, int& unequal, bool from_selection);
// Takes the typed text as with Read_Margin_Choice and refills the combo with the result.
bool Accept_Typed_Margin(CComboBox& combo, int& index, int& margin, int& unequal);
