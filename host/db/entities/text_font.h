#pragma once
// The font and default height a text style gives its texts.

#include "host/db/object_id.h"
#include "host/db/text/text_metrics.h"

#include <memory>

namespace host::ent {

// The style's font files and typeface; the default font (txt.shx) for a null or unreadable style.
host::text::FontSpec FontOfStyle(AcDbObjectId styleId);
// The same, kept by the style until its font changes: nothing is copied. The style is read in place
// as an open for read would find it; the font stays valid until the style changes.
const std::shared_ptr<const host::text::FontSpec>& FontSpecOfStyle(AcDbObjectId styleId);
// The style's fixed height when it has one, else 2.5.
double HeightOfStyle(AcDbObjectId styleId);

} // namespace host::ent
