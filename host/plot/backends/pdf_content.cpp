/*
 * Turns lines and areas into PDF operators appended to one string. Drawing walks the items in
 * order: a polyline starts a stroke that also takes in the following lines that may share its path
 * and returns the index to go on from, while an area becomes one filled path. Both write colour
 * and opacity just when these differ from the tracked state. That state is reset when a group
 * ends, because Q undoes it in the viewer too. The opacity list outlives the groups, since its
 * indexes are resource names.
 */
#include "host/plot/backends/pdf_content.h"

#include "host/plot/backends/page_strokes.h"
#include "host/plot/backends/pdf_file.h"

#include <algorithm>
#include <cmath>

namespace host::plot {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// A coordinate held to 1/256 point, rounded to nearest (ties to even), as cairo holds its paths.
double Snap(double value) {
    return std::nearbyint(value * 256) / 256;
}

} // namespace

PdfContent::PdfContent(double thinnestLineMm, double pageHeightPt)
    : mThinnest(thinnestLineMm), mHeight(pageHeightPt) {
    // Round ends and corners, as the drawing's lines have.
    mOut = "1 J 1 j\n";
}

bool PdfContent::Draws(const PagePrimitive& item) {
    return std::holds_alternative<PagePolyline>(item) || std::holds_alternative<PageFill>(item);
}

void PdfContent::setColor(PageRgb rgb, const char* op, PageRgb& current) {
    if (rgb == current)
        return;
    current = rgb;
    // Red comes first, then green and blue: 0xFF8000 writes "1 0.502 0 ".
    for (const int shift : {16, 8, 0}) {
        AppendPdfNumber(mOut, ((rgb >> shift) & 0xFF) / 255.0);
        mOut += ' ';
    }
    mOut += op;
    mOut += '\n';
}

void PdfContent::setAlpha(PageAlpha alpha) {
    if (alpha == mAlpha)
        return;
    mAlpha = alpha;
    const auto found = std::ranges::find(mOpacities, alpha);
    // Taken before push_back, which may invalidate the iterator; for a new opacity it equals the
    // old size, the very place the value then gets.
    const auto index = found - mOpacities.begin();
    if (found == mOpacities.end())
        mOpacities.push_back(alpha);
    mOut += "/Qa" + std::to_string(index) + " gs\n";
}

void PdfContent::begin() {
    // y counts down from the top of the page (negated here: the same device point, the same sums).
    mOut += "q 1 0 0 1 0 ";
    AppendPdfNumber(mOut, mHeight, 6);
    mOut += " cm\n";
}

void PdfContent::point(const PagePoint& p, char op) {
    AppendPdfNumber(mOut, Snap(p.x * kPointsPerMm));
    mOut += ' ';
    // Page y runs up from the bottom: 25.4 mm on an 842 point page snaps to 770 and is written as
    // -770, which the shift set in begin() brings to 72 points above the bottom edge.
    AppendPdfNumber(mOut, -Snap(-p.y * kPointsPerMm + mHeight));
    mOut += ' ';
    mOut += op;
    mOut += ' ';
}

void PdfContent::path(const std::vector<PagePoint>& points, bool closed) {
    point(points.front(), 'm');
    for (std::size_t i = 1; i < points.size(); ++i)
        point(points[i], 'l');
    if (closed)
        mOut += "h ";
}

std::size_t PdfContent::stroke(const Page& page, std::size_t first, std::size_t last) {
    const auto& line = std::get<PagePolyline>(page.items[first]);
    std::size_t next = first + 1;
    if (!Drawable(line))
        return next;
    setColor(line.color, "RG", mStroke);
    setAlpha(line.alpha);
    const double width = StrokeWidth(line, mThinnest) * kPointsPerMm;
    if (width != mWidth) {
        mWidth = width;
        AppendPdfNumber(mOut, width, 6);
        mOut += " w\n";
    }
    path(line.points, line.closed);
    std::size_t points = line.points.size();
    for (; next < last; ++next) {
        const auto* more = std::get_if<PagePolyline>(&page.items[next]);
        if (more == nullptr)
            break;
        if (!Drawable(*more))
            continue;
        // Counted before the test, so a line that would pass the limit is left for the next
        // stroke; the first line is drawn whole whatever its length.
        points += more->points.size();
        if (!StrokeTogether(line, *more, mThinnest) || points > kMostJoinedPoints)
            break;
        path(more->points, more->closed);
    }
    mOut += "S\n";
    return next;
}

void PdfContent::fill(const PageFill& fill) {
    // Colour and opacity wait for the first fillable loop, so an area without one writes nothing.
    bool any = false;
    for (const auto& loop : fill.loops) {
        if (!Fillable(loop))
            continue;
        if (!any) {
            // A mask shows the white paper.
            setColor(fill.mask ? 0xFFFFFF : fill.color, "rg", mFill);
            setAlpha(fill.mask ? kOpaque : fill.alpha);
        }
        any = true;
        path(loop, true);
    }
    if (any)
        mOut += fill.evenOdd ? "f*\n" : "f\n";
}

void PdfContent::end() {
    mOut += "Q\n";
    mStroke = 0;
    mFill = 0;
    mWidth = -1;
    mAlpha = kOpaque;
}

void PdfContent::draw(const Page& page, std::size_t first, std::size_t last) {
    last = std::min(last, page.items.size());
    for (std::size_t i = first; i < last;) {
        const PagePrimitive& item = page.items[i];
        if (std::holds_alternative<PagePolyline>(item)) {
            i = stroke(page, i, last);
            continue;
        }
        ++i;
        if (const auto* area = std::get_if<PageFill>(&item))
            fill(*area);
    }
}

} // namespace host::plot
