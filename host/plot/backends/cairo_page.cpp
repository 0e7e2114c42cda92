/*
 * Paints page items through cairo, in millimetres with y up, on whatever surface the context
 * belongs to. DrawPageItems runs the loop: it gets each item's cost from CairoImages, lets the
 * gate end the drawing, and hands the item to the function for its kind. CairoImages keeps picture
 * surfaces for reuse, across calls when the setup supplies the object. TextGlyphs shares SetUpText
 * with the drawing path and reports glyph boxes and outlines in device units. For surfaces that
 * stream their output, WriteGated receives the bytes, and FinishGated has to run after the last of
 * them to release what the name filter still holds.
 */
#include "host/plot/backends/cairo_page.h"

#include "host/base/code_page.h"
#include "host/plot/backends/page_paint.h"
#include "host/plot/backends/page_strokes.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace host::plot {
namespace {

// Texts leaning further than this (85 degrees) are not drawn: the slant would be unbounded.
constexpr double kMaxOblique = 1.4835298641951802;

// The colour is packed with red in the high byte: 0xFF8000 gives about 1.0, 0.5 and 0.
void SetColor(cairo_t* cr, PageRgb rgb, PageAlpha alpha = kOpaque) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha / 255.0);
}

// Reads the first point unconditionally, so callers check the line with Drawable beforehand.
void AppendPolyline(cairo_t* cr, const PagePolyline& line) {
    cairo_move_to(cr, line.points.front().x, line.points.front().y);
    for (std::size_t i = 1; i < line.points.size(); ++i)
        cairo_line_to(cr, line.points[i].x, line.points[i].y);
    if (line.closed)
        cairo_close_path(cr);
}

// Strokes the polyline at `first` and, when the setup joins strokes, the polylines right after
// it that stroke alike, as one path; returns the index after the last item drawn.
std::size_t DrawPolylines(cairo_t* cr, const Page& page, std::size_t first, std::size_t last,
                          const CairoPageSetup& setup) {
    // std::get throws for another kind of item; the caller has already checked that `first` is a
    // polyline.
    const auto& line = std::get<PagePolyline>(page.items[first]);
    std::size_t next = first + 1;
    if (!Drawable(line))
        return next;
    cairo_new_path(cr);
    AppendPolyline(cr, line);
    std::size_t points = line.points.size();
    for (; setup.joinStrokes && next < last; ++next) {
        // The run ends at the first item of another kind, because joining across it would change
        // which of them lies on top.
        const auto* more = std::get_if<PagePolyline>(&page.items[next]);
        if (more == nullptr)
            break;
        // A line that cannot be drawn is consumed without ending the run.
        if (!Drawable(*more))
            continue;
        points += more->points.size();
        // Breaking here leaves `next` on the line that did not fit, so the caller starts a new
        // path with it.
        if (!StrokeTogether(line, *more, setup.thinnestLineMm) || points > kMostJoinedPoints)
            break;
        AppendPolyline(cr, *more);
    }
    // Width and colour come from the first line and apply to the whole joined path, which is why
    // StrokeTogether has to accept each added one.
    cairo_set_line_width(cr, StrokeWidth(line, setup.thinnestLineMm));
    SetColor(cr, line.color, line.alpha);
    cairo_stroke(cr);
    return next;
}

// A mask shows the paper of a vector output, and the background of a raster one: cleared where
// that background is transparent (nothing painted it).
void SetMaskColor(cairo_t* cr, const Page& page, const CairoPageSetup& setup) {
    if (setup.whitePaper)
        SetColor(cr, 0xFFFFFF);
    else if (page.transparentBackground && !setup.paintBackground)
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    else
        SetColor(cr, page.background);
}

