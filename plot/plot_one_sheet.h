#pragma once
// Plotting one prepared sheet through the host's command-line plot command "-plot": the answers
// accept what the plot-settings context set on the layout and give only the paper units, the
// offset, the orientation for devices and the output file. A sheet counts as plotted only when the
// nested command did not fail and the output file exists afterwards.

#include "host/base/cstring.h"

#include <vector>

struct Config_Paper;

bool Plot_One_Sheet(bool paper_space, const CString& path, int signatures, bool portrait,
                    const CString& media, const CString& offset);
// Plots the prepared layout on its device, or to a PLT file when the batch to paper writes files;
// true when the printer's queue took the job, or the file is there.
bool Plot_To_Device(bool paper_space, const CString& path, int signatures, bool portrait);

// The answers of the four lists (file or device, model or layout), the command name first.
std::vector<CString> Plot_Answers_File(bool paper_space, int format, const CString& path,
                                       const CString& offset);
std::vector<CString> Plot_Answers_Device(bool paper_space, bool portrait, bool to_file, const CString& path);

// The host's plot stamp switched on or off as the settings say, before a plot or a batch.
void Apply_Plot_Stamp_Setting();

// Runs the answers through acedCommandS; true unless the nested command failed or was cancelled.
bool Run_Plot_Command(const std::vector<CString>& answers);

// The folder the outputs of a batch go to: mode 0 the base (the drawing's folder when empty), 1 a
// subfolder of the base named by the format, 2 the other folder, as the user chose it, whether or
// not it exists (the base while none is chosen).
CString Output_Folder_Path(int mode, int format, const CString& other_folder, const CString& base);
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

// A sheet's output name as a file name: the line joiner "[++}" replaced by the title separator, and
// the whole name, separator included, sanitised, so no name ever makes or leaves a folder; cut
// (Cut_File_Name) to leave room for the extension.
CString Sheet_File_Name(const CString& name, const CString& separator);
// The offset text for host release 2007 PDF plots; empty otherwise.
CString Plot_Offset_Text(const Config_Paper* paper, double width, double height);
bool Fit_Scale_And_Offset(const Config_Paper& paper, double width, double height, double& scale, double& x,
                          double& y);
