#include "host/db/entities/nurbs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host::ent {

bool Nurbs::isValid() const {
    const size_t n = controlPoints.size();
    if (degree < 1 || degree > kMaxDegree || n < static_cast<size_t>(degree) + 1 ||
        knots.size() != n + degree + 1)
        return false;
    if (!weights.empty() && weights.size() != n)
        return false;
    for (double w : weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
    for (size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1]))
            return false;
    return endParam() > startParam();
}

int Nurbs::spanAt(double param) const {
    const int n = static_cast<int>(controlPoints.size()) - 1;
    const double u = std::clamp(param, startParam(), endParam());
    // The spans from the degree's to the last end at knots degree + 1 to n + 1: the first end
    // beyond u closes the span holding it; none (u at the end parameter) leaves the last span.
    const auto first = knots.begin() + degree + 1;
    const auto last = knots.begin() + n + 1;
    return static_cast<int>(std::upper_bound(first, last, u) - knots.begin()) - 1;
}

AcGePoint3d Nurbs::evaluate(double param) const {
    int span = -1;
    return evaluate(param, span);
}

AcGePoint3d Nurbs::evaluate(double param, int& span) const {
    const int p = degree;
    const double u = std::clamp(param, startParam(), endParam());
    // The guess holds u when u lies in it: every span before it ends at or before u.
    const int n = static_cast<int>(controlPoints.size()) - 1;
    if (span < p || span > n || !(knots[span] <= u && u < knots[span + 1]))
        span = spanAt(u);
    // De Boor's algorithm in homogeneous coordinates.
    std::array<double, kMaxDegree + 1> hx, hy, hz, hw;
    for (int j = 0; j <= p; ++j) {
        const int i = span - p + j;
        const double w = weights.empty() ? 1.0 : weights[i];
        hx[j] = controlPoints[i].x * w;
        hy[j] = controlPoints[i].y * w;
        hz[j] = controlPoints[i].z * w;
        hw[j] = w;
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const int i = span - p + j;
            const double denom = knots[i + p - r + 1] - knots[i];
            const double a = denom > 0.0 ? (u - knots[i]) / denom : 0.0;
            hx[j] = (1.0 - a) * hx[j - 1] + a * hx[j];
            hy[j] = (1.0 - a) * hy[j - 1] + a * hy[j];
            hz[j] = (1.0 - a) * hz[j - 1] + a * hz[j];
            hw[j] = (1.0 - a) * hw[j - 1] + a * hw[j];
        }
    }
    return {hx[p] / hw[p], hy[p] / hw[p], hz[p] / hw[p]};
}

std::vector<double> ClampedKnots(int controlPointCount, int degree) {
    std::vector<double> knots;
    const int inner = controlPointCount - degree - 1;
    for (int i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    for (int i = 1; i <= inner; ++i)
        knots.push_back(static_cast<double>(i) / (inner + 1));
    for (int i = 0; i <= degree; ++i)
        knots.push_back(1.0);
    return knots;
}

bool InterpolateFitPoints(const std::vector<AcGePoint3d>& fitPoints, Nurbs& curve,
                          const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
    std::vector<AcGePoint3d> pts;
    for (const AcGePoint3d& p : fitPoints)
        if (pts.empty() || !p.isEqualTo(pts.back()))
            pts.push_back(p);
    if (pts.size() < 2)
        return false;
    if (pts.size() == 2) {
        curve = {1, pts, {0.0, 0.0, 1.0, 1.0}, {}};
        return true;
    }
    // Natural cubic spline through the points with chord-length parameters, then each piece turned into
    // Bezier control points: the result is a cubic B-spline with triple inner knots.
    const size_t n = pts.size();
    std::vector<double> t(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + pts[i].distanceTo(pts[i - 1]);
    std::vector<AcGeVector3d> second(n); // second derivatives
    {
        std::vector<double> diag(n, 2.0), upper(n, 0.0), lower(n, 0.0);
        std::vector<AcGeVector3d> rhs(n);
        for (size_t i = 1; i + 1 < n; ++i) {
            const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
            lower[i] = h0 / (h0 + h1);
            upper[i] = h1 / (h0 + h1);
            rhs[i] = ((pts[i + 1] - pts[i]) / h1 - (pts[i] - pts[i - 1]) / h0) * (6.0 / (h0 + h1));
        }
        diag[0] = diag[n - 1] = 1.0;
        // An end with a tangent: the curve leaves along it at unit speed (the chord-length
        // parameter is about the length along the curve).
        if (!startTangent.isZeroLength()) {
            const double h = t[1] - t[0];
            diag[0] = 2.0;
            upper[0] = 1.0;
            rhs[0] = ((pts[1] - pts[0]) / h - startTangent.normal()) * (6.0 / h);
        }
        if (!endTangent.isZeroLength()) {
            const double h = t[n - 1] - t[n - 2];
            diag[n - 1] = 2.0;
            lower[n - 1] = 1.0;
            rhs[n - 1] = (endTangent.normal() - (pts[n - 1] - pts[n - 2]) / h) * (6.0 / h);
        }
        // Thomas algorithm.
        for (size_t i = 1; i < n; ++i) {
            const double m = lower[i] / diag[i - 1];
            diag[i] -= m * upper[i - 1];
            rhs[i] -= rhs[i - 1] * m;
        }
        second[n - 1] = rhs[n - 1] / diag[n - 1];
        for (size_t i = n - 1; i-- > 0;)
            second[i] = (rhs[i] - second[i + 1] * upper[i]) / diag[i];
    }
    Nurbs out;
    out.degree = 3;
    out.knots = {0.0, 0.0, 0.0, 0.0};
    out.controlPoints.push_back(pts[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        const AcGeVector3d d0 = (pts[i + 1] - pts[i]) / h - (second[i] * 2.0 + second[i + 1]) * (h / 6.0);
        const AcGeVector3d d1 = (pts[i + 1] - pts[i]) / h + (second[i] + second[i + 1] * 2.0) * (h / 6.0);
        out.controlPoints.push_back(pts[i] + d0 * (h / 3.0));
        out.controlPoints.push_back(pts[i + 1] - d1 * (h / 3.0));
        out.controlPoints.push_back(pts[i + 1]);
        const double k = t[i + 1] / t[n - 1];
        for (int r = 0; r < (i + 2 < n ? 3 : 4); ++r)
            out.knots.push_back(k);
    }
    curve = std::move(out);
    return true;
}

} // namespace host::ent
