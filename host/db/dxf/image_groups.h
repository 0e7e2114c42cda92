#pragma once
// Groups that IMAGE and WIPEOUT records share.

#include "host/db/dxf/entity_fields.h"
#include "host/ge/point_arrays.h"

class AcDbRasterImage;

namespace host::dxf {

// Brightness, contrast and fade (281, 282, 283), each kept within 0..100.
void ReadPictureAdjustments(const Fields& f, AcDbRasterImage& image);
// The clip boundary's vertices (14 and 24 pairs) as written; false on a malformed number.
bool ReadClipVertices(ReadContext& ctx, const Record& r, AcGePoint2dArray& vertices);

} // namespace host::dxf
