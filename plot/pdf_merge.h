#pragma once
// Joining the page files of a merged PDF batch (page k is "k.pdf" in the page folder) into the
// target the batch dialog asked for. The work is done by one of two outside components, and
// success is judged by the target existing afterwards: the PDF add-in's command "Z_PDF_Merge" (job
// in the drawing record "Merge_Infor"), or the fallback program Kolder.exe in the plug-in folder
// (job in the list files plot2.tm and plot3.tm in the user-data folder).

#include "host/base/cstring.h"

class AcDbXrecord;

// Set while the add-in's commands are seen to start.
extern bool g_Pdf_Merge_Seen;
extern bool g_Pdf_Rotate_Seen;

// Merges the pages of batch kind 1 (generic) or 2 (frame-type); true when the target exists.
bool Merge_Plotted_Pdfs(int kind, const CString& page_folder);
// 1 done, 0 failed for good, -1 try the fallback program.
int Merge_Pdfs_By_Helper(int kind, const CString& page_folder);
bool Write_Merge_Infor(int kind, int count, const CString& page_folder);
bool Find_Pdf_Helper_Assembly(CString& name, CString& path, bool warn);
bool Write_Merge_List_File(int kind, const CString& page_folder);
bool Run_Merge_Program();
bool Run_And_Wait_For_File(const CString& program, const CString& folder, const CString& expected);

// The record "PDF_Rotate_Flag": angle and file path for the add-in's "Z_PDF_Rotate".
bool Write_Rotate_Flag(const CString& path, int angle);
// Runs the add-in's command; loads the add-in with "_NetLoad" when the command is not seen to start.
// True when the command ran.
bool Run_Pdf_Addin_Command(const CString& command, const CString& assembly);

// A new empty xrecord `name` in the dictionary `name` of the named objects dictionary, open for
// write; null when the dictionary cannot be opened.
AcDbXrecord* Get_Named_Xrecord(const CString& name);
