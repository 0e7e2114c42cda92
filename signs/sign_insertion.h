#pragma once
// Placing a library signature in the drawing: the user picks a first corner and drags the
// opposite corner of a box while a preview shows the signature fitted into it (Tab turns it by 90
// degrees); the signature's loops are turned, scaled uniformly and centred in the box, and a new
// signature entity holding them goes to the current space on the layer "ZK_Sign".

#include "host/base/acarray.h"
#include "host/db/object_id.h"
#include "host/ed/jig.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include <memory>

class Temp_Sign;
class ZK_Sign;

// The entity of the placed signature, or null when it has no loops, the user cancelled a pick or
// the loops cannot be filed.
AcDbObjectId Insert_Signature(const ZK_Sign& sign);

// Prints the second-point prompt and drags the box from the first corner (UCS) with Tab turning
// the signature. True with the picked corner (world coordinates) when the user picked a point.
bool Drag_Signature_Box(const AcArray<int>& sizes, const AcGePoint3dArray& vertices,
                        const AcGePoint3d& first_corner, AcGePoint3d& second_corner);

// Turns the vertices about the base point by the direction (0 upright, 1 by +90 degrees, 2 by -90
// degrees), scales them uniformly so that the signature of that width and height fills the box of
// the two corners in its narrower direction, and centres them in the box (z 0). A box side with a
// divisor of 0 or less counts as factor 1.
void Fit_Loops_In_Box(AcGePoint3dArray& vertices, const AcGePoint3d& first_corner,
                      const AcGePoint3d& second_corner, double width, double height, const AcGePoint3d& base,
                      int direction);

class Jig_Sign : public AcEdJig {
public:
    Jig_Sign(const AcGePoint3d& first_corner, const AcGePoint3dArray& vertices, const AcArray<int>& sizes);
    ~Jig_Sign() override;

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    AcGePoint3d First_Corner;
    // The last sampled cursor point (world coordinates); the origin until the first sample.
    AcGePoint3d Cursor_Point;
    AcGePoint3dArray Vertices;
    AcArray<int> Sizes;
    std::unique_ptr<Temp_Sign> Preview;
};

// Builds the preview from the jig's corner and loops and runs the drag.
AcEdJig::DragStatus Run_Signature_Jig(Jig_Sign& jig);
