// The UCS the batch commands measure in, and the conversions between it and world coordinates.

#include "shell/ucs_transform.h"

#include "host/db/database.h"
#include "host/ed/sysvar_api.h"
#include "host/ed/views.h"
#include "shell/spaces_entities.h"

#include <cmath>

Ucs_Transform g_Ucs_Transform;

namespace {

// A variable that cannot be read or has another type counts as 0, so an unreadable WORLDUCS is
// taken as a UCS other than the world.
short Int_Var(const wchar_t* name) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint : 0;
}

double Real_Var(const wchar_t* name) {
    resbuf value{};
    return acedGetVar(name, &value) == RTNORM && value.restype == RTREAL ? value.resval.rreal : 0.0;
}

AcGeVector3d Vector_Var(const wchar_t* name) {
    resbuf value{};
    if (acedGetVar(name, &value) != RTNORM || (value.restype != RT3DPOINT && value.restype != RTPOINT))
        return AcGeVector3d();
    return AcGeVector3d(value.resval.rpoint[0], value.resval.rpoint[1],
                        value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0);
}

void Set_Int_Var(const wchar_t* name, short number) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = number;
    acedSetVar(name, &value);
}

// Makes the UCS current with UCSFOLLOW on, which turns the view to its plan view.
void Set_Ucs_Following(const AcGeMatrix3d& ucs_to_world) {
    // The user's own setting is read first and put back last, since following is wanted for this
    // one change only.
    const short follow = Int_Var(L"UCSFOLLOW");
    Set_Int_Var(L"UCSFOLLOW", 1);
    acedSetCurrentUCS(ucs_to_world);
    Set_Int_Var(L"UCSFOLLOW", follow);
}

bool Twisted() {
    return std::fabs(Real_Var(L"VIEWTWIST")) > 1e-8;
}

// The view already looks at the UCS's plan: the UCS axes run along the view's axes.
bool View_Is_Ucs_Plan() {
    const AcGeVector3d x = Vector_Var(L"UCSXDIR").normal();
    const AcGeVector3d y = Vector_Var(L"UCSYDIR").normal();
    // z points away from the viewer, against the UCS normal. For the world axes it is (0,0,-1),
    // and with v as (1,0,0) the product v x z gives w as (0,1,0), matching the UCS Y axis.
    // Codirectional, not merely parallel, is asked for, so a mirrored axis does not pass.
    const AcGeVector3d z = -(x.crossProduct(y).normal());
    AcGeVector3d v = z.perpVector();
    v.rotateBy(Real_Var(L"VIEWTWIST"), z);
    v = -v;
    const AcGeVector3d w = v.crossProduct(z);
    AcGeTol tol;
    tol.setEqualVector(1e-5);
    return x.isCodirectionalTo(v, tol) && y.isCodirectionalTo(w, tol);
}

} // namespace

void Reset_Ucs_Transform(Ucs_Transform& transform) {
    transform.Active = false;
    transform.Ucs_To_World.setToIdentity();
    transform.World_To_Ucs.setToIdentity();
}

void Ucs_Transform_From_Database(Ucs_Transform& transform, AcDbDatabase* db) {
    Reset_Ucs_Transform(transform);
    if (db == nullptr)
        return;
    const AcGePoint3d origin = db->ucsorg();
    const AcGeVector3d x = db->ucsxdir().normal();
    const AcGeVector3d y = db->ucsydir().normal();
    const AcGeVector3d z = x.crossProduct(y).normal();
    // A world UCS leaves the transform inactive, and the conversions then skip the multiplication.
    // The z axis needs no test because it follows from x and y.
    if (origin.isEqualTo(AcGePoint3d::kOrigin) && x.isEqualTo(AcGeVector3d::kXAxis) &&
        y.isEqualTo(AcGeVector3d::kYAxis))
        return;
    transform.Active = true;
    transform.Ucs_To_World.setCoordSystem(origin, x, y, z);
    transform.World_To_Ucs = transform.Ucs_To_World.inverse();
}

void Align_View_To_Ucs(Ucs_Transform& transform, bool align) {
    // In paper space the transform is reset and the world UCS restored, whatever `align` says.
    if (Toolkit_Spaces_Entities::Is_Paper_Space_Active()) {
        Restore_World_Ucs(transform);
        return;
    }
    Reset_Ucs_Transform(transform);
    // With the world UCS current there is nothing to convert, so the transform stays inactive and
    // only a twisted view is turned back.
    if (Int_Var(L"WORLDUCS") == 1) {
        if (align && Twisted())
            Set_Ucs_Following(AcGeMatrix3d::kIdentity);
        return;
    }
    AcGeMatrix3d ucs_to_world;
    acedGetCurrentUCS(ucs_to_world);
    transform.Active = true;
    transform.Ucs_To_World = ucs_to_world;
    transform.World_To_Ucs = ucs_to_world.inverse();
    // The transform is filled in before this test, so it describes the current UCS whether or not
    // the view is turned.
    if (align && !View_Is_Ucs_Plan())
        Set_Ucs_Following(ucs_to_world);
}

void Restore_World_Ucs(Ucs_Transform& transform) {
    Reset_Ucs_Transform(transform);
    // Leaves the view alone when it is already untwisted in the world UCS; a twist by itself is
    // enough to go on, since following turns the view to plan.
    if (Int_Var(L"WORLDUCS") == 1 && !Twisted())
        return;
    Set_Ucs_Following(AcGeMatrix3d::kIdentity);
}

void Ucs_Point_From_Wcs(const Ucs_Transform& transform, AcGePoint3d& point) {
    if (transform.Active)
        point = transform.World_To_Ucs * point;
}

void Ucs_Point2d_From_Wcs(const Ucs_Transform& transform, AcGePoint2d& point) {
    // The point is taken at height 0 and the resulting z is dropped, so with a tilted UCS
    // converting there and back need not return the same point.
    AcGePoint3d full(point.x, point.y, 0.0);
    Ucs_Point_From_Wcs(transform, full);
    point.set(full.x, full.y);
}

void Wcs_Point_From_Ucs(const Ucs_Transform& transform, AcGePoint3d& point) {
    if (transform.Active)
        point = transform.Ucs_To_World * point;
}

void Wcs_Point2d_From_Ucs(const Ucs_Transform& transform, AcGePoint2d& point) {
    AcGePoint3d full(point.x, point.y, 0.0);
    Wcs_Point_From_Ucs(transform, full);
    point.set(full.x, full.y);
}

void Wcs_Vector_From_Ucs(const Ucs_Transform& transform, AcGeVector3d& vector) {
    // A matrix applied to a vector leaves out the translation: with the UCS origin at (100,0,0)
    // and world axes, the vector (5,0,0) stays as it is, while the point (5,0,0) becomes
    // (105,0,0).
    if (transform.Active)
        vector = transform.Ucs_To_World * vector;
}

void Wcs_Vector2d_From_Ucs(const Ucs_Transform& transform, AcGeVector2d& vector) {
    AcGeVector3d full(vector.x, vector.y, 0.0);
    Wcs_Vector_From_Ucs(transform, full);
    vector.x = full.x;
    vector.y = full.y;
}
