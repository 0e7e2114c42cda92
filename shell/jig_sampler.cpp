/*
 * Turns a normal status into no change when the point lies within tolerance of the stored one.
 */
#include "shell/jig_sampler.h"

#include "host/ge/tol.h"

AcEdJig::DragStatus Sample_Jig_Point(AcEdJig& jig, AcGePoint3d& stored) {
    AcGePoint3d point;
    const AcEdJig::DragStatus status = jig.acquirePoint(point);
    if (point.isEqualTo(stored, AcGeContext::gTol))
        return status != AcEdJig::kNormal ? status : AcEdJig::kNoChange;
    stored = point;
    return status;
}
