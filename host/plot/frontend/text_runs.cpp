#include "host/plot/frontend/text_runs.h"

#include "host/db/text/font_face.h"
#include "host/db/text/font_map.h"
#include "host/db/text/utf.h"

#include <cmath>

namespace host::plot {

namespace {

struct ChainFace {
    host::text::FontFile file;
    host::text::Face* face = nullptr;
};

void Add(std::vector<ChainFace>& chain, const std::optional<host::text::FontFile>& file) {
    if (!file)
        return;
    for (const ChainFace& c : chain)
        if (c.file == *file)
            return;
    if (host::text::Face* face = host::text::LoadFace(*file))
        chain.push_back({*file, face});
}

std::vector<ChainFace> FaceChain(const host::text::FontSpec& font) {
    std::vector<ChainFace> chain;
    const std::u16string_view main = !font.typeface.empty()   ? std::u16string_view(font.typeface)
                                     : !font.fileName.empty() ? std::u16string_view(font.fileName)
                                                              : std::u16string_view(u"txt.shx");
    Add(chain, host::text::ResolveHostFont(main, font.bold, font.italic));
    if (!font.bigFontFileName.empty())
        Add(chain, host::text::ResolveHostFont(font.bigFontFileName, false, false));
    if (const std::string& family = host::text::HostFontMap().defaultFamily(); !family.empty())
        Add(chain, host::text::MatchFontFile(family, false, false, false));
    return chain;
}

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

std::size_t FaceFor(std::vector<ChainFace>& chain, char32_t cp) {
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
    std::vector<ChainFace> chain = FaceChain(font);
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
