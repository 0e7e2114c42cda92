/*
 * Finds the clip regions for a piece of text from the box its ink covers on the page.
 * TextInkCorners measures the text and places the box by height, width factor, slant, rotation and
 * mirroring; TextClips passes the corners to PictureClips with the page's clips.
 */
#include "host/plot/frontend/text_clips.h"

#include "host/db/work_budget.h"
#include "host/plot/frontend/page_pictures.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

std::vector<PagePoint> TextInkCorners(const host::text::FontSpec& font, std::u16string_view text,
                                      const TextPlacement& placement) {
    const double h = placement.heightMm;
    // Written as a negated comparison so that a NaN height is rejected too.
    if (!(h > 0) || !std::isfinite(h) || !std::isfinite(placement.rotation) ||
        !std::isfinite(placement.baselineStart.x) || !std::isfinite(placement.baselineStart.y))
        return {};
    const host::text::TextBox box = host::text::MeasureText(font, text);
    if (!(box.right > box.left) || !(box.top > box.bottom))
        return {};
    // Along the baseline and towards the glyphs' up on the page; the glyphs stretch by the width
    // factor along the baseline and lean forward by the oblique angle with their height.
    const double ax = std::cos(placement.rotation), ay = std::sin(placement.rotation);
    // Up is a quarter turn from the baseline, on the other side when mirrored: at rotation 0 it is
    // (0, 1), or (0, -1) mirrored.
    const double ux = placement.mirrored ? ay : -ay, uy = placement.mirrored ? -ax : ax;
    const double lean = std::tan(placement.oblique);
    const auto place = [&](double x, double y) {
        // With x 2, width factor 0.5, y 1, lean 1 and height 3, this gives 6 mm.
        const double along = (x * placement.widthFactor + y * lean) * h;
        return PagePoint{placement.baselineStart.x + ax * along + ux * y * h,
                         placement.baselineStart.y + ay * along + uy * y * h};
    };
    return {place(box.left, box.bottom), place(box.right, box.bottom), place(box.right, box.top),
            place(box.left, box.top)};
}

std::optional<std::vector<PageClipRegion>> TextClips(const host::text::FontSpec& font,
                                                     std::u16string_view text, const TextPlacement& placement,
                                                     const PageClips& clips) {
    const std::vector<PagePoint> corners = TextInkCorners(font, text, placement);
    // Width factor and slant are not checked earlier, so bad values show up only here.
    if (corners.empty() || !std::ranges::all_of(corners, [](const PagePoint& p) {
            return std::isfinite(p.x) && std::isfinite(p.y);
        }))
        return std::nullopt;
    return PictureClips(corners, clips);
}

} // namespace host::plot
