#pragma once
// The UCS the batch commands measure in, and the conversions between it and world coordinates.

#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector2d.h"
#include "host/ge/vector3d.h"

class AcDbDatabase;

// While active, extents, range corners and marker corners are in the coordinates of the UCS that
// the command aligned the view to.
struct Ucs_Transform {
    bool Active = false;
    AcGeMatrix3d Ucs_To_World;
    AcGeMatrix3d World_To_Ucs;
};

extern Ucs_Transform g_Ucs_Transform;

void Reset_Ucs_Transform(Ucs_Transform& transform);
// From the database's model-space UCS; inactive when it is the world system.
void Ucs_Transform_From_Database(Ucs_Transform& transform, AcDbDatabase* db);
// Records the current UCS; with align set, also turns the view to the UCS's plan view when it is
// not that already (and untwists a twisted world view). In paper space the world UCS is restored.
void Align_View_To_Ucs(Ucs_Transform& transform, bool align);
// Makes the world UCS current (with its plan view) and resets the transform.
void Restore_World_Ucs(Ucs_Transform& transform);

// The conversions do nothing while the transform is inactive.
void Ucs_Point_From_Wcs(const Ucs_Transform& transform, AcGePoint3d& point);
void Ucs_Point2d_From_Wcs(const Ucs_Transform& transform, AcGePoint2d& point);
void Wcs_Point_From_Ucs(const Ucs_Transform& transform, AcGePoint3d& point);
void Wcs_Point2d_From_Ucs(const Ucs_Transform& transform, AcGePoint2d& point);
void Wcs_Vector_From_Ucs(const Ucs_Transform& transform, AcGeVector3d& vector);
void Wcs_Vector2d_From_Ucs(const Ucs_Transform& transform, AcGeVector2d& vector);
