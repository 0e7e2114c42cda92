#pragma once
// Pictures for page images, read at plot time with the format found from the content (stamp
// files have no extension): PNG, JPEG and BMP.

#include "host/plot/backends/page.h"

#include <string>
#include <string_view>

namespace host::plot {

// Pictures with more pixels than this are not loaded.
inline constexpr long long kMaxImagePixels = 100'000'000;
// Picture files larger than this are not read.
inline constexpr long long kMaxImageFileBytes = 512LL * 1024 * 1024;

// Fills width, height and premultiplied ARGB pixels from a PNG, JPEG or BMP file; false (and
// nothing filled) for a missing, foreign or damaged file.
bool LoadImagePixels(const std::string& utf8Path, PagePixels& image);

// The decoders behind it, on the file's bytes.
bool DecodePng(std::string_view bytes, PagePixels& image);
bool DecodeJpeg(std::string_view bytes, PagePixels& image);
bool DecodeBmp(std::string_view bytes, PagePixels& image);

} // namespace host::plot
