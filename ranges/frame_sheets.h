#pragma once
// The sheets of a frame-type batch: block references whose block the title-block library knows,
// each with its plot window, numbered marker, field texts A to F, name by rule, stamp positions,
// paper and plot scale.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/point2d.h"
#include "host/ge/vector3d.h"
#include "ranges/paper.h"

class AcDbEntity;
class TK_Customization;

// The centre of a stamp that the sheet's frame does not place.
inline constexpr double kUnplaced_Stamp_X = -123.123;
inline constexpr double kUnplaced_Stamp_Y = 456.456;

class Plot_Drawing2 : public CObject {
public:
    Plot_Drawing2();
    // Erases the marker (without the erase notice reaching the open dialog).
    ~Plot_Drawing2() override;

    // Window, size, portrait flag and, given a layer, the marker in the sheet's space.
    bool Init_Geometry(AcDbObjectId layer, AcDbObjectId space);
    // Texts A to F, the name by rule, the stamp centres and the stamp rotation; false without a record.
    bool Read_Fields();
    // Writes an edited field text (kind 1..6) back into the entities it was read from.
    bool Write_Field_Text(int kind, const CString& text);
    // Sets the file name by rule from the record's rule, the texts and the paper.
    void Make_File_Name();
    // Fills the paper (and an unset plot scale); false only for an unset scale without a record.
    bool Compute_Paper(MyPaper& paper);
    // A negative argument leaves that value of the marker.
    void Set_Marker_State(int number, int state);
    void Redraw_Marker();
    // True when the record sets a title range (field C) and its naming rule uses the title: a "C"
    // that is not part of a doubled literal "CC".
    bool Has_Title_Range() const;

    double Window_Width() const { return Max_X - Min_X; }
    double Window_Height() const { return Max_Y - Min_Y; }

    AcDbObjectId Frame_Reference;
    AcDbObjectId Space;
    TK_Customization* Record = nullptr;
    AcDbObjectId Marker;
    int Number = 0;
    bool Portrait = false;
    // Its window is its reference's own box: the work bound left the contents unmeasured.
    bool Own_Box = false;
    double Min_X = 0.0;
    double Min_Y = 0.0;
    double Max_X = 0.0;
    double Max_Y = 0.0;
    double Width = 1.0;
    double Height = 1.0;
    CString Texts[6];
    AcDbObjectIdArray Sources[6];
    AcGePoint2d Stamp_Centres[4];
    double Rotation = 0.0;
    CString File_Name_By_Rule;
    CString Output_Name = L"1.PDF";
    CString Paper_Name = L"ZK_A1";
    double Plot_Scale = 0.0;

private:
    void Set_Window(const AcDbExtents& window);
};

class Frame_Sheet_Set {
public:
    Frame_Sheet_Set() = default;
    ~Frame_Sheet_Set();
    Frame_Sheet_Set(const Frame_Sheet_Set&) = delete;
    Frame_Sheet_Set& operator=(const Frame_Sheet_Set&) = delete;

    // Replaces the sheets by the frames the user selects or the traversal finds; false when the user
    // cancelled, or when Esc stopped the reading of the fields, none was found or the library is
    // empty (these told, and the command asking ends as failed).
    bool Find_Sheets();
    // Turns the matching block references among the ids into sheets and appends them.
    void Match_Frames(const AcDbObjectIdArray& ids, AcDbObjectId space);
    // Deletes every sheet (erasing its marker).
    void Remove_All_Sheets();
    // Erases every sheet's marker, without the erase notice reaching the open dialog, and forgets
    // it (the marker layer too once it is empty); the sheets stay.
    void Erase_Markers();

    // With recompute, rebuilds the paper list and every sheet's paper name; then, unless the output
    // is DWG, writes the plotter configuration and makes it the layout's device.
    void Assign_Papers(bool recompute);
    MyPaper* Find_Or_Add_Paper(int long_side, int short_side, bool regenerate, bool& added);
    MyPaper* Paper_For_Sheet(int paper_type, Plot_Drawing2* sheet, bool regenerate, bool& added);
    void Stamp_Ranges_Present(bool& registration, bool& issue, bool& project, bool& as_built) const;

    CTypedPtrArray<CObArray, Plot_Drawing2*> Sheets;
    Paper_List Papers;
    AcDbObjectId Current_Space;
};

// The list row of the sheet whose marker was erased: its index among the sheets when that is
// below the dialog's row count, else -1.
int Sheet_Marker_Row(const Frame_Sheet_Set& set, AcDbObjectId marker, int row_count);

// The set of the open frame-type batch dialog, or null.
extern Frame_Sheet_Set* g_Frame_Sheet_Set;

// An opened entity and, while a non-world UCS is active, its copy in UCS coordinates.
struct Entity_Copy_Pair {
    AcDbEntity* Entity = nullptr;
    AcDbEntity* Copy = nullptr;
    // Deletes the copy when it is not the entity itself and clears both.
    void Release();
};

// 1 with the ids when objects were selected, 2 when Enter was pressed on an empty selection, 0
// when the prompt was cancelled or nothing was selected.
int Select_Frames_Or_Traverse(const CString& prompt, const CString& type_filter, AcDbObjectIdArray& ids);

// The record's range of a kind on the frame reference: in UCS coordinates, stamps in world
// coordinates while a non-world UCS is active. False without a record, for a range not set, and for
// a reference that cannot be opened or measured.
bool Map_Record_Range(const TK_Customization* record, AcDbObjectId reference, int kind, AcDbExtents& range,
                      double& rotation);
// The range of a dynamic frame's record following the reference's actual size.
bool Map_Dynamic_Range(AcDbExtents& range, double sample_scale, const AcDbExtents& rotated_outline,
                       AcDbObjectId reference, const AcGeVector3d& dmin, const AcGeVector3d& dmax, int kind);
AcGePoint2d Box_Centre_Xy(const AcDbExtents& extents);
// The block name a reference matches the library by: its block's name, or for an anonymous block
// made from a dynamic block the dynamic definition's name; dynamic tells whether it is such a block.
bool Reference_Block_Name(AcDbObjectId reference, CString& name, bool& dynamic);

// Sorts in place and renumbers the markers in the new order: orders 1 to 8 read each space's
// sheets in that reading direction, 9 restores the order of discovery; unless position only, the
// sheets are then ordered by drawing number within each sort priority.
void Sort_Sheets(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets, bool position_only, int order);
void Sort_Sheets_By_Position(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets, int order);
void Sort_Sheets_By_Drawing_Number(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets);
// True when drawing number a sorts after b.
bool Drawing_Number_After(const CString& a, const CString& b);