void DrawFill(cairo_t* cr, const Page& page, const PageFill& fill, const CairoPageSetup& setup) {
    cairo_new_path(cr);
    for (const auto& loop : fill.loops) {
        // A loop that cannot be filled is left out; the remaining loops still form the shape.
        if (!Fillable(loop))
            continue;
        cairo_move_to(cr, loop.front().x, loop.front().y);
        for (std::size_t i = 1; i < loop.size(); ++i)
            cairo_line_to(cr, loop[i].x, loop[i].y);
        cairo_close_path(cr);
    }
    // With a small loop inside a large one, even-odd leaves a hole, while winding leaves one only
    // if the two run in opposite directions.
    cairo_set_fill_rule(cr, fill.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (!fill.mask) {
        SetColor(cr, fill.color, fill.alpha);
        cairo_fill(cr);
        return;
    }
    // SetMaskColor may switch the operator to CLEAR. Without this save and the restore below,
    // later items would erase instead of paint.
    cairo_save(cr);
    SetMaskColor(cr, page, setup);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Puts the glyph space of a text in place: baseline start, rotation, y down for glyphs (up for a
// mirrored text, whose glyphs stand on the other side of the baseline).
bool SetUpText(cairo_t* cr, const PageText& text, const DocumentFonts* fonts) {
    // Everything is checked before the context is touched, so these failures change no transform.
    // The negated comparison on the slant also turns away NaN, which compares false.
    if (!Finite(text.position) || !std::isfinite(text.emSizeMm) || text.emSizeMm <= 0 ||
        !std::isfinite(text.rotation) || !std::isfinite(text.widthFactor) || text.widthFactor <= 0 ||
        !(std::abs(text.oblique) <= kMaxOblique))
        return false;
    // The document's own fonts are asked first; the shared face from CairoFontFace is the
    // fallback.
    cairo_font_face_t* face = fonts != nullptr ? fonts->face(text.font) : nullptr;
    if (!face)
        face = CairoFontFace(text.font);
    if (!face)
        return false;
    cairo_translate(cr, text.position.x, text.position.y);
    cairo_rotate(cr, text.rotation);
    if (!text.mirrored)
        cairo_scale(cr, 1, -1);
    cairo_set_font_face(cr, face);
    // Glyph y runs down here: leaning forward moves points above the baseline (negative y) right.
    cairo_matrix_t size;
    // With an em of 10, a width factor of 1 and a lean of 45 degrees, the glyph point (0, -1), one
    // em above the baseline, lands at (10, -10): ten to the right and still one em up.
    cairo_matrix_init(&size, text.emSizeMm * text.widthFactor, 0, -text.emSizeMm * std::tan(text.oblique),
                      text.emSizeMm, 0, 0);
    cairo_set_font_matrix(cr, &size);
    cairo_move_to(cr, 0, 0);
    return true;
}

// Narrows the context's clip to the regions (in its current user space): inside each polygon,
// outside an inverted one (within the page). False when a region cannot be drawn (too few or
// unbounded corners): nothing is to be shown then.
bool ClipTo(cairo_t* cr, const Page& page, const std::vector<PageClipRegion>& regions) {
    // Each cairo_clip intersects with the clip already there, so what remains is common to all
    // regions. The clip can only be widened again by cairo_restore, so callers save the context
    // first.
    for (const PageClipRegion& region : regions) {
        if (!Fillable(region.polygon)) {
            // An ordinary region without a usable polygon has no inside, so nothing may show. An
            // inverted one cuts nothing away and is passed over.
            if (!region.inverted)
                return false;
            continue;
        }
        cairo_new_path(cr);
        cairo_move_to(cr, region.polygon.front().x, region.polygon.front().y);
        for (std::size_t i = 1; i < region.polygon.size(); ++i)
            cairo_line_to(cr, region.polygon[i].x, region.polygon[i].y);
        cairo_close_path(cr);
        // Under the even-odd rule the page rectangle makes the area around the polygon count once
        // and the polygon's inside twice, so only the outside stays visible.
        if (region.inverted)
            cairo_rectangle(cr, 0, 0, page.widthMm, page.heightMm);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
    }
    return true;
}

// A text shows only inside the regions that cut it, as a picture does.
void DrawText(cairo_t* cr, const Page& page, const PageText& text, const CairoPageSetup& setup) {
    cairo_save(cr);
    // Clipping comes first because the regions are in page millimetres, and SetUpText moves, turns
    // and flips the user space. If either fails, the restore below undoes what was done so far.
    if (ClipTo(cr, page, text.clips) && SetUpText(cr, text, setup.fonts)) {
        const std::string utf8 = Utf16ToUtf8(text.text);
        SetColor(cr, text.color, text.alpha);
        if (setup.textAsGeometry) {
            cairo_text_path(cr, utf8.c_str());
            // Set explicitly because ClipTo may have left the even-odd rule on the context, which
            // would open holes where the contours of a glyph overlap.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        } else {
            cairo_show_text(cr, utf8.c_str());
        }
    }
    cairo_restore(cr);
}

// `scaled`: shown through the picture scaled for its place (CairoImages::scaled).
void DrawImage(cairo_t* cr, const Page& page, const PageImage& image, CairoImages& images, bool scaled) {
    // A surface is null for pictures with no width or height, so the divisions by w and h below
    // cannot be by zero.
    cairo_surface_t* surface = image.pixels ? images.surface(*image.pixels) : nullptr;
    if (surface == nullptr || !Finite(image.origin) || !Finite(image.u) || !Finite(image.v))
        return;
    const double w = image.pixels->width, h = image.pixels->height;
    // Pixel (i, j), j counted down from the top, lands at origin + u i / w + v (1 - j / h).
    cairo_matrix_t place;
    // A 100 x 50 picture with origin (10, 20), u (200, 0) and v (0, 100) puts pixel corner (0, 0)
    // at (10, 120), its top left, and corner (100, 50) at (210, 20), its bottom right.
    cairo_matrix_init(&place, image.u.x / w, image.u.y / w, -image.v.x / h, -image.v.y / h,
                      image.origin.x + image.v.x, image.origin.y + image.v.y);
    cairo_save(cr);
    // Tried on a copy, since cairo_matrix_invert overwrites its argument. When u and v are
    // parallel or zero the matrix has no inverse, and applying it would put the context in an
    // error state that stops all later drawing.
    cairo_status_t invertible = [&] {
        cairo_matrix_t copy = place;
        return cairo_matrix_invert(&copy);
    }();
    if (invertible == CAIRO_STATUS_SUCCESS && ClipTo(cr, page, image.clips)) {
        cairo_matrix_t userToDevice, toDevice;
        cairo_get_matrix(cr, &userToDevice);
        // cairo applies the first factor first: picture pixels go to the page, then to the device.
        cairo_matrix_multiply(&toDevice, &place, &userToDevice);
        const CairoImages::Scaled* shown = scaled ? images.scaled(cr, *image.pixels, toDevice) : nullptr;
        // Three outcomes: null means no scaled copy is available and the picture is drawn through
        // its transform; an entry without a surface means it lies off the device and nothing is
        // drawn; otherwise the copy is shown.
        if (shown != nullptr) {
            if (shown->surface != nullptr) {
                // The copy is already in device pixels. The clip set above stays in force, because
                // cairo does not move it when the transform changes.
                cairo_identity_matrix(cr);
                cairo_set_source_surface(cr, shown->surface, shown->x, shown->y);
                cairo_paint(cr);
            }
        } else {
            cairo_transform(cr, &place);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

// Entries may hold null surfaces, which cairo_surface_destroy ignores.
CairoImages::~CairoImages() {
    for (const auto& [pixels, surface] : mSurfaces)
        cairo_surface_destroy(surface);
    for (const auto& [placing, scaled] : mScaled)
        cairo_surface_destroy(scaled.surface);
}

PaintStep CairoImages::next(const PagePrimitive& item, const Page& page, const PaintModel& model) {
    // The counter is made with the model of the first call and kept; a different model passed
    // later to the same object has no effect.
    if (!mCounter)
        mCounter.emplace(model);
    return mCounter->next(item, page);
}

// Gives a copy of the picture resampled to device pixels, kept under the picture's address and the
// six matrix numbers. The same picture shown again in exactly the same place is then painted
// without resampling.
const CairoImages::Scaled* CairoImages::scaled(cairo_t* cr, const PagePixels& pixels,
                                               const cairo_matrix_t& toDevice) {
    const Placing placing{&pixels,     toDevice.xx, toDevice.yx, toDevice.xy,
                          toDevice.yy, toDevice.x0, toDevice.y0};
    if (const auto found = mScaled.find(placing); found != mScaled.end())
        return &found->second;
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_t* source = surface(pixels);
    // Only an image target has a pixel grid to resample for; on other surfaces the caller draws
    // the picture directly.
    if (source == nullptr || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    // The limits start reversed, so the first corner sets all four. Every corner is needed because
    // under a rotation any of them can be the outermost.
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const double i : {0.0, static_cast<double>(pixels.width)})
        for (const double j : {0.0, static_cast<double>(pixels.height)}) {
            double x = i, y = j;
            cairo_matrix_transform_point(&toDevice, &x, &y);
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    // The part of the device the picture can reach, in whole pixels.
    const auto clamped = [](double v, int high) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
    };
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    // The margin is added before clamping, so the copy never extends past the target: a right edge
    // at 900 on a surface 800 pixels wide gives an x1 of 800.
    const int x0 = clamped(std::floor(left) - kScaledMarginPixels, width);
    const int y0 = clamped(std::floor(top) - kScaledMarginPixels, height);
    const int x1 = clamped(std::ceil(right) + kScaledMarginPixels, width);
    const int y1 = clamped(std::ceil(bottom) + kScaledMarginPixels, height);
    // When no pixel can be reached, this entry is kept with a null surface, so the next request
    // for that place is answered at once.
    Scaled made{nullptr, x0, y0};
    if (x1 > x0 && y1 > y0) {
        cairo_surface_t* scaledSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
        cairo_t* scaling = cairo_create(scaledSurface);
        // The shift is set before the picture's transform and so applies after it: device pixel
        // (x0, y0) becomes pixel (0, 0) of the copy.
        cairo_translate(scaling, -x0, -y0);
        cairo_transform(scaling, &toDevice);
        cairo_set_source_surface(scaling, source, 0, 0);
        cairo_paint(scaling);
        // Read before cairo_destroy, after which the context can no longer be asked.
        const cairo_status_t status = cairo_status(scaling);
        cairo_destroy(scaling);
        cairo_surface_flush(scaledSurface);
        // A failure is not stored, so a later request for this place tries again.
        if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(scaledSurface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(scaledSurface);
            return nullptr;
        }
        made.surface = scaledSurface;
    }
    return &mScaled.emplace(placing, made).first->second;
}

// Wraps the pixels without copying them, and finds them again by address. The PagePixels must
// therefore stay alive, unmoved and unchanged as long as this object uses them. Null results are
// stored too, so an unusable picture is checked only once.
cairo_surface_t* CairoImages::surface(const PagePixels& pixels) {
    if (const auto found = mSurfaces.find(&pixels); found != mSurfaces.end())
        return found->second;
    const auto count = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    // cairo reads height rows of stride bytes straight from the vector, so the vector must hold
    // exactly width x height values and the stride must equal four bytes a pixel, with no padding
    // between rows.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.argb.size() != count ||
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixels.width) != pixels.width * 4)
        return mSurfaces.emplace(&pixels, nullptr).first->second;
    // An opaque picture is shown as one without alpha: cairo's vector surfaces would otherwise look
    // at every pixel's alpha again for each copy they draw.
    const bool opaque = std::all_of(pixels.argb.begin(), pixels.argb.end(),
                                    [](std::uint32_t argb) { return argb >> 24 == 0xFF; });
    // The const_cast only satisfies cairo's signature: the surface serves as a source and is not
    // drawn on here.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.argb.data())),
        opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, pixels.width, pixels.height, pixels.width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    } else {
        // A name of its own tells the PostScript surface to write the picture once, as a form each
        // copy shows (the PDF surface knows the surface by itself).
        static std::atomic<unsigned long long> names{0};
        // cairo keeps the pointer, not a copy, so the string lives on the heap until the callback
        // below deletes it. The atomic counter keeps names distinct across threads and CairoImages
        // objects.
        auto* name = new std::string("quorlin-picture-" + std::to_string(++names));
        cairo_surface_set_mime_data(
            surface, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(name->data()),
            name->size(), [](void* data) { delete static_cast<std::string*>(data); }, name);
    }
    return mSurfaces.emplace(&pixels, surface).first->second;
}

// Faces are shared by the whole process and stay in the map, so callers must not destroy the one
// they get. A font that fails is stored as null and not tried again. The lock covers creation too,
// so two threads cannot make the same face twice.
cairo_font_face_t* CairoFontFace(const host::text::FontFile& font) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, cairo_font_face_t*> faces;
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(font.path, font.faceIndex);
    if (auto found = faces.find(key); found != faces.end())
        return found->second;
    cairo_font_face_t* face = nullptr;
    if (!font.path.empty()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font.path.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, font.faceIndex);
        face = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            face = nullptr;
        }
    }
    faces.emplace(key, face);
    return face;
}

