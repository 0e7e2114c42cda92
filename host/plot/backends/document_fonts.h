#pragma once
// The fonts of one vector document. cairo's PDF writer reads a font's whole outline table for
// every file it subsets the font into: for a CJK font of compact outlines (Noto CJK, 15 MB of
// outlines) that is most of the time a sheet takes. A font whose outline table is large is
// therefore cut down to the glyphs the pages use, and cairo subsets that small copy instead (its
// glyphs numbered anew: an empty slot kept for every other glyph of the font would be walked for
// every file). The copy is kept for the next
// documents and cut again only when a page needs characters it lacks. The file shows the same
// fonts with the same glyphs.

#include "host/plot/backends/page.h"

#include <cairo.h>

#include <map>
#include <utility>

namespace host::plot {

class DocumentFonts {
public:
    // Cuts down the large fonts the page's texts use.
    explicit DocumentFonts(const Page& page);
    ~DocumentFonts();
    DocumentFonts(const DocumentFonts&) = delete;
    DocumentFonts& operator=(const DocumentFonts&) = delete;

    // The cut-down face of a font, or null to use the shared face.
    cairo_font_face_t* face(const host::text::FontFile& font) const;

private:
    std::map<std::pair<std::string, int>, cairo_font_face_t*> mFaces;
};

} // namespace host::plot
