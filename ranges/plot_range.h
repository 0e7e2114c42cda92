#pragma once
// The plot ranges of a generic batch: one Plot_Drawing1 per rectangle found geometrically (a
// rectangular polyline, four loose lines or a block reference) with its box in the current UCS, its
// paper, scale, copies, output name and numbered marker; and the Plot_Range_Set of one batch with
// all ranges, the ranges kept by the size filter, the batch's papers and the recognition's caches.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "ranges/paper.h"

// Kinds of range.
enum Range_Kind { kRange_Polyline = 0, kRange_Loose_Lines = 1, kRange_Block = 2 };

class Plot_Drawing1 : public CObject {
public:
    Plot_Drawing1() = default;
    // Erases the marker, without the open dialog hearing of it.
    ~Plot_Drawing1() override;
    Plot_Drawing1(const Plot_Drawing1&) = delete;
    Plot_Drawing1& operator=(const Plot_Drawing1&) = delete;

    // Sets the box from the extents and the block scale; given a layer, also makes the marker in
    // the current space. False, with nothing changed, without a first source entity or for a box
    // whose width or height is 1e-5 or less.
    bool Set_Extents(AcDbObjectId marker_layer, const AcDbExtents& extents, double block_scale);
    // The box again from the source entities (texts left out), then Set_Extents.
    bool Recompute_Extents(AcDbObjectId marker_layer);
    // The box shrunk by a fiftieth of its width and height on each side, computed once.
    void Inner_Box();
    // Updates the marker's number and display state; a negative value leaves that value.
    void Set_Marker_State(int number, int state);
    void Redraw_Marker();
    // The paper for the range at the plot scale (drawing units per paper millimetre), snapped; with
    // find_standard, a size that snaps to no standard size is replaced by the standard paper of the
    // same shape whose fitting scale is nearest the asked one. False for a scale or block scale not
    // above 0.
    bool Fit_Paper(MyPaper& paper, double plot_scale, bool find_standard) const;

    int Kind = kRange_Polyline;
    // Polyline and block ranges: the first is the entity; loose lines: bottom, top, left, right.
    AcDbObjectId Source_Ids[4];
    // The model space or layout block in which the traversal found the range; null for a selection.
    AcDbObjectId Owner_Space;
    AcDbObjectId Marker;
    int Selection_Order = 0;
    double Block_Scale = 1.0;
    bool Portrait = false;
    double Min_X = 0.0;
    double Min_Y = 0.0;
    double Max_X = 0.0;
    double Max_Y = 0.0;
    double Width = 1.0;
    double Height = 1.0;
    CString Output_Name = L"1.PDF";
    CString Paper_Name = L"ZK_A1";
    double Plot_Scale = 100.0;
    int Copies = 1;
    // Working fields of the recognition.
    double Nesting_Tolerance = -1.0;
    double Area_Cache = 0.0;
    bool Has_Content = false;
    bool Inner_Box_Computed = false;
    double Inner_Min_X = 0.0;
    double Inner_Max_X = 0.0;
    double Inner_Min_Y = 0.0;
    double Inner_Max_Y = 0.0;
    bool Marked_For_Removal = false;
    // A block range whose box is its reference's own: the work bound left its contents unmeasured.
    bool Own_Box = false;
    // Copies still to plot (batch to paper), or the index of the space it was found in (0 model
    // space, then the layouts in tab order) for the multi-drawing batch.
    int Working_Integer = 0;
};

using Range_List = CTypedPtrArray<CObArray, Plot_Drawing1*>;

class Plot_Range_Set {
public:
    Plot_Range_Set() = default;
    // Deletes every range (erasing its marker), empties the caches and deletes the papers.
    ~Plot_Range_Set();
    Plot_Range_Set(const Plot_Range_Set&) = delete;
    Plot_Range_Set& operator=(const Plot_Range_Set&) = delete;

    // Rebuilds the kept list from the ranges at least Filter_Percent of the reference area (by the
    // options in force) and sets the markers' display states; returns the count kept.
    int Filter_Small_Ranges();
    // Removes the range from all ranges and deletes it; the kept list is the caller's.
    void Remove_Range(Plot_Drawing1* range);
    // Forgets the last search: reference size, every range with its marker, the kept list and
    // both block caches. The papers stay.
    void Clear_Ranges();
    // Erases the marker of every range (kept or not) without notifying the open dialog, and the
    // marker layer once it is empty.
    void Erase_All_Markers();

    // Frame recognition (frame_recognition.cpp): asks for a selection or a traversal and fills
    // the ranges; false when the user cancelled, when Esc stopped the search or when nothing was
    // found (the last two told, and the command asking ends as failed).
    bool Find_Ranges();

    // Paper fitting and scale proposal (paper_fitting.cpp).
    void Assign_Papers(double plot_scale, bool rebuild, bool find_standard);
    double Propose_Common_Scale(bool ask);
    MyPaper* Find_Or_Add_Paper(int first_side, int second_side, bool regenerate, bool& added);
    MyPaper* Paper_For_Range(int paper_type, const Plot_Drawing1* range, bool regenerate, bool& added);

    // Numbering (range_numbering.cpp): orders the kept ranges (or all ranges, then filters) by
    // the sort type and numbers their markers from 1.
    void Sort_And_Number(int sort_type);
    void Sort_And_Number_All(int sort_type);

    int Reference_Width = 0;
    int Reference_Height = 0;
    Range_List All_Ranges;
    // Shares the records of All_Ranges.
    Range_List Kept_Ranges;
    Paper_List Papers;
    AcDbObjectId Traversal_Space;
    AcDbObjectIdArray Frame_Blocks;
    AcDbObjectIdArray Non_Frame_Blocks;
};

// The list row of the kept range whose marker was erased: its index in the kept list when that is
// below the dialog's row count, else -1 (no row is dropped for an unknown marker or a stale row).
int Marker_Row(const Plot_Range_Set& set, AcDbObjectId marker, int row_count);

// The range set of the dialog that the running batch command opened, or null.
extern Plot_Range_Set* g_Plot_Range_Set;

// Deletes every element first to last and empties the array, which stays usable.
void Delete_Array_Elements(CObArray& array);
