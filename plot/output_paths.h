#pragma once
// Where the outputs of a plot go and what their files are called: the output folder of a batch, the
// drawing's folder, and the one cut of every file name made from a drawing's or a sheet's name.

#include "host/base/cstring.h"

// The folder the outputs of a batch go to: mode 0 the base (the drawing's folder when empty), 1 a
// subfolder of the base named by the format, 2 the other folder, as the user chose it, whether or
// not it exists (the base while none is chosen).
CString Output_Folder_Path(int mode, int format, const CString& other_folder, const CString& base);
// Makes the output folder when it is missing; false when it cannot be made, told in a message box
// under `caption` with the folder and the cause ("无法创建输出文件夹，打印退出 !"): the run stops.
bool Make_Output_Folder(const CString& folder, const CString& caption);
// The current drawing's folder; for a drawing never saved, the user's profile folder (else the
// documents folder).
CString Drawing_Folder();
// A file name holds at most 255 bytes (UTF-8, as the file system counts them); a sheet's name keeps
// room for its extension (".pdf" ... ".dxf", four bytes).
inline constexpr int Max_File_Name_Bytes = 255;
inline constexpr int Extension_Bytes = 4;
inline constexpr int Max_Sheet_Name_Bytes = Max_File_Name_Bytes - Extension_Bytes;

// The one cut of every file name made from a drawing's or a sheet's name: the name cut on a
// character boundary so that it and what follows it in the file name (a number, " (2)", "_单页",
// the extension), `tail_bytes` bytes of UTF-8, fit in Max_File_Name_Bytes.
void Cut_File_Name(CString& name, int tail_bytes);
// The name cut for the tail, followed by the tail: "<drawing>_2.plt", "<drawing>_单页.dxf" ...
CString File_Name_With_Tail(const CString& name, const CString& tail);
// A sheet's output name, its extension still to come: the name cut for the tail (the sheet's number
// and the rule's suffix) and the extension, followed by the tail, so the number stays whole.
CString Sheet_Name_With_Tail(const CString& name, const CString& tail);

// A sheet's output name as a file name: the line joiner "[++}" replaced by the title separator, and
// the whole name, separator included, sanitised, so no name ever makes or leaves a folder; cut
// (Cut_File_Name) to leave room for the extension.
CString Sheet_File_Name(const CString& name, const CString& separator);
