#pragma once
// The frame-type batch's two spreadsheet reports over its sheets in row order: the file list
// (eight fixed columns) and the catalogue (the columns of the title-block library's catalogue
// configuration). Both hand a new book to the user and never save it themselves.

#include "host/base/cstring.h"

class Frame_Sheet_Set;
class Plot_Drawing2;

// File list: number, file name, paper, scale, drawing number, revision, date, title.
void File_List_Report(Frame_Sheet_Set& set);
// Catalogue by the library's column kinds; with none configured, the message
// "目录内容设置为空 !..." and no spreadsheet.
void Catalogue_Report(Frame_Sheet_Set& set);

// The header of a catalogue column kind (0..8); empty for any other kind.
CString Catalogue_Header(int kind);
// The paper name a report shows for a sheet: the paper computed from its window, displayed.
CString Sheet_Paper_Display_Name(Plot_Drawing2& sheet);
