#pragma once
// The sheets a batch driver plots, as the drivers read them from the batch's sheet set: the kept
// ranges of the generic batch (kind 1) or the sheets of the frame-type batch (kind 2). The sheet
// sets fill this view when a run starts; the drivers never reach into the sets themselves.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "plot/plotter_config_files.h"

#include <array>
#include <functional>
#include <vector>

struct Batch_Sheet {
    AcDbObjectId Space;     // owning block table record; null: the current space
    AcGePoint3d Min_Corner; // window in the current UCS
    AcGePoint3d Max_Corner;
    double Width = 0;
    double Height = 0;
    bool Portrait = false;
    CString Paper_Name;    // the paper's standard name, the generated device's medium
    double Plot_Scale = 1; // drawing units per paper millimetre
    CString Output_Name;   // the output file's name without extension
    int Copies = 1;
    int Remaining_Copies = 0;
    // Frame-type sheets: the rotation and the four stamp centres.
    double Rotation = 0;
    std::array<AcGePoint3d, 4> Stamp_Centres{};
};

struct Batch_Sheet_List {
    std::vector<Batch_Sheet> Sheets;
    std::vector<Config_Paper> Papers; // the batch's paper list
    CString Title_Separator = CString(L"+");
};

// The sheets of batch kind 1 (generic and to paper) or 2 (frame-type). Set by the sheet sets;
// without one the list is empty.
using Batch_Sheet_Source = std::function<Batch_Sheet_List(int kind)>;
extern Batch_Sheet_Source g_Batch_Sheet_Source;

Batch_Sheet_List Batch_Sheets(int kind);

// The line joiner of field texts, replaced by the title separator in every name shown or used.
inline const wchar_t* const Line_Joiner = L"[++}";
