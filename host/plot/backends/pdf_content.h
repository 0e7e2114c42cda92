#pragma once
// A page's lines and areas written as PDF content operators. Coordinates go the way cairo's PDF
// surface writes them (points from the top of the page, held to 1/256 point, three decimals), so
// the page looks as cairo's own drawing of it, down to the pixel. The graphics state is tracked, so colour,
// line width and opacity are set only when they change; consecutive opaque lines of one colour and width are
// stroked as one path, as cairo strokes them (page_strokes.h).

#include "host/plot/backends/page.h"

#include <string>
#include <vector>

namespace host::plot {

class PdfContent {
public:
    PdfContent(double thinnestLineMm, double pageHeightPt);

    // True for the items this writer draws (lines and areas); the rest need a font or an image.
    static bool Draws(const PagePrimitive& item);
    // Draws the items [first, last) of the page, all of a kind `Draws` accepts.
    void draw(const Page& page, std::size_t first, std::size_t last);
    // A group of items kept to itself: the state it sets ends with it ("q" ... "Q").
    void begin();
    void end();
    // Operators of the caller's own (marks, forms), written between the items as they stand.
    void append(std::string_view operators) { mOut += operators; }

    const std::string& operators() const { return mOut; }
    // The operators, handed over: this writer keeps none.
    std::string takeOperators() { return std::move(mOut); }
    // The opacities used, for the page's resources: the state named "/Qa<n>" sets opacities[n].
    const std::vector<PageAlpha>& opacities() const { return mOpacities; }

private:
    void setColor(PageRgb rgb, const char* op, PageRgb& current);
    void setAlpha(PageAlpha alpha);
    void point(const PagePoint& p, char op);
    void path(const std::vector<PagePoint>& points, bool closed);
    std::size_t stroke(const Page& page, std::size_t first, std::size_t last);
    void fill(const PageFill& fill);

    double mThinnest;
    double mHeight;
    std::string mOut;
    std::vector<PageAlpha> mOpacities;
    // The state as PDF starts a page: black, width 1, opaque.
    PageRgb mStroke = 0;
    PageRgb mFill = 0;
    double mWidth = -1;
    PageAlpha mAlpha = kOpaque;
};

} // namespace host::plot
