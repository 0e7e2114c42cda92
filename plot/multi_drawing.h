#pragma once
// The drawings of the multi-drawing batch: one Single_Dwg per drawing file not open in the editor,
// with its options (plot style, range kind, paper, filter, order, signatures), the frames found in
// a copy of it read as a side database, the frames kept by its range kind and filter, their order
// and papers. The list of the current batch and the options remembered per file are kept between
// runs in the list file MutiFiels.tmp of the user-data folder.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"
#include "ranges/plot_range.h"

#include <array>
#include <memory>
#include <vector>

class Dwg_Plot_Setting;

// Files the batch takes: names ending in ".dxf", in any letter case.
bool Is_Drawing_File_Name(const CString& path);

class Single_Dwg {
public:
    // A record with the defaults: the settings' multi-drawing defaults and the values of the plot
    // options given (scale 100 and everything else 0, order 1, without them).
    Single_Dwg(const CString& path, const Dwg_Plot_Setting* options);
    // Deletes the found frames.
    ~Single_Dwg();
    Single_Dwg(const Single_Dwg&) = delete;
    Single_Dwg& operator=(const Single_Dwg&) = delete;

    // The file name without its ".dxf"; the folder without a trailing separator.
    CString Base_Name() const;
    CString Folder() const;
    // The path, and the name after its last separator.
    void Set_Path(const CString& path);

    // Finds the frames of every space of a copy of the file, made in `copy_folder` and read as a
    // side database. False when the file is missing or cannot be read as a drawing, or when the user
    // chose to drop a file with more than Max_Space_Entities objects in a space; Unusable_Reason
    // then says which, for the user.
    bool Count_Frames(const CString& copy_folder);
    // The kept frames again from the found ones: by the range kind, then by the area filter.
    void Filter_Frames();
    // The kept frames grouped by space (in the order of each group's first frame) and read in the
    // record's order within each group; numbered 1..n in their selection-order field.
    void Sort_Frames();
    // Drops kept frames with a side of 0 or less; gives each the paper of the record's paper code
    // (added to the batch's list when new) and the plot scale that fits it.
    void Assign_Papers(Paper_List& papers);
    void Clear_Frames();
    // The kept count, or -1 while not counted.
    int Kept_Count() const { return Counted ? static_cast<int>(Kept_Frames.GetSize()) : -1; }

    CString Path;
    CString Name;
    int Style_Index = 0;
    double Scale = 100.0;
    // 0 model space only, 1 layouts only, 2 both.
    int Space_Kind = 0;
    int Plot_Signatures = 0;
    int Stamps_On = 0;
    std::array<int, 4> Stamp_Switches = {0, 0, 0, 0};
    double Area_Filter = 0.0;
    int Order = 1;
    int Reserved = 0;
    // The plot-style table Style_Index named when the user chose it or last plotted with it: the
    // list file keeps the index, and a style folder changed since makes the index name another
    // table. Empty when not known (a new record, or one written without it).
    CString Style_Table;
    // Millimetres; a long side of 0 takes the long side from each frame's proportions.
    int Paper_Long = 0;
    int Paper_Short = 594;
    int Sequence_Number = 0;
    CString Copy_Path;
    bool Counted = false;
    // Why the last count failed; empty after a count that succeeded.
    CString Unusable_Reason;
    // Owned; each frame's working integer is its space index (0 model space, then the layouts in
    // tab order), its selection order its number after sorting.
    Range_List Found_Frames;
    // Shares the records of Found_Frames.
    Range_List Kept_Frames;
};

using Drawing_List = std::vector<std::unique_ptr<Single_Dwg>>;

// The drawings of the batch being prepared, and the records read from the list file.
extern Drawing_List g_Multi_Drawing_List;
extern Drawing_List g_Remembered_Drawing_List;

// A space with more objects than this is questioned before its frames are looked for.
inline constexpr int Max_Space_Entities = 50000;
// The list file keeps at most this many records.
inline constexpr int Max_Remembered_Drawings = 200;

// The list file's path in the user-data folder.
CString Drawing_List_File_Path();
// The path of the file beside it that names each listed drawing's plot-style table
// (MutiStyles.tmp): its format version, the count of drawings named, then for each its path and
// its table, as tokens of the list file's conventions.
CString Drawing_Styles_File_Path();
// Empties the remembered list and fills it from the list file; `paths` receives the paths of the
// first K records (the last batch's drawings) that still are files. A missing file gives nothing;
// an unreadable one nothing, told and left as it is; a damaged one what could be read, told and
// kept beside as "MutiFiels_损坏备份.tmp" before the list is written again. The records take their
// tables from the styles file, read the same way.
void Read_Drawing_List_File(CStringArray& paths);
// Writes the drawings of the batch, then the remembered records of other files, at most 200 in all,
// and the tables of those that know theirs to the styles file; true when both were written (a
// failed write is told).
bool Write_Drawing_List_File(const Drawing_List& current);
// Copies the options remembered for the same path (compared without regard to case).
void Copy_Remembered_Drawing_Options(Single_Dwg& record);
