#pragma once
// Pictures for page images, read at plot time with the format found from the content (stamp
// files have no extension): PNG, JPEG and BMP.

#include "host/db/entities/image_probe.h"
#include "host/plot/backends/page.h"

#include <cstddef>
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
// The same from the file's bytes, its format found from its content.
bool DecodeImageBytes(std::string_view bytes, PagePixels& image);
// The memory decoding a picture takes beside its file's bytes and the pixels it gives: a PNG is
// decoded into a picture of its own first, which is then copied.
std::size_t DecodingBytes(const host::ent::ImageInfo& info);

// The decoders behind it, on the file's bytes.
bool DecodePng(std::string_view bytes, PagePixels& image);
bool DecodeJpeg(std::string_view bytes, PagePixels& image);
bool DecodeBmp(std::string_view bytes, PagePixels& image);

} // namespace host::plot
