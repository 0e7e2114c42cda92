#include "host/db/text/text_metrics.h"

#include "host/db/text/font_face.h"
#include "host/db/text/font_map.h"
#include "host/db/text/utf.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace host::text {

namespace {

// Faces are shared process-wide and FreeType faces are not thread safe.
std::mutex& FaceMutex() {
    static std::mutex mutex;
    return mutex;
}

Face* Resolve(std::u16string_view name, bool bold, bool italic) {
    auto file = ResolveHostFont(name, bold, italic);
    return file ? LoadFace(*file) : nullptr;
}

// The faces in the order a character is looked for: main font, big font, default family.
std::vector<Face*> FaceChain(const FontSpec& font) {
    std::vector<Face*> chain;
    const auto add = [&](Face* face) {
        if (face != nullptr && std::find(chain.begin(), chain.end(), face) == chain.end()) {
            chain.push_back(face);
        }
    };
    const std::u16string_view main = !font.typeface.empty()   ? std::u16string_view(font.typeface)
                                     : !font.fileName.empty() ? std::u16string_view(font.fileName)
                                                              : std::u16string_view(u"txt.shx");
    add(Resolve(main, font.bold, font.italic));
    if (!font.bigFontFileName.empty()) {
        add(Resolve(font.bigFontFileName, false, false));
    }
    if (const std::string& family = HostFontMap().defaultFamily(); !family.empty()) {
        if (auto file = MatchFontFile(family, false, false, false)) {
            add(LoadFace(*file));
        }
    }
    return chain;
}

GlyphBox Measure(const std::vector<Face*>& chain, char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) {
        return {};
    }
    for (Face* face : chain) {
        if (face->hasGlyph(cp)) {
            return face->glyph(cp);
        }
    }
    return chain.front()->glyph(cp);
}

// Without any font: each character a cell one high and one wide, so extents stay usable.
TextBox CellBox(std::size_t count) {
    const double width = static_cast<double>(count);
    return count == 0 ? TextBox{} : TextBox{0, 0, width, 1, width};
}

} // namespace

TextBox MeasureText(const FontSpec& font, std::u16string_view text) {
    const std::u32string codePoints = Utf16ToCodePoints(text);
    const std::lock_guard lock(FaceMutex());
    const std::vector<Face*> chain = FaceChain(font);
    if (chain.empty()) {
        return CellBox(codePoints.size());
    }
    TextBox box;
    bool inked = false;
    double pen = 0;
    for (char32_t cp : codePoints) {
        const GlyphBox g = Measure(chain, cp);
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
    }
    box.advance = pen;
    if (!inked) {
        box.right = pen;
    }
    return box;
}

double EmSize(const FontSpec& font) {
    const std::lock_guard lock(FaceMutex());
    const std::vector<Face*> chain = FaceChain(font);
    return chain.empty() ? 1.0 : chain.front()->emSize();
}

} // namespace host::text
