#pragma once
// Multiline text as it is drawn (plots, the view, the selection's text areas): contents read into
// paragraphs of spans that each keep the format in force (font, height, width factor, oblique
// angle, colour), then laid out in lines the way the host lays multiline text out, each span placed
// where the previous one ends.

#include "host/db/color.h"
#include "host/db/text/text_metrics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AcDbMText;

namespace host::ent {

struct MTextFormat {
    host::text::FontSpec font;
    double height = 2.5;
    double widthFactor = 1;
    double oblique = 0;                   // radians
    std::optional<AcCmEntityColor> color; // unset: the entity's colour
    bool underline = false;
    bool overline = false;

    bool operator==(const MTextFormat&) const = default;
};

struct MTextSpan {
    std::u16string text;
    MTextFormat format;
};

// Where a paragraph's lines sit in the column. Without a paragraph code they follow the text's
// attachment (left, centre or right of the column, as the attachment point is); \pql; \pqc; \pqr;
// put them left, centred or right; \pqj; stretches each line but the paragraph's last to the
// column's width, at its blanks (between its characters when it has none); \pqd; stretches every
// line, the last too, between its characters.
enum class MTextAlignment { ByAttachment, Left, Centre, Right, Justified, Distributed };

struct MTextParagraph {
    std::vector<MTextSpan> spans;
    MTextAlignment alignment = MTextAlignment::ByAttachment;
};

// Reads the contents with the shared code reader (host/db/entities/text_codes.h) and applies
// \f \F (font), \H (height, "x" relative), \W (width factor), \Q (oblique degrees), \C \c
// (colour), \L \l \O \o and %%u %%o (underline, overline) within groups {...}; a paragraph code's
// alignment (\p...q?;, "x" and its other properties read past) holds for the paragraph it stands
// in and those after it, up to the next paragraph code that gives one, groups or not; the other
// codes change nothing drawn.
std::vector<MTextParagraph> ParseMTextRuns(std::u16string_view contents, const MTextFormat& base);

// A span on its line: `x` along the text direction and `y` (the baseline) up from the
// attachment point, in drawing units.
struct PlacedSpan {
    MTextSpan span;
    double x = 0;
    double y = 0;
};

// The format the text starts with: its style's font, width factor and oblique angle, its height.
MTextFormat MTextBaseFormat(const AcDbMText& mtext);

// The spans of the text placed by its width (wrapping), line spacing, attachment and paragraph
// alignment; a stretched line comes in pieces, each placed where its stretch puts it. Each code and
// run of letters read, and each character measured for wrapping, is a letter's work spent from the
// innermost budget open (host::SpendCurrentWork); the layout is made whole. A walk lays a text out
// once for all its copies (host/db/drawn_texts.h).
std::vector<PlacedSpan> LayOutMText(const AcDbMText& mtext, const MTextFormat& base);

} // namespace host::ent
