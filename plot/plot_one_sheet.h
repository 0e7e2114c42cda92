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
void Plot_To_Device(bool paper_space, const CString& path, int signatures, bool portrait);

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
inline constexpr int Max_Sheet_Name_Bytes = Max_File_Name_Bytes - 4;

// A sheet's output name as a file name: the line joiner "[++}" replaced by the title separator, and
// the whole name, separator included, sanitised, so no name ever makes or leaves a folder; cut on a
// character boundary to Max_Sheet_Name_Bytes.
CString Sheet_File_Name(const CString& name, const CString& separator);
// The offset text for host release 2007 PDF plots; empty otherwise.
CString Plot_Offset_Text(const Config_Paper* paper, double width, double height);
bool Fit_Scale_And_Offset(const Config_Paper& paper, double width, double height, double& scale, double& x,
                          double& y);
