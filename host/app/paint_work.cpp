#include "host/app/paint_work.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace host::app {

namespace {

using host::plot::PagePoint;

// An item's own work: finding its colour, starting and ending its path.
constexpr double kItemWork = 5;
// A stroke's beside it: cairo's stroker set up for the path.
constexpr double kStrokeWork = 20;
// Each point of a stroked line (its round join) and of an area's loop.
constexpr double kLinePointWork = 10;
constexpr double kLoopPointWork = 1;
// Each glyph, found in the font's cache and placed.
constexpr double kGlyphWork = 3;
// Pixels painted for a unit of work: along a line, inside an area, in a glyph's square, of a
// picture on the view, and of a picture's own pixels read (a picture shown small reads them all).
constexpr double kLinePixels = 1;
constexpr double kAreaPixels = 1280;
constexpr double kGlyphPixels = 600;
constexpr double kPicturePixels = 10;
constexpr double kPictureSourcePixels = 50;

// A box in pixels.
struct PixelBox {
    double left = HUGE_VAL;
    double bottom = HUGE_VAL;
    double right = -HUGE_VAL;
    double top = -HUGE_VAL;

    void Add(const PagePoint& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        left = std::min(left, p.x);
        bottom = std::min(bottom, p.y);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
    }
    double Area() const { return right > left && top > bottom ? (right - left) * (top - bottom) : 0.0; }
    // Its pixels inside the view `width` x `height`.
    double Inside(double width, double height) const {
        const double across = std::min(right, width) - std::max(left, 0.0);
        const double up = std::min(top, height) - std::max(bottom, 0.0);
        return across > 0.0 && up > 0.0 ? across * up : 0.0;
    }
};

// The length in pixels of a line through `points`, each segment counted at most as long as a line
// across the view can be (the painting clips the rest).
double Length(const std::vector<PagePoint>& points, bool closed, double longest) {
    double length = 0.0;
    const std::size_t count = points.size();
    const std::size_t segments = count < 2 ? 0 : count - 1 + (closed && count > 2 ? 1 : 0);
    for (std::size_t i = 1; i <= segments; ++i) {
        const PagePoint& a = points[i - 1];
        const PagePoint& b = points[i % count];
        const double segment = std::hypot(b.x - a.x, b.y - a.y);
        length += segment <= longest ? segment : longest;
    }
    return length;
}

// The work of each kind of item on a view `width` x `height` pixels large.
struct Work {
    double width;
    double height;

    double operator()(const host::plot::PagePolyline& line) const {
        const double length = Length(line.points, line.closed, width + height);
        const double thickness = std::isfinite(line.widthMm) ? std::max(line.widthMm, 1.0) : 1.0;
        return kItemWork + kStrokeWork + kLinePointWork * static_cast<double>(line.points.size()) +
               length / kLinePixels + std::min(length * thickness, width * height) / kAreaPixels;
    }
    double operator()(const host::plot::PageFill& fill) const {
        PixelBox box;
        double points = 0;
        for (const std::vector<PagePoint>& loop : fill.loops) {
            points += static_cast<double>(loop.size());
            for (const PagePoint& p : loop)
                box.Add(p);
        }
        return kItemWork + kLoopPointWork * points + box.Inside(width, height) / kAreaPixels;
    }
    double operator()(const host::plot::PageText& text) const {
        const double em = std::isfinite(text.emSizeMm) ? std::abs(text.emSizeMm) : 0.0;
        const double stretch =
            std::isfinite(text.widthFactor) ? std::max(std::abs(text.widthFactor), 1.0) : 1.0;
        const double glyph = std::min(em * em * stretch, width * height);
        return kItemWork + static_cast<double>(text.text.size()) * (kGlyphWork + glyph / kGlyphPixels);
    }
    double operator()(const host::plot::PageImage& image) const {
        PixelBox box;
        const PagePoint& o = image.origin;
        for (const PagePoint& p :
             {o, PagePoint{o.x + image.u.x, o.y + image.u.y}, PagePoint{o.x + image.v.x, o.y + image.v.y},
              PagePoint{o.x + image.u.x + image.v.x, o.y + image.u.y + image.v.y}})
            box.Add(p);
        const double shown = box.Inside(width, height);
        const double whole = box.Area();
        double own = 0.0;
        if (image.pixels && whole > 0.0)
            own = static_cast<double>(image.pixels->width) * static_cast<double>(image.pixels->height) *
                  std::min(shown / whole, 1.0);
        return kItemWork + shown / kPicturePixels + own / kPictureSourcePixels;
    }
};

} // namespace

std::uint64_t PaintWork(const host::plot::PagePrimitive& item, double width, double height) {
    const double work = std::visit(Work{width, height}, item);
    // A count beyond any bound stands for what cannot be counted (a view of no finite size).
    return work < 1e18 ? static_cast<std::uint64_t>(work) : std::uint64_t{1} << 60;
}

} // namespace host::app
