// PNG and JPG: the page drawn on a cairo image surface, saved by cairo (PNG) or libjpeg (JPG).
#include "host/os/safe_file.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/cairo_page.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace host::plot {
namespace {

// Finite, positive millimetres are required because DrawRaster divides the pixel counts by them;
// the isfinite tests also turn away NaN.
bool SizeIsSane(const Page& page, RasterSize size) {
    return std::isfinite(page.widthMm) && std::isfinite(page.heightMm) && page.widthMm > 0 &&
           page.heightMm > 0 && size.width > 0 && size.height > 0 && size.width <= kMaxRasterSide &&
           size.height <= kMaxRasterSide;
}

OutputGate GateOf(const RenderOptions& options) {
    return OutputGate(options.stopRequested, options.maxOutputBytes, options.maxPaint);
}

// The page painted on a new image surface, as far as the gate lets it; null when cairo cannot make
// one.
cairo_surface_t* DrawRaster(const Page& page, RasterSize size, cairo_format_t format, bool transparent,
                            OutputGate& gate) {
    cairo_surface_t* surface = cairo_image_surface_create(format, size.width, size.height);
    // cairo hands back a surface in an error state rather than a null pointer, and that one has to
    // be destroyed too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    CairoPageSetup setup;
    // The axes are scaled apart: 1000 pixels over 200 mm give 5 per mm, and a raster of other
    // proportions than the page stretches the drawing to fill it.
    setup.unitsPerMmX = size.width / page.widthMm;
    setup.unitsPerMmY = size.height / page.heightMm;
    setup.deviceHeight = size.height;
    // At least one pixel wide.
    setup.thinnestLineMm = 1.0 / std::min(setup.unitsPerMmX, setup.unitsPerMmY);
    setup.paintBackground = !transparent;
    setup.gate = &gate;
    setup.paint.pixelsPerMm = std::max(setup.unitsPerMmX, setup.unitsPerMmY);
    DrawPage(cr, page, setup);
    cairo_destroy(cr);
    // The callers read or encode the pixels next, so pending drawing must have reached the image
    // by now. The surface is theirs to destroy.
    cairo_surface_flush(surface);
    return surface;
}

// How a raster write that did not end well ends: stopped, past the bound of its bytes, or refused
// by the disk (in the safe write's words) or by the library.
RenderResult Failed(const OutputGate& gate, const host::os::SafeFile& file, const std::string& path,
                    const std::string& libraryError) {
    // The order matters: a stop or a full gate makes the write itself fail, so the library's error
    // would then be only a symptom. The gate's reasons come first, then the file's, and the
    // library's text is left for when neither has one.
    if (gate.stopped())
        return StoppedWriting();
    if (gate.bytesFull())
        return {false, PlotFailure(path, gate.bytesNote())};
    if (file.Error() != host::os::SafeWriteError::None)
        return {false, file.Message()};
    return {false, PlotFailure(path, libraryError)};
}

// `manager` must stay the first member: libjpeg knows only a pointer to it, which OnJpegError
// casts back to the whole struct to reach `jump`.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect its error exit to return, so this jumps back to the setjmp in
// CompressJpeg. The jump runs no destructors on the way, so the callbacks it can leave must not
// hold objects that need one.
void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

// libjpeg's output into a gated file, a buffer at a time; a write refused ends the compression
// through libjpeg's error exit.
struct GatedDestination {
    // First for the same reason as in JpegError: `info->dest` is cast back to this struct.
    jpeg_destination_mgr manager;
    GatedFile* out;
    unsigned char buffer[1 << 16];
};

// An empty remainder counts as written without a call to WriteGated.
bool Flush(j_compress_ptr info, std::size_t length) {
    auto* destination = reinterpret_cast<GatedDestination*>(info->dest);
    return length == 0 || WriteGated(destination->out, destination->buffer, static_cast<unsigned>(length)) ==
                              CAIRO_STATUS_SUCCESS;
}

// Offers libjpeg the whole buffer, at the start and again after each time it was emptied.
void StartDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<GatedDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = sizeof destination->buffer;
}

boolean EmptyDestination(j_compress_ptr info) {
    // libjpeg calls this when the buffer is full and expects all 65536 bytes to go out; the free
    // count at this moment is not to be relied on, so it is not used.
    if (!Flush(info, sizeof GatedDestination::buffer))
        ERREXIT(info, JERR_FILE_WRITE);
    StartDestination(info);
    return TRUE;
}

void EndDestination(j_compress_ptr info) {
    // Only the filled part is written: with 65000 bytes still free, that is the first 536.
    if (!Flush(info, sizeof GatedDestination::buffer - info->dest->free_in_buffer))
        ERREXIT(info, JERR_FILE_WRITE);
}