// The recording surface has no bounds and serves only to give text a context. Hinting is off so
// that outlines and advances are not snapped to a pixel grid.
OutlineContext::OutlineContext()
    : mSurface(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)), mCr(cairo_create(mSurface)) {
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(mCr, fontOptions);
    cairo_font_options_destroy(fontOptions);
}

OutlineContext::~OutlineContext() {
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

// The save made here stays open until the destructor, so the context keeps the text's transform
// and font while the object lives. Objects sharing a context must therefore end in reverse order
// of creation, and the context must outlive them.
TextGlyphs::TextGlyphs(cairo_t* cr, const PageText& text) : mCr(cr) {
    cairo_save(cr);
    if (!SetUpText(cr, text, nullptr))
        return;
    // The ink box is grown by a twentieth of an em: what rounding of the outline may add.
    mMargin = text.emSizeMm / 20;
    const std::string utf8 = Utf16ToUtf8(text.text);
    int count = 0;
    // Glyph positions are laid out from (0, 0) in the text's own space, which SetUpText has moved
    // to the baseline start.
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &mGlyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS)
        mCount = static_cast<std::size_t>(std::max(count, 0));
}

TextGlyphs::~TextGlyphs() {
    cairo_glyph_free(mGlyphs);
    // The current path is not part of what cairo_restore brings back, so it is cleared separately.
    cairo_new_path(mCr);
    cairo_restore(mCr);
}

