/*
 * Turns a multiline text's contents into spans, each with its own format and a place relative to
 * the attachment point. Reader folds the code tokens into paragraphs of spans, WrapParagraph
 * breaks these into lines, and LayOutMText stacks the lines and places their spans. The format in
 * force starts from the one the caller passes, which MTextBaseFormat builds from the text and its
 * style. Places are in the text's own axes, x along the line and y upwards, so lines further down
 * have lower y; turning them into drawing points is left to the caller.
 */
#include "host/db/entities/mtext_layout.h"

#include "host/db/entities/mtext.h"
#include "host/db/entities/text_codes.h"
#include "host/db/entities/text_font.h"
#include "host/db/open.h"
#include "host/db/text/line_breaks.h"
#include "host/db/text_style_table.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace host::ent {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
// Characters beyond this many in one text are not laid out.
constexpr std::size_t kMaxMTextCharacters = 100000;
// Groups nested deeper than this are read as if flat.
constexpr std::size_t kMaxGroupDepth = 64;

// Reads a whole argument as a finite number, or gives none. The locale plays no part, since
// from_chars ignores it.
std::optional<double> Number(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        // Checked before the narrowing cast, which would otherwise turn U+0131 into the digit 1.
        if (c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // "12abc" stops before the end and an empty argument has no number, so both give none; "inf"
    // and "nan" do parse and are caught by the finite test.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A factor or height: "2.5" absolute, "1.5x" relative to the current value.
void Scale(std::u16string_view argument, double& value) {
    const bool relative = !argument.empty() && (argument.back() == u'x' || argument.back() == u'X');
    if (relative)
        argument.remove_suffix(1);
    // Relative factors build on each other: from 2.5, "1.5x" gives 3.75 and a second one 5.625.
    // Zero, a negative number or an unreadable argument leaves the value as it was.
    if (const auto number = Number(argument); number && *number > 0)
        value = relative ? value * *number : *number;
}

// "\fArial|b1|i0|c134|p34;": a TrueType typeface with bold and italic; "\Ftxt,gbcbig;" (or
// "\Ftxt.shx|c134;"): SHX font files.
void SetFont(std::u16string_view argument, bool shx, host::text::FontSpec& font) {
    std::vector<std::u16string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = argument.find(u'|', start);
        // For the last part `bar` is npos, and substr cuts the oversized length down to what is
        // left. At least one part is always added, so front() is valid.
        parts.push_back(argument.substr(start, bar - start));
        if (bar == std::u16string_view::npos)
            break;
        start = bar + 1;
    }
    // Without a name the font in force stays.
    if (parts.front().empty())
        return;
    if (shx) {
        const std::size_t comma = parts.front().find(u',');
        // Starting from an empty font keeps the typeface, bold and italic of an earlier code from
        // carrying over.
        font = {};
        font.fileName = std::u16string(parts.front().substr(0, comma));
        if (comma != std::u16string_view::npos)
            font.bigFontFileName = std::u16string(parts.front().substr(comma + 1));
        return;
    }
    font.typeface = std::u16string(parts.front());
    // A code that does not say b1 or i1 means upright and regular, so both are cleared before the
    // parts are read.
    font.bold = font.italic = false;
    for (std::u16string_view part : parts) {
        if (part == u"b1")
            font.bold = true;
        else if (part == u"i1")
            font.italic = true;
    }
}

void SetColor(std::u16string_view argument, bool trueColor, std::optional<AcCmEntityColor>& color) {
    const auto number = Number(argument);
    // An unreadable or negative number leaves the colour in force, as does an index above 257
    // further down.
    if (!number || *number < 0)
        return;
    AcCmEntityColor c;
    if (trueColor) {
        const auto rgb = static_cast<std::uint32_t>(*number);
        c.setRGB(static_cast<Adesk::UInt8>((rgb >> 16) & 0xFF), static_cast<Adesk::UInt8>((rgb >> 8) & 0xFF),
                 static_cast<Adesk::UInt8>(rgb & 0xFF));
    } else if (*number <= 257) {
        c.setColorIndex(static_cast<Adesk::Int16>(*number));
    } else {
        return;
    }
    color = c;
}

void Switch(TextSwitch toggle, bool& value) {
    // Toggle flips the present state; of the other values, On sets it and the rest clear it.
    value = toggle == TextSwitch::Toggle ? !value : toggle == TextSwitch::On;
}

// The alignment a paragraph code's argument gives: its "q" property ("xqc", "xi-3,l3,t4,qr"), the
// leading "x" of the extended form and the other properties read past; none without one.
std::optional<MTextAlignment> AlignmentOf(std::u16string_view argument) {
    if (!argument.empty() && argument.front() == u'x')
        argument.remove_prefix(1);
    std::optional<MTextAlignment> alignment;
    // A last item without a comma ends at the argument's size, and start then moves one past it,
    // which ends the loop. "xi-3,l3,t4,qr" is read as "i-3", "l3", "t4" and "qr", giving Right; of
    // several q items, the last known one counts.
    for (std::size_t start = 0; start <= argument.size();) {
        const std::size_t comma = std::min(argument.find(u',', start), argument.size());
        const std::u16string_view item = argument.substr(start, comma - start);
        if (item.size() == 2 && item[0] == u'q') {
            switch (item[1]) {
            case u'l':
                alignment = MTextAlignment::Left;
                break;
            case u'c':
                alignment = MTextAlignment::Centre;
                break;
            case u'r':
                alignment = MTextAlignment::Right;
                break;
            case u'j':
                alignment = MTextAlignment::Justified;
                break;
            case u'd':
                alignment = MTextAlignment::Distributed;
                break;
            default:
                break;
            }
        }
        start = comma + 1;
    }
    return alignment;
}

// Folds the shared code reader's tokens into spans that keep the format in force.
class Reader {
public:
    // The first paragraph exists before any token is read, so back() is valid and empty contents
    // still give one paragraph.
    explicit Reader(const MTextFormat& base) : mFormat(base) { mParagraphs.emplace_back(); }

    std::vector<MTextParagraph> read(const std::vector<TextToken>& tokens) {
        // Each code and run of letters read is work, as a letter laid out is.
        SpendCurrentWork(kLetterWork * tokens.size());
        for (const TextToken& token : tokens) {
            // Tested between tokens, so the run that crosses the limit is kept whole and the
            // tokens after it are dropped.
            if (mCount >= kMaxMTextCharacters)
                break;
            switch (token.code) {
            case TextCode::Text:
            case TextCode::Stacked:
                append(token.text);
                break;
            case TextCode::Break:
                // A new paragraph takes over the alignment of the last paragraph code.
                mParagraphs.push_back({{}, mAlignment});
                break;
            case TextCode::Paragraph:
                // The alignment covers the whole current paragraph, including text already read,
                // and the ones after it. The end of a group does not restore it, since the stack
                // holds formats and no alignment.
                if (const auto alignment = AlignmentOf(token.text)) {
                    mAlignment = *alignment;
                    mParagraphs.back().alignment = mAlignment;
                }
                break;
            case TextCode::GroupBegin:
                if (mStack.size() < kMaxGroupDepth)
                    mStack.push_back(mFormat);
                break;
            case TextCode::GroupEnd:
                // A closing brace with no group open leaves the format alone.
                if (!mStack.empty()) {
                    mFormat = mStack.back();
                    mStack.pop_back();
                }
                break;
            case TextCode::Font:
            case TextCode::ShxFont:
                SetFont(token.text, token.code == TextCode::ShxFont, mFormat.font);
                break;
            case TextCode::Height:
                Scale(token.text, mFormat.height);
                break;
            case TextCode::WidthFactor:
                Scale(token.text, mFormat.widthFactor);
                break;
            case TextCode::Oblique:
                // A slant beyond 85 degrees either way is ignored. The code gives degrees and the
                // format keeps radians: 15 becomes about 0.2618.
                if (const auto degrees = Number(token.text); degrees && std::abs(*degrees) <= 85)
                    mFormat.oblique = *degrees * kDegree;
                break;
            case TextCode::ColorIndex:
            case TextCode::ColorRgb:
                SetColor(token.text, token.code == TextCode::ColorRgb, mFormat.color);
                break;
            case TextCode::Underline:
                Switch(token.toggle, mFormat.underline);
                break;
            case TextCode::Overline:
                Switch(token.toggle, mFormat.overline);
                break;
            // These do not touch the format, so the text on either side can still join into one
            // span.
            case TextCode::Strike:
            case TextCode::Skipped:
                break;
            }
        }
        // The paragraphs are moved out, so a Reader serves for one read.
        return std::move(mParagraphs);
    }

private:
    void append(const std::u16string& text) {
        std::vector<MTextSpan>& paragraph = mParagraphs.back().spans;
        // Text joins the span before it when the formats are equal, so "{a}b" with no code in the
        // group gives one span "ab".
        if (!paragraph.empty() && paragraph.back().format == mFormat)
            paragraph.back().text += text;
        else
            paragraph.push_back({text, mFormat});
        mCount += text.size();
    }

    // Counts UTF-16 units, not tokens, against the character limit.
    std::size_t mCount = 0;
    MTextFormat mFormat;
    MTextAlignment mAlignment = MTextAlignment::ByAttachment;
    std::vector<MTextFormat> mStack;
    std::vector<MTextParagraph> mParagraphs;
};

// MeasureText answers for height 1, so an advance of 0.6 at height 2.5 and width factor 0.8 comes
// to 1.2. The oblique angle adds nothing.
double Advance(const MTextFormat& format, std::u16string_view text) {
    return host::text::MeasureText(format.font, text).advance * format.height * format.widthFactor;
}

struct Line {
    std::vector<MTextSpan> spans;
    // The sum of the characters' advances, without the blanks dropped at a break.
    double width = 0;
    // The tallest format on the line; it decides how far the line lies below the one before.
    double height = 0;
    std::size_t lastSource = SIZE_MAX; // the paragraph span the last characters came from
    MTextAlignment alignment = MTextAlignment::ByAttachment;
    // Keeps the closing line of a justified paragraph from being stretched.
    bool lastOfParagraph = false;
};

// One character with its format, for wrapping.
struct Glyph {
    char16_t c;
    std::size_t span;
    double advance;
};

// Appends glyphs [from, to) to the line, opening a new span where the source span changes. With
// spans "ab" and "cd", the range 1 to 3 gives "b" and "c", each with its own format.
void AddGlyphs(Line& line, const std::vector<MTextSpan>& paragraph, const std::vector<Glyph>& glyphs,
               std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const MTextSpan& source = paragraph[glyphs[i].span];
        if (line.spans.empty() || line.lastSource != glyphs[i].span) {
            line.spans.push_back({{}, source.format});
            line.lastSource = glyphs[i].span;
            line.height = std::max(line.height, source.format.height);
        }
        line.spans.back().text.push_back(glyphs[i].c);
        line.width += glyphs[i].advance;
    }
}

