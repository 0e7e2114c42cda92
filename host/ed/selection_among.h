#pragma once
// A fence selection asked of some entities only. acedSSGet("F") finds its candidates in the current
// space's spatial index, which measures every entity of the space the first time it is asked; a
// caller that knows which entities may lie near the fence hands them over instead, and no index is
// built. What is selected is what acedSSGet("F") selects, provided the entities handed over include
// every entity of the current space whose box meets the box of a fence segment.

#include "host/db/object_id.h"
#include "host/db/resbuf.h"

#include <vector>

namespace host {

// `points` is a resbuf chain of fence points (UCS), `filter` a selection filter as acedSSGet takes
// it. RTNORM with the entities selected, in the order acedSSGet gives them (appended to `found`);
// RTERROR when nothing is selected, or for fewer than two points or a bad filter; RTCAN when the
// user pressed Esc meanwhile. In a view that is not a plan view, every entity of the current space
// is looked at, as acedSSGet does.
int SelectFenceAmong(const std::vector<AcDbObjectId>& among, const resbuf* points, const resbuf* filter,
                     AcDbObjectIdArray& found);

} // namespace host
