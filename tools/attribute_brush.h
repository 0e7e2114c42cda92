#pragma once
// The attribute brush's work: the rows of a source block's attributes (tag, value, tick), their
// sorting, and the ticked values written into the picked blocks' attributes of the same tags.
// Tags and values are kept whole.

#include "host/base/acarray.h"
#include "host/base/cstring.h"
#include "host/db/object_id.h"

class AcDbAttribute;
class AcDbBlockReference;

struct Attribute_Record {
    CString Tag;
    // A multiline attribute's contents with their format codes, else the text string.
    CString Value;
    // 1 when the row takes part in the writing.
    short Ticked = 1;
};

using Attribute_Records = AcArray<Attribute_Record>;

// An attribute the brushes read and write: neither invisible (by its own flag or as an entity) nor
// on a layer that was off or frozen when the command began.
bool Is_Attribute_Usable(const AcDbAttribute* attribute);

// Empties the records and adds one ticked row per usable attribute of the reference (visible, on
// a layer neither off nor frozen when the command began), in the reference's attribute order.
void Collect_Block_Attributes(const AcDbBlockReference* reference, Attribute_Records& records);

// Sorts by tag or by value, comparing case and code units; ascending or descending, equal keys
// keeping their order.
void Sort_Attribute_Records(Attribute_Records& records, bool by_value, bool ascending);
int Ticked_Count(const Attribute_Records& records);

// Every ticked value goes, in list order, to the attributes of the picked block references whose
// tag equals the record's without regard to case (whatever their visibility or layer).
void Write_Attribute_Records(const Attribute_Records& records, const AcDbObjectIdArray& references);