// Index `i` must be below the glyph count. The box is turned with the text, so its corners form a
// rotated rectangle, listed in order around it.
bool TextGlyphs::box(std::size_t i, std::vector<PagePoint>& corners) const {
    corners.clear();
    cairo_glyph_t glyph = mGlyphs[i];
    const double x = glyph.x, y = glyph.y;
    // The glyph is measured at the origin and its position added afterwards. At x = 5, with a
    // bearing of 1, a width of 3 and a margin of 0.5, the box runs from 5.5 to 9.5.
    glyph.x = glyph.y = 0;
    cairo_text_extents_t ink;
    cairo_scaled_font_glyph_extents(cairo_get_scaled_font(mCr), &glyph, 1, &ink);
    // A glyph without ink, such as a space, has no box; `corners` is left empty.
    if (!(ink.width > 0) || !(ink.height > 0))
        return false;
    const double left = x + ink.x_bearing - mMargin, right = x + ink.x_bearing + ink.width + mMargin;
    const double top = y + ink.y_bearing - mMargin, bottom = y + ink.y_bearing + ink.height + mMargin;
    for (const auto& [u, v] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
        double dx = u, dy = v;
        cairo_user_to_device(mCr, &dx, &dy);
        corners.push_back({dx, dy});
    }
    return true;
}

