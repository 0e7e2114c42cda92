#include "host/db/entities/curve_math.h"

#include <algorithm>
#include <cmath>

namespace host::ent {

void Box2d::add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

double NormalizeAngle(double a) {
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

void AddArcToBox(Box2d& box, const AcGePoint2d& center, double radius, double startAngle, double endAngle) {
    const double start = NormalizeAngle(startAngle);
    double sweep = endAngle - startAngle;
    if (sweep < 0.0 || sweep > kTwoPi)
        sweep = NormalizeAngle(sweep);
    if (sweep == 0.0 && endAngle != startAngle)
        sweep = kTwoPi;
    box.add(center.x + radius * std::cos(start), center.y + radius * std::sin(start));
    box.add(center.x + radius * std::cos(start + sweep), center.y + radius * std::sin(start + sweep));
    // Every axis direction the sweep passes adds its extreme point.
    for (int quadrant = 0; quadrant < 8; ++quadrant) {
        const double a = quadrant * kPi / 2.0;
        if (a > start && a < start + sweep)
            box.add(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
}

bool BulgeArc(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, AcGePoint2d& center, double& radius,
              double& startAngle, double& endAngle) {
    // A straight segment (most are) is known before the chord is measured.
    if (std::abs(bulge) < 1e-12 || !std::isfinite(bulge))
        return false;
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double chord = std::hypot(dx, dy);
    if (chord < 1e-12)
        return false;
    const double offset = (1.0 - bulge * bulge) / (4.0 * bulge); // times the chord: midpoint to centre
    center.set((p0.x + p1.x) / 2.0 - dy * offset, (p0.y + p1.y) / 2.0 + dx * offset);
    radius = chord * (1.0 + bulge * bulge) / (4.0 * std::abs(bulge));
    const double a0 = std::atan2(p0.y - center.y, p0.x - center.x);
    const double a1 = std::atan2(p1.y - center.y, p1.x - center.x);
    const double sweep = 4.0 * std::atan(std::abs(bulge));
    startAngle = NormalizeAngle(bulge > 0.0 ? a0 : a1);
    endAngle = startAngle + sweep;
    return true;
}

void AddBulgeSegmentToBox(Box2d& box, const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge) {
    box.add(p0);
    box.add(p1);
    AcGePoint2d c;
    double r = 0.0, a0 = 0.0, a1 = 0.0;
    if (BulgeArc(p0, p1, bulge, c, r, a0, a1))
        AddArcToBox(box, c, r, a0, a1);
}

void FlattenBulge(std::vector<AcGePoint2d>& out, const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge,
                  double maxAngle) {
    AcGePoint2d c;
    double r = 0.0, a0 = 0.0, a1 = 0.0;
    if (!BulgeArc(p0, p1, bulge, c, r, a0, a1)) {
        out.push_back(p1);
        return;
    }
    const double sweep = a1 - a0;
    const int steps = std::clamp(static_cast<int>(std::ceil(sweep / std::max(maxAngle, 1e-3))), 1, 1000);
    const double start = std::atan2(p0.y - c.y, p0.x - c.x);
    const double direction = bulge > 0.0 ? 1.0 : -1.0;
    for (int i = 1; i < steps; ++i) {
        const double a = start + direction * sweep * i / steps;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    out.push_back(p1);
}

double BulgeSegmentLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge) {
    AcGePoint2d c;
    double r = 0.0, a0 = 0.0, a1 = 0.0;
    if (!BulgeArc(p0, p1, bulge, c, r, a0, a1))
        return p0.distanceTo(p1);
    return r * (a1 - a0);
}

double SignedArea(const std::vector<AcGePoint2d>& poly) {
    double sum = 0.0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const AcGePoint2d& a = poly[i];
        const AcGePoint2d& b = poly[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

bool PointInPolygon(const std::vector<AcGePoint2d>& poly, const AcGePoint2d& p) {
    bool inside = false;
    for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
        const AcGePoint2d& a = poly[i];
        const AcGePoint2d& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool SegmentIntersection(const AcGePoint2d& a0, const AcGePoint2d& a1, const AcGePoint2d& b0,
                         const AcGePoint2d& b1, double& ta, double& tb) {
    const double rx = a1.x - a0.x, ry = a1.y - a0.y;
    const double sx = b1.x - b0.x, sy = b1.y - b0.y;
    const double denom = rx * sy - ry * sx;
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    if (std::abs(denom) <= 1e-12 * scale || scale == 0.0)
        return false;
    const double qx = b0.x - a0.x, qy = b0.y - a0.y;
    ta = (qx * sy - qy * sx) / denom;
    tb = (qx * ry - qy * rx) / denom;
    constexpr double eps = 1e-12;
    return ta >= -eps && ta <= 1.0 + eps && tb >= -eps && tb <= 1.0 + eps;
}

bool IsSelfCrossing(const std::vector<AcGePoint2d>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1))
                continue; // neighbours share a vertex
            double ta = 0.0, tb = 0.0;
            if (SegmentIntersection(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n], ta, tb))
                return true;
        }
    }
    return false;
}

} // namespace host::ent
