#pragma once
// Drawing a page on a cairo context, shared by the PDF, EPS, PNG and JPG backends, and glyph
// outlines for the HPGL/2 writer.

#include "host/os/safe_file.h"
#include "host/plot/backends/document_fonts.h"
#include "host/plot/backends/output_gate.h"
#include "host/plot/backends/page.h"
#include "host/plot/backends/page_paint.h"
#include "host/plot/backends/pdf_repeated_names.h"

#include <cairo.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace host::plot {

// One cairo surface for each picture's pixels, made when the picture is first drawn and kept until
// this goes: a vector surface draws every copy of a picture from the one surface and so embeds its
// pixels once. Null for pixels cairo cannot show. Destroy it after the surface drawn on is finished.
// On a raster surface, a picture shown smaller than its own pixels is scaled once for each place
// it stands at, as the page's paint counter says (host/plot/backends/page_paint.h), and its copies
// there show that scaled picture.
class CairoImages {
public:
    CairoImages() = default;
    CairoImages(const CairoImages&) = delete;
    CairoImages& operator=(const CairoImages&) = delete;
    ~CairoImages();

    cairo_surface_t* surface(const PagePixels& pixels);
    // How the page's next item is painted: the count goes on across the calls that draw the page's
    // items in turn.
    PaintStep next(const PagePrimitive& item, const Page& page, const PaintModel& model);
    // A picture scaled onto device pixels: `surface` (null when it reaches none of the device's)
    // lands with its first pixel at device pixel (x, y).
    struct Scaled {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;
    };
    // The picture's pixels scaled onto the device pixels of `cr`'s image surface as `toDevice` (its
    // pixels to the device's) places them, over the part of the device they can reach, made at the
    // first call for that placing: painted there, it shows what painting the picture so would. Null
    // when cairo cannot make it (or `cr` draws on no image surface).
    const Scaled* scaled(cairo_t* cr, const PagePixels& pixels, const cairo_matrix_t& toDevice);

private:
    using Placing = std::tuple<const PagePixels*, double, double, double, double, double, double>;

    std::map<const PagePixels*, cairo_surface_t*> mSurfaces;
    std::optional<PaintCounter> mCounter;
    std::map<Placing, Scaled> mScaled;
};

struct CairoPageSetup {
    double unitsPerMmX = 1; // device units per millimetre
    double unitsPerMmY = 1;
    double deviceHeight = 0;   // the page height in device units (y is flipped)
    double thinnestLineMm = 0; // lines are never drawn thinner
    bool paintBackground = false;
    // What the background is painted with: white paper rather than the page's background.
    bool whitePaper = false;
    bool textAsGeometry = false;
    // Consecutive opaque polylines of one colour and width are stroked as one path (of at most
    // kMostJoinedPoints points, page_strokes.h): the same picture in far fewer drawing operations
    // (vector outputs; a rasteriser would blend their antialiased crossings differently).
    bool joinStrokes = false;
    // The document's cut-down fonts (vector outputs); null: the shared faces.
    const DocumentFonts* fonts = nullptr;
    // The pictures' surfaces, kept across the pages of one document; null: kept for one drawing.
    CairoImages* images = nullptr;
    // Asked before each item (its painting counted as `paint` says): the drawing ends at its first
    // no. Null: everything is drawn.
    OutputGate* gate = nullptr;
    PaintModel paint;
};

// A file cairo writes into through a gate: bytes the gate refuses, or that the file cannot take,
// fail cairo's stream.
struct GatedFile {
    host::os::SafeFile& file;
    OutputGate& gate;
    // A PDF's bytes go through this on their way (pdf_repeated_names.h); null for other outputs.
    PdfRepeatedNames* names = nullptr;
};
cairo_status_t WriteGated(void* gatedFile, const unsigned char* data, unsigned int length);
// Writes what the PDF filter still holds, once cairo has written the whole document.
bool FinishGated(GatedFile& gated);

// The font face of a font file, created once per file and face index and kept for the life of
// the process; null when cairo cannot use it.
cairo_font_face_t* CairoFontFace(const host::text::FontFile& font);

// Draws every primitive of the page; the context's state is restored afterwards. Returns the
// number of items drawn (fewer when the setup's gate ended the drawing).
std::size_t DrawPage(cairo_t* cr, const Page& page, const CairoPageSetup& setup);
// Draws the items [first, last) of the page (the background too when the setup asks for it);
// returns the index after the last item drawn.
std::size_t DrawPageItems(cairo_t* cr, const Page& page, const CairoPageSetup& setup, std::size_t first,
                          std::size_t last);

// A text's glyphs one at a time, for their outlines (the HPGL/2 writer): while it lives, the context
// is set up for the text (its user space the text's own, its path used for the outlines), and each
// glyph gives the box of its ink and its outline in the context's device units (mm, y up, on a
// surface without a device transform), so a glyph outside what shows is passed over unoutlined.
class TextGlyphs {
public:
    TextGlyphs(cairo_t* cr, const PageText& text);
    ~TextGlyphs();
    TextGlyphs(const TextGlyphs&) = delete;
    TextGlyphs& operator=(const TextGlyphs&) = delete;

    // None when the text's font cannot be used.
    std::size_t size() const { return mCount; }
    // The corners, in order round it, of a box about glyph i's ink a little grown (its outline lies
    // inside it), into `corners`; false, and none, for a glyph without ink.
    bool box(std::size_t i, std::vector<PagePoint>& corners) const;
    // Glyph i's outline as loops, flattened.
    std::vector<std::vector<PagePoint>> outline(std::size_t i) const;

private:
    cairo_t* mCr;
    double mMargin = 0;
    cairo_glyph_t* mGlyphs = nullptr;
    std::size_t mCount = 0;
};

// A scratch context whose user space is page millimetres, for glyph outlines (TextGlyphs): a
// recording surface and no hinting, so outlines are not snapped to a device grid.
class OutlineContext {
public:
    OutlineContext();
    ~OutlineContext();
    OutlineContext(const OutlineContext&) = delete;
    OutlineContext& operator=(const OutlineContext&) = delete;

    cairo_t* get() const { return mCr; }

private:
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// Shows the page, destroys the context, then finishes and destroys the surface. Returns the
// context's error if it had one, else the surface's, else CAIRO_STATUS_SUCCESS.
cairo_status_t FinishPage(cairo_t* cr, cairo_surface_t* surface);

} // namespace host::plot
