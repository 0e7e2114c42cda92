// JPEG pictures through libjpeg: grey, YCbCr and RGB pictures as RGB, CMYK and YCCK through CMYK.
#include "host/plot/frontend/image_file.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace host::plot {

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, which OnJpegError
// casts to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process; the jump
// goes back to DecodeJpeg instead.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the default, which prints messages to stderr.
void IgnoreJpegMessage(j_common_ptr) {}

std::uint32_t Opaque(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

// May return false with the image already sized and partly filled, when the stream breaks during
// the rows; DecodeImageBytes clears it then.
bool DecodeJpeg(std::string_view bytes, PagePixels& image) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = IgnoreJpegMessage;
    // libjpeg reports a damaged stream by jumping back here; nothing below holds a destructor
    // that the jump would skip (the pixels live in the caller's image).
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // The size is limited from the header alone, before decompression starts and the pixels are
    // allocated.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        static_cast<long long>(info.image_width) * info.image_height > kMaxImagePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so the loop below does that last step.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const auto width = static_cast<std::size_t>(info.output_width);
    const int components = info.output_components;
    // The loop steps through the row by 3 or 4 bytes a pixel, so any other count would misread it.
    if ((cmyk && components != 4) || (!cmyk && components != 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.argb.assign(width * info.output_height, 0);
    // Adobe's CMYK JPEGs store the inks inverted.
    const bool inverted = info.saw_Adobe_marker;
    // The row belongs to the decompressor's image pool and is freed with it, also after an error
    // jump.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width * components), 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint32_t* out = image.argb.data() + width * info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        const unsigned char* in = row[0];
        for (std::size_t x = 0; x < width; ++x) {
            if (cmyk) {
                unsigned c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
                // Both cases end with 255 meaning no ink, so each channel is scaled by black: c =
                // 200 and k = 128 give red 25600 / 255 = 100.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                out[x] = Opaque(c * k / 255, m * k / 255, y * k / 255);
            } else {
                out[x] = Opaque(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace host::plot
