#pragma once
// Papers in whole millimetres: the paper record, the standard papers every batch list starts with,
// the internal names of papers (the media names of the generated plotter configurations), the
// snapping of measured sizes onto standard sizes, paper lists, and the generated configuration's
// file name and folders.

#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/obarray.h"

class MyPaper : public CObject {
public:
    // 297 x 210, not standard.
    MyPaper() = default;
    MyPaper(int long_side, int short_side) : Long_Side(long_side), Short_Side(short_side) {}
    ~MyPaper() override = default;

    // The internal name: a named size ("ZK_A3", "ZK_A3_Plus_1+1-2"), a lengthened size keyed by its
    // short side (ZK_A1_Plus_1003), else "ZK_<long>x<short>".
    CString Standard_Name() const;
    // Snaps the sides onto a standard, B or lengthened size within that row's tolerance, or onto a
    // standard short side keeping the proportions; Standard tells whether a size row matched.
    void Snap_To_Standard();
    // The display form of the internal name (see paper_display.h).
    CString Display_Name(bool with_size, bool short_side_first) const;

    int Long_Side = 297;
    int Short_Side = 210;
    bool Standard = false;
};

// The longest paper side the plot devices take: 200 inches. Plots and previews of a larger paper
// are refused (DWF output excepted).
inline constexpr int Largest_Paper_Side = 5080;
// Papers with a side under this many millimetres are questioned before a plot.
inline constexpr int Smallest_Paper_Side = 50;
bool Paper_Too_Large(const MyPaper& paper);
bool Paper_Too_Small(const MyPaper& paper);

// The longest side a paper is ever given, in millimetres: ten kilometres, far beyond any paper a
// device takes (such a paper is told too large before a plot) and well inside what an int holds.
inline constexpr int Largest_Paper_Millimetres = 10000000;
// A length in millimetres as a paper side in whole millimetres, halves rounded up, kept within
// 1 .. Largest_Paper_Millimetres: a longer length (infinity too) gives the longest side, a length
// under half a millimetre (or not a number) the shortest. Every paper side that comes from a size,
// a scale or a typed value is converted here.
int Paper_Millimetres(double millimetres);
// The same with the fraction dropped, as a typed size and a side kept in proportion are taken.
int Whole_Paper_Side(double millimetres);
// Whether no paper can have a side that long: above Largest_Paper_Millimetres, or not a number.
bool Beyond_Any_Paper(double millimetres);
// The sides of the paper a drawing of width x height units takes at a plot scale (drawing units
// per millimetre), in whole millimetres. False, with the sides untouched, when the scale is not
// above 0 or a side would be beyond any paper.
bool Paper_Sides_At_Scale(double width, double height, double scale, int& first_side, int& second_side);

// A paper list owns its papers: whoever removes a paper deletes it; Delete_Array_Elements clears
// the list.
using Paper_List = CTypedPtrArray<CObArray, MyPaper*>;

// Number of standard papers Add_Standard_Papers appends.
inline constexpr int Standard_Paper_Count = 21;

// Appends A4, A3, A2, A1, A0 and the sixteen standard lengthened sizes, each new and standard.
void Add_Standard_Papers(Paper_List& papers);
// The snapped paper of a paper type for a range of width x height drawing units: types 0..4 are
// A4..A0; types 5..9 keep the short side of A4..A0 and take the long side from the range's
// proportions. Any other type gives A4.
void Paper_Size_By_Type(int type, double width, double height, int& long_side, int& short_side);
// The paper of a frame of e x f millimetres (its size divided by the plot scale): the short side
// brought into 100..1000 and then the long side to at most 5080 by factors of 10, each side rounded
// to whole millimetres and never below 1. False, with the paper untouched, when a side is not
// above 1e-5 mm.
bool Paper_From_Frame_Size(double e, double f, MyPaper& paper);
// The first paper whose internal name equals the name without regard to case, or null.
MyPaper* Find_Paper_By_Name(const Paper_List& papers, const CString& name);
// The list's paper of the snapped size of the two sides (in any order), appended when missing.
MyPaper* Find_Or_Add_Paper(Paper_List& papers, int first_side, int second_side, bool& added);
// Snaps the paper and appends it (the list takes it), even when the size is listed already.
void Add_Snapped_Paper(Paper_List& papers, MyPaper* paper);
// Keeps the first paper of each size; later papers of an equal size are removed and deleted.
void Remove_Duplicate_Papers(Paper_List& papers);

// The 47 internal names of the lengthened sizes that have a tag: A3, A2, A1, A0, each by increasing
// long side. Their order is the order of the library's custom lengthened-paper names.
inline constexpr int Lengthened_Name_Count = 47;
const CString& Lengthened_Internal_Name(int index);

// The first folder of each of the host's printer-configuration and printer-description lists that
// exists (after trying to create it); a list with no usable folder is returned whole.
void Printer_Folders(CString& config_folder, CString& desc_folder);
// The first file in the folder whose upper-cased name begins with the prefix and holds ".PC3"
// after its first character.
bool Find_Pc3_By_Prefix(const CString& folder, const CString& prefix, CString& path);
