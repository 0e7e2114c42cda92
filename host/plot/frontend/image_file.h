#pragma once
// Pictures for page images, read at plot time with the format found from the content.

#include "host/plot/backends/page.h"

#include <string>

namespace host::plot {

// Pictures with more pixels than this are not loaded.
inline constexpr long long kMaxImagePixels = 100'000'000;

// Fills width, height and premultiplied ARGB pixels of the image from a PNG file; false for a
// missing, foreign or damaged file.
bool LoadImagePixels(const std::string& utf8Path, PageImage& image);

} // namespace host::plot
