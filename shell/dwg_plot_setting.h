#pragma once
// The block of plot options a batch or single plot works with. Each drawing keeps one in its record
// "DWG_PLOT_SETTING"; the settings record holds one more as the defaults for drawings without one.
// Exactly one block is in force at a time, named by g_Active_Dwg_Plot_Setting.

#include "host/base/cstring.h"
#include "shell/output_format.h"

#include <array>
#include <istream>
#include <ostream>

class Dwg_Plot_Setting {
public:
    Dwg_Plot_Setting();

    int Output_Format;      // 0 PDF, 1 DWF, 2 JPG, 3 PNG, 4 PLT, 5 EPS, 6 DWG
    int Output_Folder_Mode; // 0 drawing's folder, 1 plus a subfolder per format, 2 the other folder
    CString Other_Output_Folder;
    int Margin_Mm;
    int Background_Red;
    int Background_Green;
    int Background_Blue;
    double Plot_Scale; // drawing units per plotted millimetre
    CString Name_Prefix;
    int Name_Start_Number;
    CString Name_Suffix;
    int Name_Digits;
    int Sheet_Order;
    int Frame_Sheet_Order;
    int Auto_Scale;
    double Filter_Percent;
    int Print_Signatures;
    int Registration_Stamp_On;
    int Issue_Stamp_On;
    CString Registration_Stamp_Name;
    CString Issue_Stamp_Name;
    int Image_Frame_Cleared;
    int Project_Stamp_On;
    int As_Built_Stamp_On;
    CString Project_Stamp_Name;
    CString As_Built_Stamp_Name;
    int Print_Stamps;
    CString Paper_Printer_Name;
    int Paper_To_Plt_Files;
    int Paper_Auto_Rotate;
    CString Plt_Folder;
    int Paper_Collate;
    int Style_Mode_Notice;
    CString Plot_Style_Name;
    int Unequal_Margins;
    int Unequal_Margin_Mode;
    // Landscape top, bottom, left, right, then portrait top, bottom, left, right.
    std::array<int, 8> Unequal_Margins_Mm;

    Plot_Format Format() const { return Format_Of(Output_Format); }
    bool operator==(const Dwg_Plot_Setting&) const = default;
};

// Visits the fields in their stored order with the format version that added each (0: always
// there). The visitor has Int, Real and Text members taking (date, field) and Skipped_Int taking
// (date, field) for the automatic scale switch, which is stored but never taken back.
template <class Block, class Visitor> void Visit_Dwg_Plot_Setting(Block& block, Visitor& visit) {
    visit.Int(0, block.Output_Format);
    visit.Int(0, block.Output_Folder_Mode);
    visit.Text(0, block.Other_Output_Folder);
    visit.Int(0, block.Margin_Mm);
    visit.Int(0, block.Background_Red);
    visit.Int(0, block.Background_Green);
    visit.Int(0, block.Background_Blue);
    visit.Real(0, block.Plot_Scale);
    visit.Text(0, block.Name_Prefix);
    visit.Int(0, block.Name_Start_Number);
    visit.Text(0, block.Name_Suffix);
    visit.Int(0, block.Name_Digits);
    visit.Int(0, block.Sheet_Order);
    visit.Int(20200711, block.Frame_Sheet_Order);
    visit.Skipped_Int(20210125, block.Auto_Scale);
    visit.Real(20210129, block.Filter_Percent);
    visit.Int(20210213, block.Print_Signatures);
    visit.Int(20210213, block.Registration_Stamp_On);
    visit.Int(20210213, block.Issue_Stamp_On);
    visit.Text(20210213, block.Registration_Stamp_Name);
    visit.Text(20210213, block.Issue_Stamp_Name);
    visit.Int(20210401, block.Image_Frame_Cleared);
    visit.Int(20220608, block.Project_Stamp_On);
    visit.Int(20220608, block.As_Built_Stamp_On);
    visit.Text(20220608, block.Project_Stamp_Name);
    visit.Text(20220608, block.As_Built_Stamp_Name);
    visit.Int(20220608, block.Print_Stamps);
    visit.Text(20230510, block.Paper_Printer_Name);
    visit.Int(20230510, block.Paper_To_Plt_Files);
    visit.Int(20230510, block.Paper_Auto_Rotate);
    visit.Text(20230516, block.Plt_Folder);
    visit.Int(20230629, block.Paper_Collate);
    visit.Int(20250908, block.Style_Mode_Notice);
    visit.Text(20250912, block.Plot_Style_Name);
    visit.Int(20250913, block.Unequal_Margins);
    visit.Int(20250913, block.Unequal_Margin_Mode);
    for (auto& margin : block.Unequal_Margins_Mm)
        visit.Int(20250913, margin);
}

// Every field to the default of its kind.
void Default_Dwg_Plot_Setting(Dwg_Plot_Setting& block);
// Copies every field but the naming fields, the style notice and the style name, which keep the
// target's; the target's automatic scale and image-frame flag become 0.
void Copy_Dwg_Plot_Setting(Dwg_Plot_Setting& target, const Dwg_Plot_Setting& source);
// Puts every value that is out of its range back to its default: format, folder mode, margins,
// colours, digits, orders, filter percent and a non-finite scale; a scale at or below 1e-5 becomes 1.
void Sanitize_Dwg_Plot_Setting(Dwg_Plot_Setting& block);

// The block the single plot and the old batch to paper read the drawing's options into and put in
// force.
extern Dwg_Plot_Setting g_Dwg_Plot_Setting;

// The block inside the settings file: its format version, then its fields up to that version's.
void Read_Dwg_Plot_Setting_Block(Dwg_Plot_Setting& block, std::istream& in);
void Write_Dwg_Plot_Setting_Block(const Dwg_Plot_Setting& block, std::ostream& out);

inline constexpr const wchar_t* Dwg_Plot_Setting_Record_Name = L"DWG_PLOT_SETTING";

// Fills the block from the working drawing's record. Without the record the block gets the global
// defaults (naming fields, notice and style name keep the table's defaults); a short, older or
// damaged record gives the fields it holds and the defaults for the rest. The other output folder
// is taken when it is an absolute path (a batch makes it when it is missing), the PLT folder only
// when it is an existing folder.
void Read_Dwg_Plot_Setting(Dwg_Plot_Setting& block);
// Stores the block as the working drawing's record (replacing the old record's data) and copies it
// into the global defaults. True when the record was stored.
bool Write_Dwg_Plot_Setting(const Dwg_Plot_Setting& block);

// The block in force; plot code reads the options only through it.
extern Dwg_Plot_Setting* g_Active_Dwg_Plot_Setting;

// The block in force, or the global defaults while none is.
const Dwg_Plot_Setting& Options_In_Force();
// Reads the working drawing's options into the block and puts it in force, until another block is.
Dwg_Plot_Setting& Put_Drawing_Options_In_Force(Dwg_Plot_Setting& block);

// Puts a block in force for the scope's life and the previous one back at its end: a batch run
// plots with its own copy of the options.
class Options_In_Force_Scope {
public:
    explicit Options_In_Force_Scope(Dwg_Plot_Setting& block) : m_previous(g_Active_Dwg_Plot_Setting) {
        g_Active_Dwg_Plot_Setting = &block;
    }
    ~Options_In_Force_Scope() { g_Active_Dwg_Plot_Setting = m_previous; }
    Options_In_Force_Scope(const Options_In_Force_Scope&) = delete;
    Options_In_Force_Scope& operator=(const Options_In_Force_Scope&) = delete;

private:
    Dwg_Plot_Setting* m_previous;
};
