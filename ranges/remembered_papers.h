#pragma once
// What the user chose for each frame, kept in the drawing keyed by the frame's corners: the plot
// scale and paper of the batch to files in the record "SC_INFOR", the copies and paper of the
// batch to paper in "PAPER_INFOR". Writing keeps the entries of frames outside the current batch.

#include "host/base/acarray.h"
#include "host/base/cstring_array.h"
#include "host/ge/point2d.h"

class Plot_Drawing1;
class Plot_Range_Set;

inline constexpr const wchar_t* Paper_Record_Name = L"PAPER_INFOR";
inline constexpr const wchar_t* Scale_Record_Name = L"SC_INFOR";
// The version written into both records.
inline constexpr int Frame_Paper_Record_Version = 20260512;

class Frame_Paper_Store {
public:
    // True when at least one entry was read ("PAPER_INFOR": entries with a paper name).
    bool Read_Papers();
    // True when at least one entry was read ("SC_INFOR": entries with a scale above 0).
    bool Read_Scales();
    // Writes the kept ranges of the set first, then the entries of other frames.
    void Write_Papers();
    void Write_Scales();
    // The entry with the range's corners (within the host's point tolerance), or -1.
    int Find_Entry(const Plot_Drawing1& range) const;
    void Drop_Entry(const Plot_Drawing1& range);

    // The batch's set, not owned.
    Plot_Range_Set* Set = nullptr;
    AcArray<AcGePoint2d> Minimum_Corners;
    AcArray<AcGePoint2d> Maximum_Corners;
    AcArray<double> Scales;
    AcArray<int> Copies;
    CStringArray Paper_Names;

private:
    bool Read(bool papers);
    void Write(bool papers);
};
