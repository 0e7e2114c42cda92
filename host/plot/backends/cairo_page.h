#pragma once
// Drawing a page on a cairo context, shared by the PDF, EPS, PNG and JPG backends, and glyph
// outlines for the HPGL/2 writer.

#include "host/plot/backends/document_fonts.h"
#include "host/plot/backends/page.h"

#include <cairo.h>

namespace host::plot {

struct CairoPageSetup {
    double unitsPerMmX = 1; // device units per millimetre
    double unitsPerMmY = 1;
    double deviceHeight = 0;   // the page height in device units (y is flipped)
    double thinnestLineMm = 0; // lines are never drawn thinner
    bool paintBackground = false;
    bool textAsGeometry = false;
    // Consecutive opaque polylines of one colour and width are stroked as one path: the same
    // picture in far fewer drawing operations (vector outputs; a rasteriser would blend their
    // antialiased crossings differently).
    bool joinStrokes = false;
    // The document's cut-down fonts (vector outputs); null: the shared faces.
    const DocumentFonts* fonts = nullptr;
};

// The font face of a font file, created once per file and face index and kept for the life of
// the process; null when cairo cannot use it.
cairo_font_face_t* CairoFontFace(const host::text::FontFile& font);

// Draws every primitive of the page; the context's state is restored afterwards.
void DrawPage(cairo_t* cr, const Page& page, const CairoPageSetup& setup);
// Draws the items [first, last) of the page (the background too when the setup asks for it).
void DrawPageItems(cairo_t* cr, const Page& page, const CairoPageSetup& setup, std::size_t first,
                   std::size_t last);

// Adds a text's glyph outlines to the current path, in the context's current user space (mm,
// y up). False when the text's font cannot be used.
bool AppendTextPath(cairo_t* cr, const PageText& text);

// Shows the page, destroys the context, then finishes and destroys the surface. Returns the
// context's error if it had one, else the surface's, else CAIRO_STATUS_SUCCESS.
cairo_status_t FinishPage(cairo_t* cr, cairo_surface_t* surface);

} // namespace host::plot