// A paragraph broken into lines no wider than `width` (0: no limit) where text may wrap
// (host/db/text/line_breaks.h): Latin text at blanks, a word wider than the column on a line of
// its own, CJK text at any character.
void WrapParagraph(const MTextParagraph& paragraph, double width, double emptyHeight,
                   std::vector<Line>& lines) {
    const std::vector<MTextSpan>& spans = paragraph.spans;
    std::vector<Glyph> glyphs;
    // Runs in step with `glyphs`, one unit to each, so a position LineEnd finds in the text is
    // also an index into the glyphs.
    std::u16string text;
    for (std::size_t s = 0; s < spans.size(); ++s)
        for (char16_t c : spans[s].text) {
            glyphs.push_back({c, s, Advance(spans[s].format, std::u16string_view(&c, 1))});
            text.push_back(c);
        }
    // Each character measured and wrapped.
    SpendCurrentWork(kLetterWork * glyphs.size());
    // `lines` also holds earlier paragraphs' lines; the alignment set at the end starts from here.
    const std::size_t first = lines.size();
    // An empty paragraph still takes up a line of the base height, and back() below stays valid.
    if (glyphs.empty())
        lines.push_back({{}, 0, emptyHeight, SIZE_MAX});
    std::size_t start = 0;
    while (start < glyphs.size()) {
        std::size_t fits = start;
        double used = 0;
        // The first glyph is taken whatever its width, so each line gets something; a width of 0
        // or less takes the whole paragraph.
        while (fits < glyphs.size() && (fits == start || width <= 0 || used + glyphs[fits].advance <= width))
            used += glyphs[fits++].advance;
        const std::size_t next =
            start + host::text::LineEnd(std::u16string_view(text).substr(start), fits - start);
        // Blanks where a line breaks belong to neither line.
        std::size_t end = next;
        // Trimming applies only where more text follows; the paragraph's last line keeps its
        // trailing blanks, and they count in its width. If five glyphs "abcd " of advance 2 end at
        // a break, the line is "abcd" with width 8.
        while (next < glyphs.size() && end > start && glyphs[end - 1].c == u' ')
            --end;
        Line line;
        AddGlyphs(line, spans, glyphs, start, end);
        // A line trimmed down to nothing has no span to give it a height.
        if (line.height == 0)
            line.height = emptyHeight;
        lines.push_back(std::move(line));
        start = next;
        while (start < glyphs.size() && glyphs[start].c == u' ')
            ++start;
    }
    for (std::size_t i = first; i < lines.size(); ++i)
        lines[i].alignment = paragraph.alignment;
    lines.back().lastOfParagraph = true;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// How many halves of its free width a line of that alignment starts from the column's left: 0
// left, 1 centred, 2 right; by the attachment, its column (0 left, 1 centre, 2 right).
int FreeHalves(MTextAlignment alignment, int column) {
    switch (alignment) {
    case MTextAlignment::ByAttachment:
        return column;
    case MTextAlignment::Centre:
        return 1;
    case MTextAlignment::Right:
        return 2;
    case MTextAlignment::Left:
    // Such a line comes here when it is not stretched, as the last one of a justified paragraph,
    // and starts at the left.
    case MTextAlignment::Justified:
    case MTextAlignment::Distributed:
        break;
    }
    return 0;
}

// Places a line from `x` with `extra` width spread over it: after each blank of a justified line
// that has blanks, else after each character but the last (a surrogate pair is one character).
// Each stretch ends a piece, placed on its own.
void PlaceStretched(Line& line, double extra, double x, double y, std::vector<PlacedSpan>& placed) {
    std::size_t characters = 0;
    std::size_t blanks = 0;
    for (const MTextSpan& span : line.spans)
        for (char16_t c : span.text) {
            // A pair is counted at its second half.
            characters += IsHighSurrogate(c) ? 0 : 1;
            blanks += c == u' ' ? 1 : 0;
        }
    const bool atBlanks = line.alignment == MTextAlignment::Justified && blanks > 0;
    // "ab cd" with 6 to spare: justified, its one blank takes all 6; distributed, five characters
    // leave four gaps of 1.5. A single character has no gap and stays at the left, and the zero
    // test below avoids dividing by nothing.
    const std::size_t gaps = atBlanks ? blanks : characters > 1 ? characters - 1 : 0;
    const double gap = gaps > 0 ? extra / static_cast<double>(gaps) : 0;
    std::size_t seen = 0;
    for (MTextSpan& span : line.spans) {
        std::u16string piece;
        for (std::size_t i = 0; i < span.text.size(); ++i) {
            const char16_t c = span.text[i];
            piece.push_back(c);
            // Holds a pair together, so that no piece ends between its halves.
            if (IsHighSurrogate(c) && i + 1 < span.text.size())
                continue;
            ++seen;
            // No gap follows the line's last character when stretching by characters, so the line
            // ends at the column's right edge.
            const bool stretched = gaps > 0 && (atBlanks ? c == u' ' : seen < characters);
            // Characters gather until a gap or the end of the span; a piece cannot run on into the
            // next span, whose format may differ.
            if (!stretched && i + 1 < span.text.size())
                continue;
            // Measured before the piece is moved into the result.
            const double advance = Advance(span.format, piece);
            placed.push_back({{std::move(piece), span.format}, x, y});
            // A moved-from string has no promised contents, so it is emptied before the next
            // piece.
            piece.clear();
            x += advance + (stretched ? gap : 0);
        }
    }
}

} // namespace

