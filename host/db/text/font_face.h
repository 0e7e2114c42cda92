#pragma once
// FreeType faces and their glyph boxes, cached for the life of the process.

#include "host/db/text/font_map.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace host::text {

// A glyph's box in units of the face's capital height: the pen starts at x = 0 on the baseline.
struct GlyphBox {
    double advance = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool hasInk = false;
};

class Face {
public:
    virtual ~Face() = default;
    // True when the face has a glyph of its own for the character.
    virtual bool hasGlyph(char32_t cp) const = 0;
    // The character's glyph, or the face's missing-glyph shape when it has none.
    virtual GlyphBox glyph(char32_t cp) = 0;
    // The em square in units of the capital height.
    virtual double emSize() const = 0;
    // What any glyph of the face may take, as the font states it (its bounding box of all glyphs and
    // its widest advance): every glyph's box lies within xMin..xMax, yMin..yMax and its advance is at
    // most `advance`. Nothing is measured.
    virtual GlyphBox reach() const = 0;
};

// The face of a font file, loaded once; null when FreeType cannot open it. Not thread safe: the
// caller serialises all use of faces.
Face* LoadFace(const FontFile& file);

} // namespace host::text
