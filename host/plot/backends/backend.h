#pragma once
// Writing a page to a file of one output kind. Every backend writes through the host's safe write
// (host/os/safe_file.h): a failure leaves the target as it was and returns a message in the
// host's language that names the target, never the temporary file.

#include "host/plot/backends/output_kind.h"
#include "host/plot/backends/page.h"

#include <string>

namespace host::plot {

// The thinnest line a vector backend draws, in millimetres (one dot at 600 dpi).
inline constexpr double kThinnestVectorLineMm = 25.4 / 600.0;

struct RasterSize {
    int width = 0;
    int height = 0;
};

// Raster images larger than this many pixels a side are refused.
inline constexpr int kMaxRasterSide = 32768;

// Pixels for a length in millimetres at a resolution in dots per inch, rounded to nearest:
// 420 mm at 200 dpi is 3307 pixels, 297 mm is 2339.
int PixelsAtDpi(double mm, double dpi);

struct RenderOptions {
    RasterSize raster;                    // JPG and PNG: the image size in pixels
    bool textAsGeometry = false;          // PDF and EPS: draw texts as filled outlines
    bool layersAsOptionalContent = false; // PDF: one optional-content group per layer
    int jpegQuality = 90;
};

struct RenderResult {
    bool ok = false;
    std::string message; // why it failed; on success, what the output could not carry (or empty)
};

// "不能出图到“<path>”：<reason>。"
std::string PlotFailure(const std::string& utf8Path, const std::string& reason);

RenderResult WritePdf(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WriteEps(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WritePng(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WriteJpeg(const Page& page, const std::string& utf8Path, const RenderOptions& options);
// HPGL/2 in plotter units of 0.025 mm; texts as filled glyph outlines. Images are not carried.
RenderResult WritePlt(const Page& page, const std::string& utf8Path, const RenderOptions& options);

// The backend of the kind; DWF is refused with a message.
RenderResult RenderPage(const Page& page, OutputKind kind, const std::string& utf8Path,
                        const RenderOptions& options);

} // namespace host::plot