std::vector<MTextParagraph> ParseMTextRuns(std::u16string_view contents, const MTextFormat& base) {
    return Reader(base).read(MTextTokens(contents));
}

MTextFormat MTextBaseFormat(const AcDbMText& mtext) {
    MTextFormat base;
    base.font = FontOfStyle(mtext.textStyle());
    base.height = mtext.textHeight();
    AcDbTextStyleTableRecord* style = nullptr;
    if (acdbOpenObject(style, mtext.textStyle(), AcDb::kForRead) == Acad::eOk) {
        // A zero, negative or non-finite scale is passed over and the format's default width
        // factor stays; so it does when the style cannot be opened.
        if (style->xScale() > 0 && std::isfinite(style->xScale()))
            base.widthFactor = style->xScale();
        base.oblique = style->obliquingAngle();
        // An object opened for reading has to be closed again, or it could not later be opened for
        // writing.
        style->close();
    }
    return base;
}

std::vector<PlacedSpan> LayOutMText(const AcDbMText& mtext, const MTextFormat& base) {
    // A named string, so that the view handed to the parser has its characters behind it.
    const CString contents(mtext.contentsConst());
    std::vector<Line> lines;
    for (const MTextParagraph& paragraph : ParseMTextRuns(contents.View(), base))
        WrapParagraph(paragraph, mtext.width(), base.height, lines);
    double blockWidth = mtext.width();
    // Without a column the widest line sets the width, and shorter lines are aligned against it.
    if (blockWidth <= 0)
        for (const Line& line : lines)
            blockWidth = std::max(blockWidth, line.width);
    std::vector<double> baselines;
    double baseline = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line drops by its own height, later ones by the line distance for theirs.
        // Three lines of height h and distance d have baselines at -h, -h - d and -h - 2d, so the
        // block is h + 2d high, as AcDbMText::heightOf reckons it.
        baseline -= i == 0 ? lines[i].height
                           : host::text::MTextLineDistance(lines[i].height, mtext.lineSpacingFactor());
        baselines.push_back(baseline);
    }
    const double blockHeight = -baseline;
    // kBottomCenter (8) gives column 1 and row 2: the block starts half its width to the left and
    // its top lies a full height up, which puts the last baseline level with the attachment point.
    const int column = (static_cast<int>(mtext.attachment()) - 1) % 3;
    const int row = (static_cast<int>(mtext.attachment()) - 1) / 3;
    const double left = -blockWidth * column / 2.0;
    const double top = blockHeight * row / 2.0;
    std::vector<PlacedSpan> placed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        // Negative when a word is wider than the column. Such a line is not stretched; centred, a
        // line of 14 in a column of 10 starts 2 left of the column.
        const double extra = blockWidth - line.width;
        const bool stretched =
            extra > 0 && (line.alignment == MTextAlignment::Distributed ||
                          (line.alignment == MTextAlignment::Justified && !line.lastOfParagraph));
        if (stretched) {
            PlaceStretched(line, extra, left, top + baselines[i], placed);
            continue;
        }
        // With a top right attachment, a block 10 wide and a line of 6, left is -10 and extra 4,
        // so the line starts at -6 and ends at the attachment point.
        double x = left + extra * FreeHalves(line.alignment, column) / 2.0;
        for (MTextSpan& span : line.spans) {
            // Taken before the span is moved away, since both its text and its format are needed.
            const double advance = Advance(span.format, span.text);
            placed.push_back({std::move(span), x, top + baselines[i]});
            x += advance;
        }
    }
    return placed;
}

} // namespace host::ent
