#include "host/plot/backends/document_fonts.h"

#include "host/db/text/utf.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace host::plot {
namespace {

// Outline tables smaller than this are subset by cairo directly at little cost.
constexpr unsigned kLargeOutlineTable = 1u << 20;

FT_Library Library() {
    static std::once_flag once;
    static FT_Library library = nullptr;
    std::call_once(once, [] {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    });
    return library;
}

// The cut-down font's bytes and face, released when cairo lets go of its font face.
struct CutFont {
    std::vector<unsigned char> bytes;
    FT_Face face = nullptr;
};

cairo_user_data_key_t gCutFontKey;

void ReleaseCutFont(void* data) {
    auto* cut = static_cast<CutFont*>(data);
    FT_Done_Face(cut->face);
    delete cut;
}

// The font cut down to the code points, its glyphs numbered anew (with the old numbers kept, the
// copy would still hold an empty slot for every glyph of the font, and cairo walks them all for
// every file); null when it is small already or cannot be cut.
cairo_font_face_t* CutDown(const host::text::FontFile& font, const std::set<char32_t>& codePoints) {
    FT_Library library = Library();
    if (library == nullptr)
        return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(font.path.c_str());
    if (blob == nullptr)
        return nullptr;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(font.faceIndex));
    hb_blob_destroy(blob);
    hb_blob_t* outlines = hb_face_reference_table(face, HB_TAG('C', 'F', 'F', ' '));
    const unsigned outlineBytes = hb_blob_get_length(outlines);
    hb_blob_destroy(outlines);
    if (outlineBytes < kLargeOutlineTable) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t cp : codePoints)
        hb_set_add(unicodes, cp);
    hb_face_t* cut = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (cut == nullptr)
        return nullptr;
    hb_blob_t* cutBlob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(cutBlob, &length);
    auto* held = new CutFont;
    held->bytes.assign(data, data + length);
    hb_blob_destroy(cutBlob);
    hb_face_destroy(cut);
    if (held->bytes.empty() ||
        FT_New_Memory_Face(library, held->bytes.data(), static_cast<FT_Long>(held->bytes.size()), 0,
                           &held->face) != 0) {
        delete held;
        return nullptr;
    }
    cairo_font_face_t* result = cairo_ft_font_face_create_for_ft_face(held->face, 0);
    if (cairo_font_face_status(result) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(result, &gCutFontKey, held, ReleaseCutFont) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(result);
        FT_Done_Face(held->face);
        delete held;
        return nullptr;
    }
    return result;
}

} // namespace

// The cut-down fonts of the process: a batch of sheets mostly uses the characters the sheets
// before it used, so a font is cut again only when a page needs characters its copy lacks (and
// then for all of them together).
struct CutCache {
    struct Entry {
        bool small = false; // not worth cutting down (or cannot be)
        std::set<char32_t> covered;
        cairo_font_face_t* face = nullptr;
    };
    std::mutex mutex;
    std::map<std::pair<std::string, int>, Entry> fonts;
};

CutCache& Cache() {
    static CutCache* cache = new CutCache; // lives as long as the process: cairo may hold its faces
    return *cache;
}

DocumentFonts::DocumentFonts(const Page& page) {
    std::map<std::pair<std::string, int>, std::set<char32_t>> used;
    std::map<std::pair<std::string, int>, host::text::FontFile> files;
    for (const PagePrimitive& item : page.items) {
        const auto* text = std::get_if<PageText>(&item);
        if (text == nullptr || text->font.path.empty())
            continue;
        const auto key = std::make_pair(text->font.path, text->font.faceIndex);
        files.emplace(key, text->font);
        for (char32_t cp : host::text::Utf16ToCodePoints(text->text))
            used[key].insert(cp);
    }
    CutCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    for (const auto& [key, codePoints] : used) {
        CutCache::Entry& entry = cache.fonts[key];
        if (entry.small)
            continue;
        if (!std::includes(entry.covered.begin(), entry.covered.end(), codePoints.begin(),
                           codePoints.end())) {
            std::set<char32_t> wanted = entry.covered;
            wanted.insert(codePoints.begin(), codePoints.end());
            cairo_font_face_t* face = CutDown(files.at(key), wanted);
            if (face == nullptr) {
                entry.small = entry.face == nullptr;
                if (entry.small)
                    continue;
                mFaces.emplace(key, nullptr); // the old copy lacks characters: use the whole font
                continue;
            }
            if (entry.face != nullptr)
                cairo_font_face_destroy(entry.face);
            entry.face = face;
            entry.covered = std::move(wanted);
        }
        mFaces.emplace(key, cairo_font_face_reference(entry.face));
    }
}

DocumentFonts::~DocumentFonts() {
    for (auto& [key, face] : mFaces)
        if (face != nullptr)
            cairo_font_face_destroy(face);
}

cairo_font_face_t* DocumentFonts::face(const host::text::FontFile& font) const {
    const auto found = mFaces.find(std::make_pair(font.path, font.faceIndex));
    return found == mFaces.end() ? nullptr : found->second;
}

} // namespace host::plot
