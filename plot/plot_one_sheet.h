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

// Runs the answers through acedCommandS; true unless the nested command failed or was cancelled.
bool Run_Plot_Command(const std::vector<CString>& answers);

// The folder the outputs of a batch go to (mode 0 the drawing's folder, 1 a subfolder per format,
// 2 the other folder, which falls back to the base when it does not exist).
CString Output_Folder_Path(int mode, int format, CString& other_folder, const CString& base);
// The current drawing's folder; for a drawing never saved, the user's profile folder (else the
// documents folder).
CString Drawing_Folder();
// ".pdf", ".dwf", ".jpg", ".png", ".plt", ".eps" or ".dwg".
CString Output_Extension(int format);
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
