#pragma once
// The signature library: the signatures a user keeps, each a list of closed outline loops with the
// person it belongs to, an authorisation code and a validity period. One library is loaded for the
// whole load (g_Sign_Library); the placed signature entities look themselves up in it.
//
// File "*.zklib1": text in the ANSI code page, one value a line (CR LF), format version, library
// code (stored form), entry count, then per entry its record version, loops (version, kind, point
// count, "x   y" lines), width, height, person number, escaped name, code (stored form), start
// date, end date, reserved, enabled.

#include "host/base/acarray.h"
#include "host/base/cobject.h"
#include "host/base/cstring.h"
#include "host/base/obarray.h"
#include "host/ge/point_arrays.h"

#include <istream>
#include <ostream>
#include <string>

class CDC;
class Sign_Capture_Ui;
struct RECT;

// Most signatures a file is read with, and most loops and vertices of one signature (the entity
// files them as 16-bit counts).
inline constexpr int Max_Sign_Records = 2000;
inline constexpr int Max_Sign_Loops = 32767;
inline constexpr int Max_Sign_Vertices = 32767;

// One closed loop: kind 1 an outer loop, 0 a hole of the outer loop before it. The last point
// repeats the first; coordinates are relative to the signature's centre.
class MyShape : public CObject {
public:
    int kind = 1;
    AcArray<double> xs;
    AcArray<double> ys;

    // Reads one loop; false (the loop then counts as damaged) when a value is missing or the point
    // count is negative or larger than what remains of the data.
    bool Read(std::istream& in, std::streamoff data_end);
    void Write(std::ostream& out) const;
};

class ZK_Sign : public CObject {
public:
    ZK_Sign() = default;
    ~ZK_Sign() override;
    ZK_Sign(const ZK_Sign&) = delete;
    ZK_Sign& operator=(const ZK_Sign&) = delete;

    CTypedPtrArray<CObArray, MyShape*> loops;
    double width = 1.0;
    double height = 1.0;
    int person_number = 0;
    CString name;
    int code = 0;
    int start_date = 0;
    int end_date = 0;
    int reserved = 0;
    int enabled = 1;
    // Not stored: the fewest validity days left in the current drawing, then the term chosen.
    int days = 0;

    void Clear_Loops();
    // Point counts (negated for holes) and the points as (x, y, 0), the form the entity stores;
    // loops without points are skipped.
    void Get_Entity_Geometry(AcArray<int>& sizes, AcGePoint3dArray& vertices) const;
    // Paints the signature centred into the rectangle on a grey ground.
    void Paint_Preview(CDC& dc, const RECT& rect) const;
    // Reads one record; false when it is damaged (it is then dropped).
    bool Read(std::istream& in, std::streamoff data_end);
    void Write(std::ostream& out) const;
};

// A new loop of the kind from the points' x and y, appended to the list.
void Append_Shape(const AcGePoint3dArray& points, int kind, CTypedPtrArray<CObArray, MyShape*>& shapes);

class Sign_Library {
public:
    Sign_Library() = default;
    ~Sign_Library();
    Sign_Library(const Sign_Library&) = delete;
    Sign_Library& operator=(const Sign_Library&) = delete;

    int library_code = 0;
    CTypedPtrArray<CObArray, ZK_Sign*> entries;

    // Fills the library from a file. Without `ask` the library is cleared first, and a file that
    // cannot be read whole is told once and kept beside as a copy (shell/stored_files.h). With it
    // (an import) such a file is refused with a message and nothing written beside it; a whole
    // one asks, when the library is not empty, whether to keep its entries. A record whose person
    // number is already present is dropped (the first one wins).
    void Read(const CString& path, bool ask);
    // Reads from the file's bytes (after the clear or the question). A record whose code lies
    // outside 0..999999 is left out. False when the bytes could not be read whole (damage, a cut,
    // a count out of bounds or a record left out).
    bool Read_Content(const std::string& content);
    // Sorts by name and writes the file; false, with the write-failed message, when it could not be
    // written (the old file stays as it was).
    bool Write(const CString& path);
    // The file's bytes for the entries in their current order.
    std::string Content() const;
    void Sort_By_Name();
    ZK_Sign* Find_By_Person(int person_number) const;
    // Captures a new signature from picked outline curves, asks its name and code, and appends it
    // with a person number no entry has (signs/sign_capture.cpp). True when one was added.
    bool Capture_Signature(Sign_Capture_Ui& ui);
    // Deletes the entry at the index; nothing for an index outside the list.
    void Remove_At(INT_PTR index);
    void Clear();
};

extern Sign_Library g_Sign_Library;
// Raised after the library or the authorisations changed; entities check again when it differs.
extern int g_Sign_Library_Generation;
