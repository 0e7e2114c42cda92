#pragma once
// Turning a vector about a unit axis by an angle given as its cosine and sine (Rodrigues): the one
// formula AcGeVector3d::rotateBy and rotation matrices share, so that both turn a vector alike to
// the last bit.

#include "host/ge/vector3d.h"

#include <cmath>

namespace host {

AcGeVector3d Rotated(const AcGeVector3d& v, const AcGeVector3d& unitAxis, double cosine, double sine);

// The cosine and sine of an angle, as std::cos and std::sin give them. Most angles of a drawing are
// 0, whose cosine is 1 and sine 0 of the angle's sign: found without the library calls, which set
// the rounding mode around their work.
inline void CosSin(double angle, double& cosine, double& sine) {
    if (angle == 0.0) {
        cosine = 1.0;
        sine = angle;
        return;
    }
    cosine = std::cos(angle);
    sine = std::sin(angle);
}

} // namespace host
