#pragma once
// Entity coordinate systems and the transforms that entities accept.

#include "host/base/status.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

namespace host::ent {

// The unit normal after xform (inverse transpose of its linear part); z for a degenerate result.
AcGeVector3d TransformNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal);

// The scale of a uniformly scaled orthogonal transform; false (and eCannotScaleNonUniformly from the
// callers) otherwise. Also false for a singular transform.
bool UniformScale(const AcGeMatrix3d& xform, double& scale);

// The linear part turns orientation over (a mirror).
bool IsMirroring(const AcGeMatrix3d& xform);

// A unit normal, or null-length input answered as z.
AcGeVector3d SafeNormal(const AcGeVector3d& normal);

// Between world coordinates and the coordinates of the plane system of normal (arbitrary-axis rule).
AcGePoint3d ToPlane(const AcGeVector3d& normal, const AcGePoint3d& world);
AcGePoint3d ToWorld(const AcGeVector3d& normal, const AcGePoint3d& planePoint);
AcGeVector3d DirectionToWorld(const AcGeVector3d& normal, double angle);
// The angle of a world direction measured in the plane system of normal.
double AngleInPlane(const AcGeVector3d& normal, const AcGeVector3d& worldDirection);

// Refuses singular transforms and non-finite entries with eInvalidInput.
Acad::ErrorStatus CheckTransform(const AcGeMatrix3d& xform);
// CheckTransform, then eCannotScaleNonUniformly unless xform scales uniformly (by `scale`).
Acad::ErrorStatus CheckUniformTransform(const AcGeMatrix3d& xform, double& scale);

} // namespace host::ent
