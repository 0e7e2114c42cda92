#pragma once
// Turning a vector about a unit axis by an angle given as its cosine and sine (Rodrigues): the one
// formula AcGeVector3d::rotateBy and rotation matrices share, so that both turn a vector alike to
// the last bit.

#include "host/ge/vector3d.h"

namespace host {

AcGeVector3d Rotated(const AcGeVector3d& v, const AcGeVector3d& unitAxis, double cosine, double sine);

} // namespace host
