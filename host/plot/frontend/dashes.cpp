#include "host/plot/frontend/dashes.h"

#include <cmath>

namespace host::plot {

namespace {
constexpr double kDotMm = 0.05; // a dot is drawn as a dash this long
}

std::vector<std::vector<PagePoint>> ApplyDashes(const std::vector<PagePoint>& line,
                                                const std::vector<double>& patternMm) {
    double total = 0;
    bool hasGap = false;
    for (double d : patternMm) {
        total += std::abs(d);
        hasGap = hasGap || d < 0;
    }
    if (line.size() < 2 || !hasGap || !(total >= 0.01) || !std::isfinite(total))
        return {line};

    std::vector<std::vector<PagePoint>> pieces;
    std::vector<PagePoint> current;
    std::size_t index = 0;
    double left = patternMm[0] == 0 ? kDotMm : std::abs(patternMm[0]);
    bool drawing = patternMm[0] >= 0;
    std::size_t made = 0;
    if (drawing)
        current.push_back(line[0]);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        PagePoint a = line[i];
        const PagePoint b = line[i + 1];
        double segment = std::hypot(b.x - a.x, b.y - a.y);
        while (segment > left) {
            if (++made > kMaxDashesPerLine) {
                if (current.empty())
                    current.push_back(a);
                current.insert(current.end(), line.begin() + static_cast<std::ptrdiff_t>(i) + 1, line.end());
                pieces.push_back(std::move(current));
                return pieces;
            }
            const double t = left / segment;
            const PagePoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (drawing) {
                current.push_back(p);
                pieces.push_back(std::move(current));
            }
            segment -= left;
            a = p;
            index = (index + 1) % patternMm.size();
            const double next = patternMm[index];
            drawing = next >= 0;
            left = next == 0 ? kDotMm : std::abs(next);
            current.clear();
            if (drawing)
                current.push_back(p);
        }
        left -= segment;
        if (drawing)
            current.push_back(b);
    }
    if (drawing && current.size() >= 2)
        pieces.push_back(std::move(current));
    return pieces;
}

} // namespace host::plot
