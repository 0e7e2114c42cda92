#include "host/db/entities/hatch_pattern.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace host::ent {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

PatternLine Family(double degrees, double x, double y, double dx, double dy,
                   std::vector<double> dashes = {}) {
    return {degrees * kDeg, {x, y}, {dx, dy}, std::move(dashes)};
}

} // namespace

bool PredefinedPattern(std::string_view name, bool metric, std::vector<PatternLine>& lines) {
    lines.clear();
    const double u = metric ? 25.4 : 1.0; // the metric file is the imperial one in millimetres
    const std::string n = Upper(name);
    if (n == "SOLID")
        return true;
    if (n == "ANSI31") {
        lines.push_back(Family(45, 0, 0, 0, 0.125 * u));
    } else if (n == "ANSI32") {
        lines.push_back(Family(45, 0, 0, 0, 0.375 * u));
        lines.push_back(Family(45, 0.176776695 * u, 0, 0, 0.375 * u));
    } else if (n == "ANSI37") {
        lines.push_back(Family(45, 0, 0, 0, 0.125 * u));
        lines.push_back(Family(135, 0, 0, 0, 0.125 * u));
    } else if (n == "LINE") {
        lines.push_back(Family(0, 0, 0, 0, 0.125 * u));
    } else if (n == "NET") {
        lines.push_back(Family(0, 0, 0, 0, 0.125 * u));
        lines.push_back(Family(90, 0, 0, 0, 0.125 * u));
    } else if (n == "DASH") {
        lines.push_back(Family(0, 0, 0, 0.125 * u, 0.125 * u, {0.125 * u, -0.125 * u}));
    } else {
        return false;
    }
    return true;
}

std::vector<PatternLine> PlacePattern(const std::vector<PatternLine>& lines, double angle, double scale) {
    std::vector<PatternLine> out;
    const double c = std::cos(angle), s = std::sin(angle);
    for (const PatternLine& line : lines) {
        PatternLine placed = line;
        placed.angle = line.angle + angle;
        placed.base.set((line.base.x * c - line.base.y * s) * scale,
                        (line.base.x * s + line.base.y * c) * scale);
        placed.offset = line.offset * scale;
        for (double& d : placed.dashes)
            d *= scale;
        out.push_back(std::move(placed));
    }
    return out;
}

bool ClipPatternToLoops(const std::vector<PatternLine>& lines,
                        const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<PatternSegment>& out,
                        size_t maxSegments) {
    for (const PatternLine& line : lines) {
        const AcGeVector2d u(std::cos(line.angle), std::sin(line.angle));
        const AcGeVector2d n = u.perpVector();
        // The offset is given along and across the line.
        const AcGeVector2d step = u * line.offset.x + n * line.offset.y;
        const double spacing = step.dotProduct(n);
        if (!(std::abs(spacing) > 1e-9))
            continue;
        double lo = 1e300, hi = -1e300;
        for (const auto& loop : loops)
            for (const AcGePoint2d& p : loop) {
                const double s = (p - line.base).dotProduct(n);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
        if (lo > hi)
            continue;
        const double kFirst = std::ceil(std::min(lo / spacing, hi / spacing));
        const double kLast = std::floor(std::max(lo / spacing, hi / spacing));
        if (kLast - kFirst > static_cast<double>(maxSegments))
            return false;
        std::vector<double> ts;
        for (double k = kFirst; k <= kLast; k += 1.0) {
            const AcGePoint2d origin = line.base + step * k;
            ts.clear();
            for (const auto& loop : loops) {
                for (size_t i = 0, m = loop.size(); i < m; ++i) {
                    const AcGePoint2d& a = loop[i];
                    const AcGePoint2d& b = loop[(i + 1) % m];
                    const double sa = (a - origin).dotProduct(n);
                    const double sb = (b - origin).dotProduct(n);
                    if ((sa > 0.0) == (sb > 0.0))
                        continue; // half-open rule: a vertex on the line counts once
                    const double f = sa / (sa - sb);
                    const AcGePoint2d hit = a + (b - a) * f;
                    ts.push_back((hit - origin).dotProduct(u));
                }
            }
            std::sort(ts.begin(), ts.end());
            for (size_t i = 0; i + 1 < ts.size(); i += 2) {
                const double t0 = ts[i], t1 = ts[i + 1];
                if (t1 - t0 <= 1e-12)
                    continue;
                if (line.dashes.empty()) {
                    out.push_back({origin + u * t0, origin + u * t1});
                } else {
                    double period = 0.0;
                    for (double d : line.dashes)
                        period += std::abs(d);
                    if (period <= 1e-9) {
                        out.push_back({origin + u * t0, origin + u * t1});
                    } else {
                        // Dashes repeat from the line's origin; walk them across [t0, t1].
                        double t = std::floor(t0 / period) * period;
                        while (t < t1 && out.size() < maxSegments) {
                            for (double d : line.dashes) {
                                const double a = t, b = t + std::abs(d);
                                if (d >= 0.0 && b > t0 && a < t1)
                                    out.push_back(
                                        {origin + u * std::max(a, t0), origin + u * std::min(b, t1)});
                                t = b;
                            }
                        }
                    }
                }
                if (out.size() >= maxSegments)
                    return false;
            }
        }
    }
    return true;
}

} // namespace host::ent
