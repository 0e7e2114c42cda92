#include "host/plot/frontend/mtext_runs.h"

#include "host/db/entities/mtext.h"
#include "host/db/entities/mtext_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace host::plot {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;
// Characters beyond this many in one text are not laid out.
constexpr std::size_t kMaxMTextCharacters = 100000;
// Groups nested deeper than this are read as if flat.
constexpr std::size_t kMaxGroupDepth = 64;

std::optional<double> Number(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A factor or height: "2.5" absolute, "1.5x" relative to the current value.
void Scale(std::u16string_view argument, double& value) {
    const bool relative = !argument.empty() && (argument.back() == u'x' || argument.back() == u'X');
    if (relative)
        argument.remove_suffix(1);
    if (const auto number = Number(argument); number && *number > 0)
        value = relative ? value * *number : *number;
}

// "\fArial|b1|i0|c134|p34;": a TrueType typeface with bold and italic; "\Ftxt,gbcbig;" (or
// "\Ftxt.shx|c134;"): SHX font files.
void SetFont(std::u16string_view argument, bool shx, host::text::FontSpec& font) {
    std::vector<std::u16string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = argument.find(u'|', start);
        parts.push_back(argument.substr(start, bar - start));
        if (bar == std::u16string_view::npos)
            break;
        start = bar + 1;
    }
    if (parts.front().empty())
        return;
    if (shx) {
        const std::size_t comma = parts.front().find(u',');
        font = {};
        font.fileName = std::u16string(parts.front().substr(0, comma));
        if (comma != std::u16string_view::npos)
            font.bigFontFileName = std::u16string(parts.front().substr(comma + 1));
        return;
    }
    font.typeface = std::u16string(parts.front());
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

class Reader {
public:
    Reader(std::u16string_view contents, const MTextFormat& base) : mText(contents), mFormat(base) {
        mParagraphs.emplace_back();
    }

    std::vector<MTextParagraph> read() {
        while (mAt < mText.size() && mCount < kMaxMTextCharacters) {
            const char16_t c = mText[mAt++];
            if (c == u'{') {
                if (mStack.size() < kMaxGroupDepth)
                    mStack.push_back(mFormat);
            } else if (c == u'}') {
                if (!mStack.empty()) {
                    mFormat = mStack.back();
                    mStack.pop_back();
                }
            } else if (c == u'\\') {
                if (mAt < mText.size())
                    code(mText[mAt++]);
            } else if (c == u'\r' || c == u'\n') {
                mParagraphs.emplace_back();
            } else {
                append(std::u16string(1, c));
            }
        }
        for (MTextParagraph& paragraph : mParagraphs)
            for (MTextSpan& span : paragraph)
                span.text = host::ent::ExpandPercentCodes(span.text);
        return std::move(mParagraphs);
    }

private:
    // The argument of a code that ends in ';' (to the end of the text when the ';' is missing).
    std::u16string_view argument() {
        const std::size_t end = mText.find(u';', mAt);
        const std::u16string_view value = mText.substr(mAt, end - mAt);
        mAt = end == std::u16string_view::npos ? mText.size() : end + 1;
        return value;
    }

    void code(char16_t c) {
        switch (c) {
        case u'P':
        case u'N':
        case u'X':
            mParagraphs.emplace_back();
            break;
        case u'f':
        case u'F':
            SetFont(argument(), c == u'F', mFormat.font);
            break;
        case u'H':
            Scale(argument(), mFormat.height);
            break;
        case u'W':
            Scale(argument(), mFormat.widthFactor);
            break;
        case u'Q':
            if (const auto degrees = Number(argument()); degrees && std::abs(*degrees) <= 85)
                mFormat.oblique = *degrees * kDegree;
            break;
        case u'C':
        case u'c':
            SetColor(argument(), c == u'c', mFormat.color);
            break;
        case u'S': {
            std::u16string stacked(argument());
            std::ranges::replace(stacked, u'^', u'/');
            std::ranges::replace(stacked, u'#', u'/');
            append(stacked);
            break;
        }
        case u'A':
        case u'T':
        case u'p':
            argument();
            break;
        case u'~':
            append(u" ");
            break;
        case u'U':
            unicode();
            break;
        case u'L':
        case u'l':
        case u'O':
        case u'o':
        case u'K':
        case u'k':
            break;
        default: // "\\", "\{", "\}" and unknown escapes: the character itself
            append(std::u16string(1, c));
            break;
        }
    }

    void unicode() {
        if (mAt + 5 > mText.size() || mText[mAt] != u'+') {
            append(u"U");
            return;
        }
        char32_t value = 0;
        for (std::size_t i = 1; i <= 4; ++i) {
            const char16_t h = mText[mAt + i];
            const int digit = h >= u'0' && h <= u'9'   ? h - u'0'
                              : h >= u'a' && h <= u'f' ? h - u'a' + 10
                              : h >= u'A' && h <= u'F' ? h - u'A' + 10
                                                       : -1;
            if (digit < 0) {
                append(u"U");
                return;
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        mAt += 5;
        append(std::u16string(1, static_cast<char16_t>(value)));
    }

    void append(const std::u16string& text) {
        MTextParagraph& paragraph = mParagraphs.back();
        const MTextSpan* last = paragraph.empty() ? nullptr : &paragraph.back();
        const bool same =
            last != nullptr && last->format.font.typeface == mFormat.font.typeface &&
            last->format.font.fileName == mFormat.font.fileName &&
            last->format.font.bigFontFileName == mFormat.font.bigFontFileName &&
            last->format.font.bold == mFormat.font.bold && last->format.font.italic == mFormat.font.italic &&
            last->format.height == mFormat.height && last->format.widthFactor == mFormat.widthFactor &&
            last->format.oblique == mFormat.oblique && last->format.color == mFormat.color;
        if (same)
            paragraph.back().text += text;
        else
            paragraph.push_back({text, mFormat});
        mCount += text.size();
    }

    std::u16string_view mText;
    std::size_t mAt = 0;
    std::size_t mCount = 0;
    MTextFormat mFormat;
    std::vector<MTextFormat> mStack;
    std::vector<MTextParagraph> mParagraphs;
};

double Advance(const MTextFormat& format, std::u16string_view text) {
    return host::text::MeasureText(format.font, text).advance * format.height * format.widthFactor;
}

struct Line {
    MTextParagraph spans;
    double width = 0;
    double height = 0;
    std::size_t lastSource = SIZE_MAX; // the paragraph span the last characters came from
};

// One character with its format, for wrapping.
struct Glyph {
    char16_t c;
    std::size_t span;
    double advance;
};

void AddGlyphs(Line& line, const MTextParagraph& paragraph, const std::vector<Glyph>& glyphs,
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

// A paragraph broken into lines no wider than `width` (0: no limit): after the last blank that
// fits, else before the first character that does not fit.
void WrapParagraph(const MTextParagraph& paragraph, double width, double emptyHeight,
                   std::vector<Line>& lines) {
    std::vector<Glyph> glyphs;
    for (std::size_t s = 0; s < paragraph.size(); ++s)
        for (char16_t c : paragraph[s].text)
            glyphs.push_back({c, s, Advance(paragraph[s].format, std::u16string_view(&c, 1))});
    if (glyphs.empty()) {
        lines.push_back({{}, 0, emptyHeight, SIZE_MAX});
        return;
    }
    std::size_t start = 0;
    while (start < glyphs.size()) {
        std::size_t end = start;
        double used = 0;
        while (end < glyphs.size() && (end == start || width <= 0 || used + glyphs[end].advance <= width))
            used += glyphs[end++].advance;
        std::size_t next = end;
        if (end < glyphs.size()) {
            for (std::size_t blank = end; blank > start + 1; --blank)
                if (glyphs[blank - 1].c == u' ') {
                    end = blank - 1;
                    next = blank;
                    break;
                }
        }
        Line line;
        AddGlyphs(line, paragraph, glyphs, start, end);
        if (line.height == 0)
            line.height = emptyHeight;
        lines.push_back(std::move(line));
        start = next;
        while (start < glyphs.size() && glyphs[start].c == u' ')
            ++start;
    }
}

} // namespace

std::vector<MTextParagraph> ParseMTextRuns(std::u16string_view contents, const MTextFormat& base) {
    return Reader(contents, base).read();
}

std::vector<PlacedSpan> LayOutMText(const AcDbMText& mtext, const MTextFormat& base) {
    const CString contents(mtext.contentsConst());
    std::vector<Line> lines;
    for (const MTextParagraph& paragraph : ParseMTextRuns(contents.View(), base))
        WrapParagraph(paragraph, mtext.width(), base.height, lines);
    double blockWidth = mtext.width();
    if (blockWidth <= 0)
        for (const Line& line : lines)
            blockWidth = std::max(blockWidth, line.width);
    std::vector<double> baselines;
    double baseline = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        baseline -= i == 0 ? lines[i].height
                           : host::text::MTextLineDistance(lines[i].height, mtext.lineSpacingFactor());
        baselines.push_back(baseline);
    }
    const double blockHeight = -baseline;
    const int column = (static_cast<int>(mtext.attachment()) - 1) % 3;
    const int row = (static_cast<int>(mtext.attachment()) - 1) / 3;
    const double left = -blockWidth * column / 2.0;
    const double top = blockHeight * row / 2.0;
    std::vector<PlacedSpan> placed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double x = left + (blockWidth - lines[i].width) * column / 2.0;
        for (MTextSpan& span : lines[i].spans) {
            const double advance = Advance(span.format, span.text);
            placed.push_back({std::move(span), x, top + baselines[i]});
            x += advance;
        }
    }
    return placed;
}

} // namespace host::plot
