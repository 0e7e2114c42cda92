#pragma once
// Text extents from real font metrics.
//
// A style's font names are mapped to installed fonts (font_map.h) and measured with FreeType,
// unhinted. The text height is the height of capital letters, as CAD draws text, for TrueType
// and SHX names alike: each font is scaled so its capitals are 1 high. Characters the main font
// lacks (Chinese, usually) come from the big font, else from the font map's default family.

#include "host/db/text/font_map.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::text {

struct FontSpec {
    std::u16string fileName;        // the style's font file ("txt.shx", "simsun.ttf"); empty: txt.shx
    std::u16string bigFontFileName; // SHX big font for Chinese characters; may be empty
    std::u16string typeface;        // a TrueType typeface; when set it chooses the main font
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

class Face;

struct ChainFace {
    FontFile file;
    Face* face = nullptr;
};

// The faces of a font in the order a character is looked for: main font, big font, the font map's
// default family; no face twice. Found once per font (the host's font map is read once, and
// fontconfig's answers and the loaded faces are kept, so a font's chain never changes); the list
// stays valid until the next call. Not thread safe: the caller serialises all use of faces.
const std::vector<ChainFace>& FontFaceChain(const FontSpec& font);

// A text's box at height 1, width factor 1, unrotated, the pen starting at the origin on the
// baseline (y = 0). left/right/bottom/top bound the glyphs' ink (descenders give a negative
// bottom); advance is where the pen ends. A text without ink (empty, only spaces) has
// bottom = top = 0, left = 0 and right = advance.
struct TextBox {
    double left = 0, bottom = 0, right = 0, top = 0;
    double advance = 0;
};

TextBox MeasureText(const FontSpec& font, std::u16string_view text);
// The same; a font object measured with again is found by its address.
TextBox MeasureText(const std::shared_ptr<const FontSpec>& font, std::u16string_view text);

// What any character of the font may take at height 1, from what its fonts state of all their
// glyphs (host/db/text/font_face.h): a text of n characters measures within left..right and
// bottom..top of its pen start, where left = min(0, xMin), right = (n - 1) advance + max(xMax,
// advance), bottom = min(0, yMin) and top = max(0, yMax) of the box answered. No character is
// measured.
TextBox GlyphReach(const std::shared_ptr<const FontSpec>& font);

// The em square of the main font at text height 1; Chinese characters advance about one em.
double EmSize(const FontSpec& font);

// Multiline text: at line spacing factor 1 the baselines are 5/3 of the text height apart.
inline constexpr double kMTextLineSpacing = 5.0 / 3.0;

// The distance between baselines of multiline text of that height and spacing factor.
constexpr double MTextLineDistance(double textHeight, double spacingFactor) {
    return textHeight * spacingFactor * kMTextLineSpacing;
}

} // namespace host::text
