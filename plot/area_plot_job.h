#pragma once
// The old batch to paper: the options, name lists and areas of one run (embedded in its dialog),
// the five ways the areas are collected (references of chosen blocks, closed rectangles on chosen
// layers, picked rectangles, picked windows, picked object sets), their ordering, the run that
// numbers them, asks and plots each area on the layout's own device and paper (or to PLT files),
// and the options kept in the drawing record "ZPLOT_SETTING2".

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "host/db/object_id.h"
#include "host/ge/point_arrays.h"

#include <functional>
#include <vector>

// Names are kept to this many characters (the rest of a longer name is dropped).
inline constexpr int Area_Name_Max_Length = 299;
inline constexpr const wchar_t* Area_Plot_Record_Name = L"ZPLOT_SETTING2";

// The area kinds, as the dialog's radio buttons number them.
enum Area_Kind {
    kArea_By_Block = 0,
    kArea_By_Layer = 1,
    kArea_By_Rectangles = 2,
    kArea_By_Windows = 3,
    kArea_By_Objects = 4,
};

class Area_Plot_Job {
public:
    CString Output_Folder;
    int Auto_Rotate = 1;
    // 1..8 the reading orders; any other value keeps the order of collection.
    int Reading_Order = 1;
    int Copies = 1;
    int To_Plt_Files = 0;
    // Drawing units added around every picked object set.
    double Object_Margin = 0.0;

    // The areas, in the current UCS: lower corner, upper corner and centre at the same index.
    AcGePoint3dArray Lower_Corners;
    AcGePoint3dArray Upper_Corners;
    AcGePoint3dArray Centres;

    // Candidate names with their block table records or layer ids at the same index, and the
    // chosen names (always candidates).
    CStringArray Candidate_Blocks;
    AcDbObjectIdArray Candidate_Block_Records;
    CStringArray Chosen_Blocks;
    CStringArray Candidate_Layers;
    AcDbObjectIdArray Candidate_Layer_Ids;
    CStringArray Chosen_Layers;

    // The folder picker of the PLT output (caption, title, in/out folder); true when accepted. The
    // dialog installs it; without one the choice counts as cancelled.
    std::function<bool(const CString& caption, const CString& title, CString& folder)> Pick_Folder;

    // Name lists.
    void Collect_Block_Names();
    void Collect_Layer_Names();
    bool Pick_Blocks();
    bool Pick_Layers();
    void Add_Chosen_Block(const CString& name);
    void Add_Chosen_Layer(const CString& name);
    void Add_Chosen_Block_At(int candidate);
    void Add_Chosen_Layer_At(int candidate);
    void Remove_Chosen_Block(const CString& name);
    void Remove_Chosen_Layer(const CString& name);
    int Candidate_Block_Index(const CString& name) const;
    int Candidate_Layer_Index(const CString& name) const;
    int Chosen_Block_Index(const CString& name) const;
    int Chosen_Layer_Index(const CString& name) const;
    void Chosen_Blocks_First();
    void Chosen_Layers_First();

    // Areas.
    void Areas_By_Block();
    void Areas_By_Layer();
    void Areas_By_Rectangles();
    void Areas_By_Windows();
    void Areas_By_Objects();
    // Collects by kind 0..4; any other kind collects nothing.
    void Collect_Areas(int kind);
    void Add_Area_Extents(const AcDbObjectIdArray& ids);
    // Appends one area as picked; the centre is the midpoint.
    void Add_Area(const AcGePoint3d& lower, const AcGePoint3d& upper);
    void Sort_Areas();
    void Normalise_Areas();

    // Stored options: read when the dialog opens (the area kind is set only when the record is
    // there), written after a run that sent its plots.
    void Read_Settings(int& area_kind);
    void Write_Settings(int area_kind);

    // Numbers the areas, asks, and plots every area copies times; true when the plots were sent.
    // Areas whose plot failed are reported; they and no area found end the command as failed.
    bool Run();
    // The PLT file of area k (from 1): "<folder>/<drawing>-001.plt" and on.
    CString Plt_File_Name(int k) const;
};

// Plots one area with the host's "-plot" on the layout's device and paper; false when the command
// failed or, for a file, the file did not come.
bool Plot_Area(const AcGePoint3d& lower, const AcGePoint3d& upper, const CString& orientation,
               bool paper_space, bool to_file, const CString& path);
// The answers of "-plot" for one area, the command name first.
std::vector<CString> Area_Plot_Answers(const CString& orientation, bool paper_space, bool to_file,
                                       const CString& path);
// "L" when the area is at least as wide as high, else "P"; empty without automatic rotation.
CString Area_Orientation(const AcGePoint3d& lower, const AcGePoint3d& upper, int auto_rotate);

// The current layout's device and the host's local name of its paper. The device is usable unless
// it is "None", "无" or empty; the paper is known when its local name is not empty.
void Current_Device_And_Media(bool& device_usable, bool& media_known, CString& device, CString& media);
// What a device can do: not be used (unknown, damaged, or a printer no print server lists), only
// write files, or put pages on paper.
enum class Device_Use { Unavailable, Files_Only, Paper };
Device_Use Device_Use_Of(const CString& device);
// The plot devices that print on paper, in the host's order.
void Paper_Printers(CStringArray& printers);
