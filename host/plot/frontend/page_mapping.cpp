#include "host/plot/frontend/page_mapping.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
}

PageMapping PageMapping::Place(const PlacementRequest& r) {
    PageMapping m;
    const double w = r.window.width();
    const double h = r.window.height();
    const double pw = r.printable.urx - r.printable.llx;
    const double ph = r.printable.ury - r.printable.lly;
    if (!(w > 0) || !(h > 0) || !(pw > 0) || !(ph > 0) || !std::isfinite(w) || !std::isfinite(h))
        return m;
    m.mTurns = ((r.quarterTurns % 4) + 4) % 4;
    const bool sideways = m.mTurns % 2 == 1;
    const double turnedW = sideways ? h : w;
    const double turnedH = sideways ? w : h;
    m.mScale =
        r.mmPerUnit > 0 && std::isfinite(r.mmPerUnit) ? r.mmPerUnit : std::min(pw / turnedW, ph / turnedH);
    m.mCenterX = (r.window.minX + r.window.maxX) / 2;
    m.mCenterY = (r.window.minY + r.window.maxY) / 2;
    if (r.centered) {
        m.mTarget = {(r.printable.llx + r.printable.urx) / 2, (r.printable.lly + r.printable.ury) / 2};
    } else {
        m.mTarget = {r.printable.llx + r.offsetX + turnedW * m.mScale / 2,
                     r.printable.lly + r.offsetY + turnedH * m.mScale / 2};
    }
    m.mValid = true;
    return m;
}

PagePoint PageMapping::map(double x, double y) const {
    double dx = (x - mCenterX) * mScale;
    double dy = (y - mCenterY) * mScale;
    for (int i = 0; i < mTurns; ++i) {
        const double t = dx;
        dx = -dy;
        dy = t;
    }
    return {mTarget.x + dx, mTarget.y + dy};
}

double PageMapping::mapAngle(double angle) const {
    return angle + mTurns * kHalfPi;
}

} // namespace host::plot
