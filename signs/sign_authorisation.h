#pragma once
// The authorisation of placed signatures against the library loaded now, and the two scans of the
// current drawing: does it hold an unauthorised signature (asked before a plot), and which
// signatures and persons does it hold (for the authorisation command).

#include "host/base/acarray.h"
#include "host/base/cstring_array.h"
#include "host/db/object_id.h"

// True when some signature entity of the working drawing (in any space or block definition) fails
// its check.
bool Drawing_Has_Unauthorised_Signature();
// The ids of every signature entity of the working drawing; each person once, with the name of the
// first of that person's signatures met and the fewest days left among them. True when any.
bool Collect_Drawing_Signatures(AcDbObjectIdArray& ids, AcArray<int>& persons, CStringArray& names,
                                AcArray<int>& days);
