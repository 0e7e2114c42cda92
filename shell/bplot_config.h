#pragma once
// The one global settings record and its settings file BPlot_Cfg_ACAD.cfg in the per-user data
// folder: the defaults block for drawings without their own plot options, the users' command
// aliases and the global options. Read at load (ending with the first-run defaults), written back at
// unload and when some dialogs accept.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "shell/dwg_plot_setting.h"

#include <array>
#include <istream>
#include <ostream>
#include <vector>

class BPlot_Config {
public:
    Dwg_Plot_Setting Plot_Defaults;
    // User aliases: command numbers and, at the same index, their alias texts.
    std::vector<int> Alias_Numbers;
    CStringArray Alias_Texts;
    int Single_Plot_Pick_Objects = 0;
    int Merge_Pdf = 0;
    int Choose_Output_File = 0;
    int Dwg_Save_As_Block = 1;
    CString Sign_Library_Path;
    CString Stamp_Library_Path;
    int Plot_Lineweights = 1;
    int Plot_Transparency = 0;
    int Stamp_Random_Tilt = 0;
    int Open_Output_Folder = 1;
    int Vector_Dpi_Step = 43;
    int Plot_Stamp_On = 0;
    int Pdf_Text_As_Graphics = 0;
    int Pdf_Lines_Overwrite = 1;
    int Frame_Loose_Lines = 1;
    int Frame_All_Blocks = 1;
    int Frame_Rect_Blocks = 0;
    int Custom_Paper_Width = 841;
    int Custom_Paper_Height = 594;
    int Open_Merged_Pdf = 1;
    int Plot_Outer_Edge = 0;
    // Space kind, plot-style index, an unused value, a reserved value and two paper sides.
    std::array<int, 6> Multi_Drawing_Defaults = {0, 0, 0, 0, 0, 594};
    int Multi_Drawing_Merge_Mode = 0;
    int Frame_Exclude_Blank = 1;
    int Raster_Dpi_Step = 10;
    int Ctb_Lineweight_Black = 0;
    int Ctb_Lineweight_Colour = 0;
    int Stamp_Behind = 0;
    int Ctb_Lineweight_Blue = 0;
    int Raster_Dpi = 200;
    int Pdf_Page_Orientation = 0;
    int Pdf_Rotate_270 = 0;
    CString Last_Plot_Style;
    int Outer_Frame_Mode = 0;
    double Outer_Frame_Fixed = 0.0;
    double Outer_Frame_Percent = 5.0;
    int Frame_Insert_Mode = 0;
    CString Frame_Library_Folder;
    int Outer_Frame_Root2 = 0;
    // Printer names and the paper remembered for each, at the same index.
    CStringArray Printer_Paper_Keys;
    CStringArray Printer_Paper_Values;
    int Signature_Solid_Fill = 0;
    CString Replacement_Font = CString(L"zenkor_en.shx");
    CString Replacement_Big_Font = CString(L"zenkor_hz.shx");
    int Pdf_Layer_Info = 1;
    int Default_Style_Mode = 0;
    CString Fixed_Default_Style;
    int Frame_Scale_Modulus = 1;
    int Frame_Scale_Percent = 0;
    int Frame_Scale_Text_Position = 2;
    // Not stored: switch the host's menu bar on the next time the menu is ensured.
    bool Menubar_On_Pending = false;

    // The paper stored for the printer (compared without regard to case), or the empty text.
    CString Config_Pair_Value(const CString& key) const;
    // Replaces the paper of a known printer or appends the pair.
    void Set_Config_Pair_Value(const CString& key, const CString& value);
};

extern BPlot_Config g_BPlot_Config;

// The alias the settings record holds for the numbered command, empty when none.
CString Command_Alias(int n);

// Most aliases and printer-paper pairs a settings file is read with.
inline constexpr int Max_Config_Aliases = 1000;
inline constexpr int Max_Config_Pairs = 10000;

// The settings file's path in the per-user data folder.
CString BPlot_Config_Path();
// Sets the library paths and the frame folder to their defaults (creating the frame folder), empties
// the alias and printer-paper lists, reads the settings file when there is one, then applies the
// first-run defaults. A damaged file gives what could be read and the defaults for the rest; it is
// told once and kept beside as a copy (shell/stored_files.h), and one that cannot be read is left.
void Load_BPlot_Config(BPlot_Config& config);
// Writes the record to the settings file; true when written. A failed write leaves the old file
// intact and is reported to the user when `report` is set.
bool Save_BPlot_Config(const BPlot_Config& config, bool report);
// The settings file's content: read into a record that holds its defaults (true when every field
// of its version was read), and written.
bool Read_BPlot_Config(BPlot_Config& config, std::istream& in);
void Write_BPlot_Config(const BPlot_Config& config, std::ostream& out);
// Reads the profile file; on the very first run (no host profile recorded and no settings file
// found) resets a few options and saves the settings file; on the first run under this host
// profile asks for the menu bar; then writes the profile file with the current profile recorded.
// A profile file that cannot be written therefore never resets settings the user has saved.
void Apply_First_Run_Defaults(BPlot_Config& config, bool settings_file_found);
// The very first run also resets the title-block library, which lies above the settings and
// installs its reset here; until then there is none. Null removes it.
using First_Run_Reset = void (*)();
void Set_First_Run_Library_Reset(First_Run_Reset reset);
