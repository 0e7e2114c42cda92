#include "host/db/dxf/image_groups.h"

#include "host/db/entities/raster_image.h"

#include <algorithm>

namespace host::dxf {
namespace {

// More vertices than this are not taken from a file.
constexpr int kMaxClipVertices = 100000;

} // namespace

void ReadPictureAdjustments(const Fields& f, AcDbRasterImage& image) {
    image.setBrightness(static_cast<Adesk::Int8>(std::clamp(f.integer(281, 50), 0, 100)));
    image.setContrast(static_cast<Adesk::Int8>(std::clamp(f.integer(282, 50), 0, 100)));
    image.setFade(static_cast<Adesk::Int8>(std::clamp(f.integer(283, 0), 0, 100)));
}

bool ReadClipVertices(ReadContext& ctx, const Record& r, AcGePoint2dArray& vertices) {
    double x = 0.0;
    for (const Tag& t : r.tags) {
        double v = 0.0;
        if (t.code != 14 && t.code != 24)
            continue;
        if (!ctx.real(t, v))
            return false;
        if (t.code == 14)
            x = v;
        else if (vertices.length() < kMaxClipVertices)
            vertices.append(AcGePoint2d(x, v));
    }
    return true;
}

} // namespace host::dxf
