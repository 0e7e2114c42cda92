#pragma once
// The sampler step the plug-in's drag jigs share.

#include "host/ed/jig.h"
#include "host/ge/point3d.h"

// Stores the cursor point (world coordinates) unless it equals the stored one; returns the status
// the drag goes on with (no change for the same point, so nothing is drawn again).
AcEdJig::DragStatus Sample_Jig_Point(AcEdJig& jig, AcGePoint3d& stored);
