#pragma once
// The sheets of a batch as a run takes them when the user presses OK: a copy of what the drivers,
// the merge and the preview need of each kept range of a generic batch (Plot_Drawing1) or each
// sheet of a frame-type batch (Plot_Drawing2), in list order, with the set's papers.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "plot/plotter_config_files.h"

#include <vector>

class Plot_Drawing1;
class Plot_Drawing2;
class Plot_Range_Set;
class Frame_Sheet_Set;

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

Batch_Sheet Sheet_Of(const Plot_Drawing1& range);
Batch_Sheet Sheet_Of(const Plot_Drawing2& sheet);

// The kept ranges of a generic batch, or the sheets of a frame-type batch. Later sheets whose file
// names equal an earlier one's (without regard to case) are named again first, with the suffix
// " (2)", " (3)" ..., in the set itself, so the dialog's list shows the names used; a name cut to
// the file-name limit keeps its number after the cut.
Batch_Sheet_List Snapshot_Sheets(Plot_Range_Set& set);
Batch_Sheet_List Snapshot_Sheets(Frame_Sheet_Set& set);

// The block table record of the space that is current now.
AcDbObjectId Current_Space_Id();
