#pragma once
// Capturing a signature from drawing geometry: the picked curves are cut into short straight
// segments in the XY plane, collinear pieces are merged, the segments are chained into closed
// loops, region subtraction tells outer loops from holes, and the loops are centred on the origin
// and enlarged to a minimum size. The user then names the signature and it joins the library with
// a fresh person number.
//
// Capture is bounded so that it stays interactive: one curve is cut into at most
// Max_Curve_Pieces pieces and a capture takes at most Max_Capture_Segments segments, beyond which
// the outline is refused; so a captured signature never has more loops or vertices than the
// entity can file.

#include "host/base/cstring.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"
#include "host/ge/tol.h"

#include <vector>

class AcDbCurve;
class AcDbLine;
class AcDbPolyline;
class AcDbSpline;
class MyShape;
class ZK_Sign;

inline constexpr int Max_Curve_Pieces = 2000;
inline constexpr int Max_Capture_Segments = 8000;

// What capture asks of the user interface: the new-signature dialog and the progress window.
class Sign_Capture_Ui {
public:
    virtual ~Sign_Capture_Ui() = default;
    // Shows the new-signature dialog on the signature; true when the user set its name and code.
    virtual bool Ask_Name_And_Code(ZK_Sign& sign) = 0;
    // Opens the progress window with a percentage, range 0..maximum.
    virtual void Open_Progress(const CString& title, int maximum) = 0;
    virtual void Step_Progress() = 0;
    virtual void Close_Progress() = 0;
};

struct Sign_Segment {
    AcGePoint3d Start;
    AcGePoint3d End;
};

class Loop_List;

class Segment_List {
public:
    std::vector<Sign_Segment> Segments;
    // Set when a curve or the whole capture reached its cap; the pieces beyond it were not added.
    bool Over_Cap = false;

    // Each adds the entity's segments flattened to z 0, a segment only when it is longer than the
    // tolerance's point tolerance.
    void Add_Line(const AcGeTol& tol, const AcDbLine& line);
    // Lines of the exploded polyline as lines, its arcs as curves.
    void Add_Polyline(const AcGeTol& tol, double step, const AcDbPolyline& polyline);
    // max(control points, length / step) pieces of equal parameter span.
    void Add_Spline(const AcGeTol& tol, double step, const AcDbSpline& spline);
    // length / step pieces of equal parameter span (5 without a step, at least 2, 12 for a closed
    // curve); nothing for an open curve whose ends coincide.
    void Add_Curve(const AcGeTol& tol, double step, const AcDbCurve& curve);

    // Joins collinear segments that touch or overlap into one; prints how many were merged when
    // the count went down. Beyond 1000 segments the progress window shows the advance.
    void Merge_Collinear(const AcGeTol& tol, Sign_Capture_Ui& ui);
    // Chains the segments into loops closed within the tolerance (the last point set to the first
    // exactly); the first segment of every chain that does not close goes to `rest`. Empties the
    // list.
    void Chain_Loops(Segment_List& rest, Loop_List& loops, double tolerance);
    // The length of the shortest segment, or 0 for none.
    double Shortest_Length() const;

private:
    // Appends the segment when it is long enough and the capture is below its cap.
    void Add_Segment(const AcGeTol& tol, AcGePoint3d start, AcGePoint3d end);
};

class Loop_List {
public:
    // Each a closed loop whose last point equals its first.
    std::vector<AcGePoint3dArray> Loops;

    // Appends the loops, outer loops (kind 1) each followed by its holes (kind 0), with the base
    // point subtracted. False, with the open-outline message, when no loop bounds an area.
    bool To_Shapes(CTypedPtrArray<CObArray, MyShape*>& shapes, double base_x, double base_y,
                   Sign_Capture_Ui& ui);
};

// Asks for the outline curves and fills the signature's loops, width and height. False when
// nothing was picked, no closed loop was found or the outline exceeds the caps (with a message).
bool Pick_Signature_Outline(ZK_Sign& sign, Sign_Capture_Ui& ui);
// The same for curves already chosen (entities of other kinds are passed over).
bool Outline_From_Entities(const AcDbObjectIdArray& ids, ZK_Sign& sign, Sign_Capture_Ui& ui);
