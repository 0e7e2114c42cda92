#pragma once
// The system's own plotter configurations: for each output kind a PC3 (Z_PDF.pc3 ... Z_EPS.pc3)
// naming the host's driver of that kind and a media file of the same base name (.pmp) listing the
// papers of the current sheet set, each landscape and, unless square, also portrait under its name
// with "T" appended. Rewritten whenever the output kind or the paper list changes.

#include "host/base/cstring.h"
#include "ranges/paper.h"
#include "shell/output_format.h"

#include <string>
#include <vector>

// One paper of a sheet set's paper list: whole millimetres, the long side never shorter, and the
// paper's standard name (the media name the plot drivers select, "ZK_A3").
struct Config_Paper {
    int Long_Side = 0;
    int Short_Side = 0;
    CString Name;
};

// The papers of a sheet set's paper list under their standard names.
std::vector<Config_Paper> Config_Papers(const Paper_List& papers);

// Writes the PC3 and PMP of the output kind in force for the papers into the first printer
// configuration and printer description folders and records them in g_Saved_Layout_Plot_Config.
// False, with a message, when no host driver was found or a file could not be written.
bool Make_Plotter_Config(const Paper_List& papers);
bool Write_Plotter_Config_Files(int kind, const std::vector<Config_Paper>& papers);

// The files' bytes, for a given kind, paths and driver (the options in force give the rest).
std::string Pc3_Text(int kind, const CString& pmp_path, const CString& driver_path);
std::string Pmp_Text(int kind, const std::vector<Config_Paper>& papers, const CString& pmp_path,
                     const CString& driver_path);

bool Write_Pc3(int kind, const CString& pc3_path, const CString& pmp_path, const CString& driver_path,
               CString& error);
bool Write_Pmp(int kind, const std::vector<Config_Paper>& papers, const CString& pmp_path,
               const CString& driver_path, CString& error);

// The first driver file of the kind in the driver folders: folder order first, then N counting down.
CString Find_Host_Driver(int kind);
