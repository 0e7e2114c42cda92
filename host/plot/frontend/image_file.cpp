/*
 * Turns a picture file into page pixels, choosing the decoder by the leading bytes and not by the
 * file's name. LoadImagePixels reads the file within the size limit and passes its bytes to
 * DecodeImageBytes, which tries at most one decoder and empties the image if that fails. PNG is
 * decoded here by cairo, which pulls the bytes through a callback from memory; JPEG and BMP go to
 * their own decoders.
 */
#include "host/plot/frontend/image_file.h"

#include "host/os/read_file.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace host::plot {

namespace {

// A view of the caller's bytes, which must outlive the decoding, and the position of the next
// read.
struct ByteReader {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    // The position never passes the end, so the subtraction cannot wrap. A short read is an error,
    // which makes a truncated PNG fail.
    if (reader->bytes.size() - reader->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

bool StartsWith(std::string_view bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && bytes.substr(0, signature.size()) == signature;
}

bool IsPng(std::string_view bytes) {
    return StartsWith(bytes, "\x89PNG\r\n\x1a\n");
}

} // namespace

bool DecodePng(std::string_view bytes, PagePixels& image) {
    ByteReader reader{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    bool ok = false;
    // On failure cairo still returns a surface, one carrying an error status, so the destroy below
    // runs on both paths.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface);
        const int h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Only these two formats are accepted, as the copy below reads each pixel as one 32-bit
        // word.
        if (w > 0 && h > 0 && static_cast<long long>(w) * h <= kMaxImagePixels && data != nullptr &&
            (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            image.width = w;
            image.height = h;
            image.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y) {
                // The stride counts bytes and may exceed 4 * w, so rows are found through it while
                // the output is packed.
                const auto* row =
                    reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                std::uint32_t* out =
                    image.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                // RGB24 leaves the top byte undefined, so it is set to opaque; ARGB32 is already
                // premultiplied and is copied as it is.
                for (int x = 0; x < w; ++x)
                    out[x] = format == CAIRO_FORMAT_RGB24 ? (row[x] | 0xFF000000u) : row[x];
            }
            ok = true;
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

bool DecodeImageBytes(std::string_view bytes, PagePixels& image) {
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, image);
    else if (StartsWith(bytes, "\xFF\xD8\xFF"))
        ok = DecodeJpeg(bytes, image);
    else if (StartsWith(bytes, "BM"))
        ok = DecodeBmp(bytes, image);
    // A decoder can fail after it has sized or partly filled the image, so the remains are dropped
    // here.
    if (!ok) {
        image = PagePixels();
    }
    return ok;
}

// A 1000 by 500 PNG counts 2,000,000 bytes; negative sizes count as zero instead of turning into
// huge unsigned values.
std::size_t DecodingBytes(const host::ent::ImageInfo& info) {
    return info.format == host::ent::ImageFormat::kPng
               ? static_cast<std::size_t>(std::max(info.width, 0)) *
                     static_cast<std::size_t>(std::max(info.height, 0)) * 4
               : 0;
}

bool LoadImagePixels(const std::string& utf8Path, PagePixels& image) {
    std::string bytes;
    if (!host::os::ReadWholeFile(utf8Path, static_cast<std::size_t>(kMaxImageFileBytes), bytes) ||
        bytes.empty())
        return false;
    return DecodeImageBytes(bytes, image);
}

} // namespace host::plot
