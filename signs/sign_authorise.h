#pragma once
// The authorisation command's work on the drawing: the persons whose signatures the drawing holds,
// sorted by their library entries into those that need a code, those that need none and those
// missing from the library; and the accepted authorisations written into the signatures.

#include "host/base/acarray.h"
#include "host/base/cstring_array.h"
#include "host/base/obarray.h"
#include "host/db/object_id.h"

#include <functional>

class Sign_Library;
class ZK_Sign;

struct Signature_Persons {
    // Library entries with a code above 0, each with its days set to the person's fewest days
    // left in the drawing; then the entries with code 0 or less; both sorted by name. Borrowed.
    CTypedPtrArray<CObArray, ZK_Sign*> Needs_Code;
    CTypedPtrArray<CObArray, ZK_Sign*> No_Code;
    // Names of the persons without a library entry, in the order met.
    CStringArray Missing;

    bool Empty() const { return Needs_Code.IsEmpty() && No_Code.IsEmpty() && Missing.IsEmpty(); }
};

// Sorts the persons found in the drawing (as Collect_Drawing_Signatures lists them) by their
// entries in the library.
void Group_Signature_Persons(const AcArray<int>& persons, const CStringArray& names, const AcArray<int>& days,
                             const Sign_Library& library, Signature_Persons& groups);

// For every signature whose person has an accepted entry: more than 0 days write the entry's code
// and the period from today to today + (days - 1) calendar days; 0 days or less clear code and
// dates. Signatures of other persons are left as they are. False when some signature could not be
// opened for write (on a locked layer); the others are written.
bool Write_Sign_Authorisations(const AcDbObjectIdArray& ids,
                               const std::function<const ZK_Sign*(int person)>& accepted_entry);
