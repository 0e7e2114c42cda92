#pragma once
// The output formats of a batch, as Dwg_Plot_Setting::Output_Format stores them (0 PDF .. 6 DWG),
// with the name, the file extension and the subfolder of each.

#include "host/base/cstring.h"

enum class Plot_Format : int { Pdf, Dwf, Jpg, Png, Plt, Eps, Dwg };

inline constexpr int Plot_Format_Count = 7;

// The stored value as a format; a value out of range reads as PDF.
Plot_Format Format_Of(int stored);
// "PDF", "DWF", "JPG", "PNG", "PLT", "EPS" or "DWG": the subfolder of folder mode 1, and the name
// the dialogs show.
CString Format_Name(Plot_Format format);
// The extension of the files written in a format: ".pdf", ".dwf", ".jpg", ".png", ".plt", ".eps",
// and ".dxf" for DWG (drawings are written as DXF on this host).
CString Format_Extension(Plot_Format format);
// The base name of the plotter configuration the system generates for a format ("Z_PDF" ..
// "Z_EPS"); empty for DWG and for a value out of range.
CString Generated_Config_Base(int stored);
// Its file name: "Z_PDF.pc3" .. "Z_EPS.pc3"; empty for DWG and for a value out of range.
CString Pc3_File_Name(int stored);
// Formats drawn on a background colour of the user's choice.
bool Format_Has_Background(Plot_Format format);
