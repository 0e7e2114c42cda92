#pragma once
// The one reader of the codes in drawing texts, shared by everything that shows, measures or plots
// them. Single-line texts (TEXT, ATTRIB) carry the percent codes: %%c diameter, %%d degree, %%p
// plus-minus, %%% percent, %%nnn a character by its number, %%u and %%o the underline and
// overline toggles. Multiline texts carry the same percent codes and their format codes.

#include <string>
#include <string_view>
#include <vector>

namespace host::ent {

enum class TextCode {
    Text,        // characters to show, in `text`
    Break,       // a paragraph or line break: \P \N \X, or a line end
    GroupBegin,  // {
    GroupEnd,    // }
    Font,        // \f: a TrueType font, `text` its argument ("Arial|b1|i0|c134|p34")
    ShxFont,     // \F: SHX font files, `text` its argument ("txt,gbcbig")
    Height,      // \H: `text` a height, or a factor ending in "x"
    WidthFactor, // \W: `text` a factor, or a factor of the current one ending in "x"
    Oblique,     // \Q: `text` degrees
    ColorIndex,  // \C: `text` a colour index
    ColorRgb,    // \c: `text` a true colour as a number
    Underline,   // \L on, \l off, %%u toggles
    Overline,    // \O on, \o off, %%o toggles
    Strike,      // \K on, \k off
    Stacked,     // \S: `text` the stacked parts shown as "top/bottom"
    Paragraph,   // \p: the paragraph's properties, `text` its argument ("xqc", "xi-3,l3,qr")
    Skipped,     // codes that change nothing shown here: \A \T
};

enum class TextSwitch { On, Off, Toggle };

// Where underlines and overlines run, in text heights below and above the baseline.
inline constexpr double kUnderlineDepth = 0.2;
inline constexpr double kOverlineHeight = 1.2;

struct TextToken {
    TextCode code = TextCode::Text;
    std::u16string text;
    TextSwitch toggle = TextSwitch::Toggle; // for Underline, Overline and Strike
};

// The tokens of a single-line text: its characters and percent codes.
std::vector<TextToken> SingleLineTokens(std::u16string_view text);

// The tokens of multiline-text contents: characters, percent codes and format codes.
std::vector<TextToken> MTextTokens(std::u16string_view contents);

} // namespace host::ent
