#include "host/db/text/text_metrics.h"

#include "host/base/code_page.h"
#include "host/db/text/font_face.h"
#include "host/db/text/font_map.h"
#include "host/db/text/utf.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host::text {

namespace {

// Faces are shared process-wide and FreeType faces are not thread safe.
std::mutex& FaceMutex() {
    static std::mutex mutex;
    return mutex;
}

void Add(std::vector<ChainFace>& chain, const std::optional<FontFile>& file) {
    if (!file)
        return;
    for (const ChainFace& c : chain)
        if (c.file == *file)
            return;
    if (Face* face = LoadFace(*file))
        chain.push_back({*file, face});
}

std::vector<ChainFace> FindFaceChain(const FontSpec& font) {
    std::vector<ChainFace> chain;
    const std::u16string_view main = !font.typeface.empty()   ? std::u16string_view(font.typeface)
                                     : !font.fileName.empty() ? std::u16string_view(font.fileName)
                                                              : std::u16string_view(u"txt.shx");
    Add(chain, ResolveHostFont(main, font.bold, font.italic));
    if (!font.bigFontFileName.empty())
        Add(chain, ResolveHostFont(font.bigFontFileName, false, false));
    if (const std::string& family = HostFontMap().defaultFamily(); !family.empty())
        Add(chain, MatchFontFile(family, false, false, false));
    return chain;
}

GlyphBox Measure(const std::vector<ChainFace>& chain, char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) {
        return {};
    }
    for (const ChainFace& c : chain) {
        if (c.face->hasGlyph(cp)) {
            return c.face->glyph(cp);
        }
    }
    return chain.front().face->glyph(cp);
}

// Without any font: each character a cell one high and one wide, so extents stay usable.
TextBox CellBox(std::size_t count) {
    const double width = static_cast<double>(count);
    return count == 0 ? TextBox{} : TextBox{0, 0, width, 1, width};
}

// A font's faces, and each character's glyph as they give it, looked up once.
struct Chain {
    FontSpec font;
    std::vector<ChainFace> faces;
    std::unordered_map<char32_t, GlyphBox> glyphs;
    // What any character may take (GlyphReach), once asked.
    std::optional<TextBox> reach;
    // The glyphs met last, by character: a text's few characters are mostly found here without
    // searching the map (whose elements stay where they are).
    struct Recent {
        char32_t cp = 0xFFFFFFFF; // no character
        const GlyphBox* glyph = nullptr;
    };
    std::array<Recent, 256> recent{};

    const GlyphBox& glyph(char32_t cp) {
        Recent& slot = recent[(cp ^ (cp >> 8)) & 0xFF];
        if (slot.cp == cp)
            return *slot.glyph;
        const auto [at, added] = glyphs.try_emplace(cp);
        if (added)
            at->second = Measure(faces, cp);
        slot = {cp, &at->second};
        return at->second;
    }
};
// The chains' array moves them when it grows: the map's elements, which `recent` points at, stay.
static_assert(std::is_nothrow_move_constructible_v<Chain>);

// Every font's chain, and the font asked for last by address: texts come in runs of one style, and
// a style hands out the same font object until a font field changes.
struct Chains {
    std::vector<Chain> all;
    std::size_t last = 0;
    // Kept alive so that no other font takes its address while it is remembered.
    std::shared_ptr<const FontSpec> lastShared;
    std::size_t lastSharedAt = 0;
};

Chains& AllChains() {
    static Chains chains;
    return chains;
}

// The font's chain; valid until the next call.
Chain& ChainOf(const FontSpec& font) {
    Chains& chains = AllChains();
    constexpr std::size_t kMaxChains = 256;
    if (chains.last < chains.all.size() && chains.all[chains.last].font == font)
        return chains.all[chains.last];
    for (std::size_t i = 0; i < chains.all.size(); ++i)
        if (chains.all[i].font == font) {
            chains.last = i;
            return chains.all[i];
        }
    if (chains.all.size() >= kMaxChains) {
        chains.all.clear();
        chains.lastShared.reset();
    }
    std::vector<ChainFace> faces = FindFaceChain(font);
    Chain& chain = chains.all.emplace_back();
    chain.font = font;
    chain.faces = std::move(faces);
    chains.last = chains.all.size() - 1;
    return chain;
}

// The same for a shared font: the font object met last is known by its address, without comparing
// its names.
Chain& ChainOf(const std::shared_ptr<const FontSpec>& font) {
    Chains& chains = AllChains();
    if (font != nullptr && font == chains.lastShared && chains.lastSharedAt < chains.all.size())
        return chains.all[chains.lastSharedAt];
    Chain& chain = ChainOf(*font);
    chains.lastShared = font;
    chains.lastSharedAt = chains.last;
    return chain;
}

TextBox MeasureWith(Chain& chain, std::u16string_view text) {
    if (chain.faces.empty()) {
        std::size_t count = 0;
        ForEachCodePoint(text, [&count](char32_t) { ++count; });
        return CellBox(count);
    }
    TextBox box;
    bool inked = false;
    double pen = 0;
    ForEachCodePoint(text, [&](char32_t cp) {
        const GlyphBox& g = chain.glyph(cp);
        if (g.hasInk) {
            const double left = pen + g.xMin;
            const double right = pen + g.xMax;
            box.left = inked ? std::min(box.left, left) : left;
            box.right = inked ? std::max(box.right, right) : right;
            box.bottom = inked ? std::min(box.bottom, g.yMin) : g.yMin;
            box.top = inked ? std::max(box.top, g.yMax) : g.yMax;
            inked = true;
        }
        pen += g.advance;
    });
    box.advance = pen;
    if (!inked) {
        box.right = pen;
    }
    return box;
}

} // namespace

const std::vector<ChainFace>& FontFaceChain(const FontSpec& font) {
    return ChainOf(font).faces;
}

TextBox MeasureText(const FontSpec& font, std::u16string_view text) {
    const std::lock_guard lock(FaceMutex());
    return MeasureWith(ChainOf(font), text);
}

TextBox MeasureText(const std::shared_ptr<const FontSpec>& font, std::u16string_view text) {
    const std::lock_guard lock(FaceMutex());
    return MeasureWith(ChainOf(font), text);
}

TextBox GlyphReach(const std::shared_ptr<const FontSpec>& font) {
    const std::lock_guard lock(FaceMutex());
    Chain& chain = ChainOf(font);
    if (chain.reach)
        return *chain.reach;
    // Without any font every character is a cell one high and one wide (CellBox).
    TextBox reach{0, 0, 1, 1, 1};
    bool first = true;
    for (const ChainFace& c : chain.faces) {
        const GlyphBox g = c.face->reach();
        reach.left = first ? g.xMin : std::min(reach.left, g.xMin);
        reach.bottom = first ? g.yMin : std::min(reach.bottom, g.yMin);
        reach.right = first ? g.xMax : std::max(reach.right, g.xMax);
        reach.top = first ? g.yMax : std::max(reach.top, g.yMax);
        reach.advance = first ? g.advance : std::max(reach.advance, g.advance);
        first = false;
    }
    chain.reach = reach;
    return reach;
}

double EmSize(const FontSpec& font) {
    const std::lock_guard lock(FaceMutex());
    const std::vector<ChainFace>& chain = FontFaceChain(font);
    return chain.empty() ? 1.0 : chain.front().face->emSize();
}

} // namespace host::text
