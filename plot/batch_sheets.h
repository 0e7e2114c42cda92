#pragma once
// The sheets a batch driver plots, read from the batch's sheet set: the kept ranges of the generic
// batch and the batch to paper (kind 1, g_Plot_Range_Set) or the sheets of the frame-type batch
// (kind 2, g_Frame_Sheet_Set), in list order.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "plot/plotter_config_files.h"

#include <vector>

struct Batch_Sheet {
    AcDbObjectId Space; // owning block table record; null: the current space
    AcGePoint3d Min_Corner;
    AcGePoint3d Max_Corner;
    double Width = 0;
    double Height = 0;
    bool Portrait = false;
    CString Paper_Name;
    double Plot_Scale = 1;
    // The output file's name (without extension) and the page title of a merged PDF, the line
    // joiner already replaced by the title separator.
    CString Output_Name;
    CString Title;
    int Copies = 1;
    // Frame-type sheets: the centres of the four stamp kinds (the unset centre where the title
    // block defines none) and the frame's rotation.
    AcGePoint3d Stamp_Centres[4] = {
        {-123.123, 456.456, 0}, {-123.123, 456.456, 0}, {-123.123, 456.456, 0}, {-123.123, 456.456, 0}};
    double Rotation = 0;
};

struct Batch_Sheet_List {
    std::vector<Batch_Sheet> Sheets;
    std::vector<Config_Paper> Papers;
};

// The line joiner of field texts.
inline const wchar_t* const Line_Joiner = L"[++}";

Batch_Sheet_List Batch_Sheets(int kind);

// The block table record of the space that is current now.
AcDbObjectId Current_Space_Id();

// Gives later sheets whose file names equal an earlier one's (without regard to case) the suffix
// " (2)", " (3)" ... in the sheet set itself, so the dialog's list shows the names used; a name cut
// to the file-name limit keeps its number after the cut.
// Returns how many names were changed.
int Make_Output_Names_Unique(int kind);
