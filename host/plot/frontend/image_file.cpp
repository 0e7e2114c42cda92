#include "host/plot/frontend/image_file.h"

#include <cairo.h>

#include <cstring>
#include <fstream>

namespace host::plot {

bool LoadImagePixels(const std::string& utf8Path, PageImage& image) {
    char signature[8] = {};
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in.read(signature, sizeof signature) || std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    in.close();
    cairo_surface_t* surface = cairo_image_surface_create_from_png(utf8Path.c_str());
    bool ok = false;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (w > 0 && h > 0 && static_cast<long long>(w) * h <= kMaxImagePixels && data != nullptr &&
            (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            image.pixelWidth = w;
            image.pixelHeight = h;
            image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y) {
                const auto* row =
                    reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t px = row[x];
                    image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(x)] =
                        format == CAIRO_FORMAT_RGB24 ? (px | 0xFF000000u) : px;
                }
            }
            ok = true;
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace host::plot
