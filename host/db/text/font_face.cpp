#include "host/db/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <unordered_map>
#include <utility>

namespace host::text {

namespace {

// Share of the em taken by capitals when a face has no 'H' and states no capital height.
constexpr double kDefaultCapShare = 0.7;

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return library;
}

class FreeTypeFace final : public Face {
public:
    explicit FreeTypeFace(FT_Face face) : face_(face) {
        // Unicode charmap; FreeType picks one itself when the font has it.
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        const double unitsPerEm = face_->units_per_EM > 0 ? face_->units_per_EM : 1000.0;
        // The capital height as drawn (the top of 'H'), else as the font states it.
        double capUnits = FT_Get_Char_Index(face_, 'H') != 0 ? rawGlyph('H').yMax : 0;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
            capUnits <= 0 && os2 != nullptr && os2->version >= 2) {
            capUnits = os2->sCapHeight;
        }
        if (capUnits <= 0) {
            capUnits = kDefaultCapShare * unitsPerEm;
        }
        scale_ = 1.0 / capUnits;
        emSize_ = unitsPerEm * scale_;
    }
    ~FreeTypeFace() override { FT_Done_Face(face_); }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool hasGlyph(char32_t cp) const override {
        if (auto it = hasGlyph_.find(cp); it != hasGlyph_.end()) {
            return it->second;
        }
        const bool has = FT_Get_Char_Index(face_, cp) != 0;
        hasGlyph_.emplace(cp, has);
        return has;
    }

    GlyphBox glyph(char32_t cp) override {
        if (auto it = glyphs_.find(cp); it != glyphs_.end()) {
            return it->second;
        }
        GlyphBox box = rawGlyph(cp);
        box.advance *= scale_;
        box.xMin *= scale_;
        box.xMax *= scale_;
        box.yMin *= scale_;
        box.yMax *= scale_;
        glyphs_.emplace(cp, box);
        return box;
    }

    double emSize() const override { return emSize_; }

    GlyphBox reach() const override {
        const FT_BBox& box = face_->bbox;
        return {static_cast<double>(face_->max_advance_width) * scale_,
                static_cast<double>(box.xMin) * scale_,
                static_cast<double>(box.yMin) * scale_,
                static_cast<double>(box.xMax) * scale_,
                static_cast<double>(box.yMax) * scale_,
                true};
    }

private:
    // The glyph in font units, unscaled and unhinted, with its exact outline box.
    GlyphBox rawGlyph(char32_t cp) const {
        GlyphBox box;
        const FT_UInt index = FT_Get_Char_Index(face_, cp);
        if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
            return box;
        }
        const FT_GlyphSlot slot = face_->glyph;
        box.advance = static_cast<double>(slot->metrics.horiAdvance);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
            FT_BBox bbox{};
            FT_Outline_Get_BBox(&slot->outline, &bbox);
            box = {box.advance,       double(bbox.xMin), double(bbox.yMin),
                   double(bbox.xMax), double(bbox.yMax), true};
        } else if (slot->metrics.width > 0 && slot->metrics.height > 0) {
            const auto& m = slot->metrics;
            box = {box.advance,
                   double(m.horiBearingX),
                   double(m.horiBearingY - m.height),
                   double(m.horiBearingX + m.width),
                   double(m.horiBearingY),
                   true};
        }
        return box;
    }

    FT_Face face_;
    double scale_ = 1;
    double emSize_ = 1;
    std::unordered_map<char32_t, GlyphBox> glyphs_;
    // Whether the face has a glyph of its own, by character: asked for every character of every
    // text, often of a face that lacks it (Chinese in a Latin font).
    mutable std::unordered_map<char32_t, bool> hasGlyph_;
};

} // namespace

Face* LoadFace(const FontFile& file) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    const auto key = std::make_pair(file.path, file.faceIndex);
    if (auto it = faces.find(key); it != faces.end()) {
        return it->second.get();
    }
    FT_Face face = nullptr;
    std::unique_ptr<Face> loaded;
    if (Library() != nullptr && FT_New_Face(Library(), file.path.c_str(), file.faceIndex, &face) == 0) {
        loaded = std::make_unique<FreeTypeFace>(face);
    }
    Face* result = loaded.get();
    faces.emplace(key, std::move(loaded));
    return result;
}

} // namespace host::text