// Compresses 8-bit RGB rows into the file; false when libjpeg reports an error or a write is
// refused.
bool CompressJpeg(GatedFile& out, const std::vector<unsigned char>& rgb, int width, int height, int quality) {
    jpeg_compress_struct info{};
    JpegError error{};
    // Outlives the compression: libjpeg writes into it until its end.
    auto destination = std::make_unique<GatedDestination>();
    // jpeg_std_error fills in every handler, so the replacement of error_exit has to come after
    // it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    // Returns 0 when set; a later libjpeg error lands here again with 1. It must stand before
    // jpeg_create_compress, which can fail too, and `info` starts zeroed so that destroying it
    // half made works. `destination` is made before this point, so the return frees it.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination->out = &out;
    destination->manager.init_destination = StartDestination;
    destination->manager.empty_output_buffer = EmptyDestination;
    destination->manager.term_destination = EndDestination;
    info.dest = &destination->manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they include a quality, so
    // jpeg_set_quality must follow them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. The rows are packed
    // without padding: at width 100, row 2 starts at byte 600.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<unsigned char*>(rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // The last bytes go out here through EndDestination, so a refused write can still jump to the
    // error branch above.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

// Opens the file before painting, so an unusable path costs no drawing. The file is committed only
// once the encoding and the gate have both ended well.
RenderResult WritePng(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    if (!SizeIsSane(page, options.raster))
        return {false, PlotFailure(utf8Path, "图像尺寸不可用")};
    host::os::SafeFile file(utf8Path);
    if (!file.Open())
        return {false, file.Message()};
    OutputGate gate = GateOf(options);
    cairo_surface_t* surface =
        DrawRaster(page, options.raster, CAIRO_FORMAT_ARGB32, page.transparentBackground, gate);
    if (!surface)
        return {false, PlotFailure(utf8Path, "内存不足，不能生成图像")};
    GatedFile gated{file, gate};
    // A stop during the painting skips the encoding; the write error put in its place only leads
    // to Failed, which asks the gate first and reports the stop.
    const cairo_status_t status = gate.stopped()
                                      ? CAIRO_STATUS_WRITE_ERROR
                                      : cairo_surface_write_to_png_stream(surface, WriteGated, &gated);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || !gate.finish())
        return Failed(gate, file, utf8Path,
                      std::string("绘图库出错（") + cairo_status_to_string(status) + "）");
    if (!file.Commit())
        return {false, file.Message()};
    return {true, gate.paintNote()};
}

// Paints without transparency, copies the pixels into packed RGB and compresses that copy. Unlike
// WritePng it checks for a stop before the copy, so that a stopped page allocates no second
// buffer.
RenderResult WriteJpeg(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    if (!SizeIsSane(page, options.raster))
        return {false, PlotFailure(utf8Path, "图像尺寸不可用")};
    host::os::SafeFile file(utf8Path);
    if (!file.Open())
        return {false, file.Message()};
    OutputGate gate = GateOf(options);
    cairo_surface_t* surface = DrawRaster(page, options.raster, CAIRO_FORMAT_RGB24, false, gate);
    if (!surface)
        return {false, PlotFailure(utf8Path, "内存不足，不能生成图像")};
    if (gate.stopped()) {
        cairo_surface_destroy(surface);
        return Failed(gate, file, utf8Path, {});
    }
    const int width = options.raster.width, height = options.raster.height;
    // cairo chooses the bytes per row, so rows are found by the stride and not by width times 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The cast comes first so that the product is computed in size_t, not in int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // A pixel is one 32-bit word in the machine's byte order, so shifts pick the channels on
        // any platform: 0x00FF8000 gives 255, 128, 0.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
            out[3 * x + 1] = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<unsigned char>(row[x] & 0xFF);
        }
    }
    // `data` points into the surface and ends with it; from here on only the copy in `rgb` is
    // used.
    cairo_surface_destroy(surface);
    // Out-of-range settings are drawn to the nearest end: 0 becomes 1 and 150 becomes 100.
    const int quality = std::clamp(options.jpegQuality, 1, 100);
    // A write the disk refused is reported in the safe write's words (Commit sees the stream's
    // error too).
    GatedFile gated{file, gate};
    if (!CompressJpeg(gated, rgb, width, height, quality) || !gate.finish())
        return Failed(gate, file, utf8Path, "JPEG 编码失败");
    if (!file.Commit())
        return {false, file.Message()};
    return {true, gate.paintNote()};
}

} // namespace host::plot
