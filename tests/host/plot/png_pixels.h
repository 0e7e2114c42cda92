#pragma once
// The pixels of a PNG file a plot wrote, read back with cairo.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plot_test {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row from the top; transparent reads white

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    bool dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const std::uint32_t c = at(x, y);
        return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128;
    }
    // A dark pixel within `reach` pixels of (x, y) across and down.
    bool inkNear(int x, int y, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (dark(x + dx, y + dy))
                    return true;
        return false;
    }
};

inline Pixels ReadPng(const std::string& path) {
    Pixels p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                p.rgb.push_back((argb >> 24) == 0 ? 0xFFFFFF : argb & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(s);
    return p;
}

} // namespace plot_test
