#include "host/plot/backends/page_paint.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

namespace {

// Set-up of a drawing call, and the outline work for each point, in pixels' worth (measured with
// cairo's image surface; docs/BENCHMARKS.md).
constexpr double kPerItem = 256;
constexpr double kPerPoint = 16;
// A picture's pixel is sampled and filtered: it costs several plain ones.
constexpr double kPerPicturePixel = 4;
// A picture's own pixel, compressed again by the PostScript writer at each copy.
constexpr double kPerPostScriptPixel = 40;

struct Box {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    void add(const PagePoint& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // The area of the part on the page, in square millimetres (0 for a box with no finite corner).
    double areaOn(const Page& page) const {
        const double w = std::min(x1, page.widthMm) - std::max(x0, 0.0);
        const double h = std::min(y1, page.heightMm) - std::max(y0, 0.0);
        return w > 0 && h > 0 ? w * h : 0.0;
    }
};

// The length of the segment's part on the page (grown by `margin` on each side), Liang and Barsky's way.
double LengthOn(const PagePoint& a, const PagePoint& b, const Page& page, double margin) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return 0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (!clip(-dx, a.x + margin) || !clip(dx, page.widthMm + margin - a.x) || !clip(-dy, a.y + margin) ||
        !clip(dy, page.heightMm + margin - a.y))
        return 0;
    return (t1 - t0) * std::hypot(dx, dy);
}

} // namespace

std::uint64_t PaintCost(const PagePrimitive& item, const Page& page, const PaintModel& model) {
    const auto* picture = std::get_if<PageImage>(&item);
    const double copied = model.picturePixelsEachCopy && picture != nullptr && picture->pixels
                              ? kPerPostScriptPixel * picture->pixels->width * picture->pixels->height
                              : 0.0;
    const double pixelsPerMm = model.pixelsPerMm;
    if (!(pixelsPerMm > 0) || !std::isfinite(pixelsPerMm))
        return static_cast<std::uint64_t>(copied);
    const double squared = pixelsPerMm * pixelsPerMm;
    double cost = kPerItem + copied;
    if (const auto* line = std::get_if<PagePolyline>(&item)) {
        // Antialiasing touches a pixel on either side of the stroke.
        const double width =
            (std::isfinite(line->widthMm) ? std::max(line->widthMm, 0.0) : 0.0) * pixelsPerMm + 2;
        const double margin = width / pixelsPerMm;
        const std::size_t count = line->points.size();
        for (std::size_t i = 1; i < count; ++i)
            cost += LengthOn(line->points[i - 1], line->points[i], page, margin) * pixelsPerMm * width;
        if (line->closed && count > 2)
            cost += LengthOn(line->points.back(), line->points.front(), page, margin) * pixelsPerMm * width;
        cost += count * kPerPoint;
    } else if (const auto* fill = std::get_if<PageFill>(&item)) {
        Box box;
        std::size_t points = 0;
        for (const std::vector<PagePoint>& loop : fill->loops) {
            points += loop.size();
            for (const PagePoint& p : loop)
                box.add(p);
        }
        cost += box.areaOn(page) * squared + points * kPerPoint;
    } else if (const auto* text = std::get_if<PageText>(&item)) {
        // The run's box: its characters an em wide and high at most, round its start.
        const double em = std::isfinite(text->emSizeMm) ? std::max(text->emSizeMm, 0.0) : 0.0;
        const double factor = std::isfinite(text->widthFactor) ? std::max(text->widthFactor, 0.0) : 1.0;
        const double length = em * factor * static_cast<double>(text->text.size());
        Box box;
        box.add({text->position.x - length - em, text->position.y - length - em});
        box.add({text->position.x + length + em, text->position.y + length + em});
        cost += std::min(box.areaOn(page), length * em) * squared;
    } else {
        const auto& image = std::get<PageImage>(item);
        Box box;
        for (const PagePoint& p :
             {image.origin, PagePoint{image.origin.x + image.u.x, image.origin.y + image.u.y},
              PagePoint{image.origin.x + image.v.x, image.origin.y + image.v.y},
              PagePoint{image.origin.x + image.u.x + image.v.x, image.origin.y + image.u.y + image.v.y}})
            box.add(p);
        cost += box.areaOn(page) * squared * kPerPicturePixel;
    }
    return cost < 1e19 ? static_cast<std::uint64_t>(cost) : std::uint64_t{10'000'000'000'000'000'000u};
}

} // namespace host::plot
