#pragma once
// Writing a page to a file of one output kind. Every backend writes through the host's safe write
// (host/os/safe_file.h): a failure leaves the target as it was and returns a message in the
// host's language that names the target, never the temporary file.

#include "host/plot/backends/output_gate.h"
#include "host/plot/backends/output_kind.h"
#include "host/plot/backends/page.h"
#include "host/plot/backends/page_paint.h"

#include <cstdint>
#include <functional>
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

// The memory a raster output of `kind` takes for its pixels while it writes a page of `size`,
// whatever the page holds: the surface painted (and for JPG the rows given to the encoder).
std::size_t RasterOutputBytes(OutputKind kind, RasterSize size);

struct RenderOptions {
    RasterSize raster;                    // JPG and PNG: the image size in pixels
    bool textAsGeometry = false;          // PDF and EPS: draw texts as filled outlines
    bool layersAsOptionalContent = false; // PDF: one optional-content group per layer
    int jpegQuality = 90;
    // Asked now and then while the page is written: true ends the writing (Esc), no file is left.
    std::function<bool()> stopRequested;
    // The bytes the file may take (output_gate.h).
    std::uint64_t maxOutputBytes = kMaxOutputBytes;
    // The pixels a raster output may paint (page_paint.h).
    std::uint64_t maxPaint = kMaxPagePaint;
};

struct RenderResult {
    bool ok = false;
    std::string message;  // why it failed; on success, what the output could not carry (or empty)
    bool stopped = false; // the stop request ended the writing: no file
};

// "不能出图到“<path>”：<reason>。"
std::string PlotFailure(const std::string& utf8Path, const std::string& reason);
// A writing the stop request ended: no file, "已按 Esc 键中断出图。".
RenderResult StoppedWriting();

RenderResult WritePdf(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WriteEps(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WritePng(const Page& page, const std::string& utf8Path, const RenderOptions& options);
RenderResult WriteJpeg(const Page& page, const std::string& utf8Path, const RenderOptions& options);
// HPGL/2 in plotter units of 0.025 mm; texts as filled glyph outlines. Images are not carried. The
// commands go to the file as they are made: at the bound of its bytes the file ends there, whole,
// and the message says what was left out.
RenderResult WritePlt(const Page& page, const std::string& utf8Path, const RenderOptions& options);

// Every writer counts its bytes and looks at the stop request through an OutputGate. A PDF, an
// EPS, a PNG or a JPG that would pass the bound of its bytes is not written and the message says
// why; a PNG or a JPG stops painting at the bound of its pixels and says what it left out.
// The backend of the kind; DWF is refused with a message.
RenderResult RenderPage(const Page& page, OutputKind kind, const std::string& utf8Path,
                        const RenderOptions& options);

} // namespace host::plot