std::vector<std::vector<PagePoint>> TextGlyphs::outline(std::size_t i) const {
    std::vector<std::vector<PagePoint>> loops;
    cairo_new_path(mCr);
    cairo_glyph_path(mCr, &mGlyphs[i], 1);
    // The path is kept in device units: copied without the text's transform, it is given in them.
    cairo_save(mCr);
    cairo_identity_matrix(mCr);
    // The flat copy replaces curves with short straight segments, so only moves, lines and closes
    // need handling below.
    cairo_path_t* path = cairo_copy_path_flat(mCr);
    cairo_restore(mCr);
    // A header's length counts itself and its points: 2 for a move or a line, 1 for a close.
    // Closes add no point, so each loop is to be read as closed back to its start.
    for (int k = 0; k < path->num_data; k += path->data[k].header.length) {
        const cairo_path_data_t& d = path->data[k];
        if (d.header.type == CAIRO_PATH_MOVE_TO)
            loops.push_back({{path->data[k + 1].point.x, path->data[k + 1].point.y}});
        else if (d.header.type == CAIRO_PATH_LINE_TO && !loops.empty())
            loops.back().push_back({path->data[k + 1].point.x, path->data[k + 1].point.y});
    }
    cairo_path_destroy(path);
    cairo_new_path(mCr);
    return loops;
}

