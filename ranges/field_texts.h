#pragma once
// The texts of the fields A to F of a title block: read from the frame's attributes, from texts
// crossing the field's range, from attribute definitions, from other references' attributes or
// from texts inside block references, in that order; and an edited text written back.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/point2d.h"

#include <optional>

class AcDbEntity;
class AcDbMText;
class TK_Customization;

// The text of one field (kind 1..6); sources gets the ids the text was read from, in reading order.
// Texts inside block references are read by walking what the references draw over the field, never
// by exploding them: a walk is bounded (what it leaves out is told) and Esc stops it.
CString Read_Field_Text(const TK_Customization* record, AcDbObjectId reference, int kind,
                        AcDbObjectIdArray& sources);
// Whether Esc stopped a field read since the last call, taking that word: the field read then went
// without the texts inside block references, and the command reading the fields may end there.
bool Take_Field_Read_Stop();

// Bounds included.
bool Point_In_Extents(const AcGePoint2d& point, const AcDbExtents& extents);
// False for an invisible entity or one on a layer that was off or frozen when the command began.
bool Is_Entity_Usable(const AcDbEntity* entity);
// The raw contents of a multiline text; none when they cannot be read.
std::optional<CString> Get_MText_Contents(const AcDbMText* mtext);
// The text an entity gives a field: multiline kinds without format codes and with their lines
// joined by the line joiner; percent codes of every kind read as the characters they show
// (Shown_Text); trimmed of blanks. Empty for others.
CString Field_Entity_Text(const AcDbEntity* entity);
// A field text made into multiline contents that read back as the same text: the line joiners
// become paragraph breaks and backslashes and braces are escaped.
CString Field_Text_As_MText(const CString& text);
