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
// The places of pictures painted once that are remembered at most (the next copy at one of them
// is scaled for it); beyond, they are forgotten and begin again.
constexpr std::size_t kMostSeenPlaces = 65'536;
// What a scaled picture kept takes beside its pixels (cairo's surface and its place).
constexpr double kScaledPictureBytes = 1024;
// A picture's own pixel read to scale it down (cairo's filter: some eight plain pixels' time), and
// a pixel of a scaled picture kept for its place copied onto the page (a plain pixel's).
constexpr double kPerSourcePixel = 8;
constexpr double kPerScaledPixel = 1;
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

// The box of a picture on the page.
Box BoxOf(const PageImage& image) {
    Box box;
    for (const PagePoint& p :
         {image.origin, PagePoint{image.origin.x + image.u.x, image.origin.y + image.u.y},
          PagePoint{image.origin.x + image.v.x, image.origin.y + image.v.y},
          PagePoint{image.origin.x + image.u.x + image.v.x, image.origin.y + image.u.y + image.v.y}})
        box.add(p);
    return box;
}

// A cost beyond any bound stands for what cannot be counted.
std::uint64_t Rounded(double cost) {
    return cost < 1e19 ? static_cast<std::uint64_t>(cost) : std::uint64_t{10'000'000'000'000'000'000u};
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
        cost += BoxOf(std::get<PageImage>(item)).areaOn(page) * squared * kPerPicturePixel;
    }
    return Rounded(cost);
}

PaintStep PaintCounter::next(const PagePrimitive& item, const Page& page) {
    const auto* picture = std::get_if<PageImage>(&item);
    const double pixelsPerMm = m_model.pixelsPerMm;
    if (picture == nullptr || !picture->pixels || !(pixelsPerMm > 0) || !std::isfinite(pixelsPerMm))
        return {PaintCost(item, page, m_model), false};
    const PageImage& image = *picture;
    const double squared = pixelsPerMm * pixelsPerMm;
    const double covered = std::abs(image.u.x * image.v.y - image.u.y * image.v.x) * squared;
    const double own = static_cast<double>(image.pixels->width) * static_cast<double>(image.pixels->height);
    // Shown on as many pixels as it has, or more: each pixel shown samples a few of its own.
    if (!(own > covered) || !std::isfinite(covered))
        return {PaintCost(item, page, m_model), false};
    const Box box = BoxOf(image);
    const double onPage = box.areaOn(page) * squared;
    const Place place{image.pixels.get(), image.origin.x, image.origin.y, image.u.x,
                      image.u.y,          image.v.x,      image.v.y};
    if (m_kept.count(place) != 0)
        return {Rounded(kPerItem + onPage * kPerScaledPixel), true};
    // The scaling reads the own pixels of the part on the page, filters them into the pixels it
    // covers, and shows those.
    const double read = covered > 0 ? own * std::min(onPage / covered, 1.0) : 0.0;
    const double cost = kPerItem + read * kPerSourcePixel + onPage * kPerPicturePixel;
    // The first at a place is painted as it is, so that a picture shown once looks as cairo paints
    // it; the second is scaled once for the rest (within a level or two of a channel of that).
    if (m_seen.size() >= kMostSeenPlaces)
        m_seen.clear();
    if (m_seen.insert(place).second)
        return {Rounded(cost), false};
    const double width = std::min(box.x1 - box.x0, page.widthMm) * pixelsPerMm + 2 * kScaledMarginPixels;
    const double height = std::min(box.y1 - box.y0, page.heightMm) * pixelsPerMm + 2 * kScaledMarginPixels;
    const double bytes = width * height * 4 + kScaledPictureBytes;
    if (!(bytes <= static_cast<double>(kMostScaledPictureBytes - m_keptBytes)))
        return {Rounded(cost), false};
    m_kept.insert(place);
    m_keptBytes += static_cast<std::size_t>(bytes);
    return {Rounded(cost), true};
}

} // namespace host::plot
