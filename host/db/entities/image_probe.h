#pragma once
// Recognises a picture file by its content (PNG, JPEG, BMP) and reads its size in pixels.

#include <string>

namespace host::ent {

enum class ImageFormat { kUnknown, kPng, kJpeg, kBmp };

struct ImageInfo {
    ImageFormat format = ImageFormat::kUnknown;
    int width = 0;
    int height = 0;
};

// False for a missing or unreadable file, an unknown format or a header without a usable size.
bool ProbeImageFile(const std::string& utf8Path, ImageInfo& info);

} // namespace host::ent
