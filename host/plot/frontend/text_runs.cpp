#include "host/plot/frontend/text_runs.h"

#include "host/db/text/font_face.h"
#include "host/db/text/text_metrics.h"
#include "host/db/text/utf.h"

#include <cmath>

namespace host::plot {

namespace {

std::u16string ToUtf16(const std::u32string& codePoints) {
    std::u16string out;
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::size_t FaceFor(const std::vector<host::text::ChainFace>& chain, char32_t cp) {
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (chain[i].face->hasGlyph(cp))
            return i;
    return 0;
}

} // namespace

std::vector<PageText> TextRuns(const host::text::FontSpec& font, std::u16string_view text,
                               const TextPlacement& placement) {
    std::vector<PageText> runs;
    if (!(placement.heightMm > 0) || !std::isfinite(placement.heightMm))
        return runs;
    std::u32string codePoints = host::text::Utf16ToCodePoints(text);
    if (codePoints.size() > kMaxTextCharacters)
        codePoints.resize(kMaxTextCharacters);
    const std::vector<host::text::ChainFace>& chain = host::text::FontFaceChain(font);
    if (chain.empty())
        return runs;
    const double cosR = std::cos(placement.rotation);
    const double sinR = std::sin(placement.rotation);
    double pen = 0; // millimetres along the baseline
    std::size_t runFace = chain.size();
    std::u32string runText;
    double runStart = 0;
    const auto flush = [&] {
        if (runText.empty())
            return;
        PageText t;
        t.position = {placement.baselineStart.x + runStart * cosR,
                      placement.baselineStart.y + runStart * sinR};
        t.emSizeMm = placement.heightMm * chain[runFace].face->emSize();
        t.rotation = placement.rotation;
        t.widthFactor = placement.widthFactor;
        t.oblique = placement.oblique;
        t.mirrored = placement.mirrored;
        t.text = ToUtf16(runText);
        t.font = chain[runFace].file;
        t.color = placement.color;
        runs.push_back(std::move(t));
        runText.clear();
    };
    for (char32_t cp : codePoints) {
        if (cp < 0x20 || cp == 0x7F)
            continue;
        const std::size_t face = FaceFor(chain, cp);
        if (face != runFace) {
            flush();
            runFace = face;
            runStart = pen;
        }
        runText.push_back(cp);
        pen += chain[face].face->glyph(cp).advance * placement.heightMm * placement.widthFactor;
    }
    flush();
    return runs;
}

} // namespace host::plot
