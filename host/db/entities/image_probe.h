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

// The full reading of a picture file, every pixel decoded, that AcDbRasterImageDef::load asks for.
// The plot library installs its decoders (host::plot::RegisterPlotCommands); without a reader a
// picture goes by its header alone.
using ImageFileReader = bool (*)(const std::string& utf8Path);
void SetImageFileReader(ImageFileReader reader);
// True when the file reads whole, or when no reader is installed. Answers are kept per path, size
// and modification time, so a picture placed on many sheets is decoded once.
bool ImageFileReadsWhole(const std::string& utf8Path);

} // namespace host::ent