namespace {

// The gate counts the bytes first; when it refuses, nothing reaches the file.
bool WriteSettled(GatedFile& gated, std::string_view bytes) {
    return gated.gate.write(bytes.size()) && gated.file.Write(bytes);
}

} // namespace

// The write callback given to cairo. An error returned here stays on the surface as its status,
// which is how FinishPage learns that the gate or the file refused.
cairo_status_t WriteGated(void* gatedFile, const unsigned char* data, unsigned int length) {
    auto& gated = *static_cast<GatedFile*>(gatedFile);
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    bool written = true;
    if (gated.names != nullptr) {
        std::string settled;
        // The filter may hold back bytes it cannot settle yet, so `settled` can differ in length
        // from what came in, and the gate counts what really goes to the file.
        gated.names->feed(bytes, settled);
        written = WriteSettled(gated, settled);
    } else {
        written = WriteSettled(gated, bytes);
    }
    return written ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Call it only once the surface is finished, as finishing can still send bytes through WriteGated.
bool FinishGated(GatedFile& gated) {
    if (gated.names == nullptr)
        return true;
    std::string rest;
    gated.names->finish(rest);
    return WriteSettled(gated, rest);
}

std::size_t DrawPage(cairo_t* cr, const Page& page, const CairoPageSetup& setup) {
    return DrawPageItems(cr, page, setup, 0, page.items.size());
}

// Returns the index of the first item not drawn: `last` when all went through, or 4 when the gate
// refused item 4, so the caller can tell what was left out.
std::size_t DrawPageItems(cairo_t* cr, const Page& page, const CairoPageSetup& setup, std::size_t first,
                          std::size_t last) {
    last = std::min(last, page.items.size());
    CairoImages ownImages;
    CairoImages& images = setup.images != nullptr ? *setup.images : ownImages;
    cairo_save(cr);
    if (setup.paintBackground) {
        // Covers the whole clip, so a call with paintBackground set hides whatever earlier calls
        // drew on the same surface.
        SetColor(cr, setup.whitePaper ? 0xFFFFFF : page.background);
        cairo_paint(cr);
    }
    // Millimetres with y up.
    cairo_translate(cr, 0, setup.deviceHeight);
    // The negative scale turns y upward: at a device height of 1000 and 10 units per millimetre,
    // page y 30 lands at 1000 - 300 = 700.
    cairo_scale(cr, setup.unitsPerMmX, -setup.unitsPerMmY);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    std::size_t i = first;
    while (i < last) {
        const PagePrimitive& item = page.items[i];
        const PaintStep step = images.next(item, page, setup.paint);
        // Asked before drawing, so an item over the bound is left out entirely, not cut halfway.
        if (setup.gate != nullptr && !setup.gate->draw(step.cost))
            break;
        if (std::holds_alternative<PagePolyline>(item)) {
            // DrawPolylines moves at least one item on, and further when it joined several: items
            // 3 to 6 in one path give 7.
            i = DrawPolylines(cr, page, i, last, setup);
            continue;
        }
        ++i;
        if (const auto* fill = std::get_if<PageFill>(&item))
            DrawFill(cr, page, *fill, setup);
        else if (const auto* text = std::get_if<PageText>(&item))
            DrawText(cr, page, *text, setup);
        else if (const auto* image = std::get_if<PageImage>(&item))
            DrawImage(cr, page, *image, images, step.scaled);
    }
    cairo_restore(cr);
    return i;
}

// Takes over both references; neither may be used afterwards. The context's status is read before
// it is destroyed, the surface's only after finishing, since that step may write the remaining
// output and fail. A drawing error is reported first, as the surface error may only follow from
// it.
cairo_status_t FinishPage(cairo_t* cr, cairo_surface_t* surface) {
    cairo_show_page(cr);
    const cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t surfaceStatus = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : surfaceStatus;
}

} // namespace host::plot
