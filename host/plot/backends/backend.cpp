/*
 * Holds what the page writers share, namely pixel sizes, memory estimates and messages, and passes
 * a page to the writer of its output kind.
 */
#include "host/plot/backends/backend.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

int PixelsAtDpi(double mm, double dpi) {
    if (!std::isfinite(mm) || !std::isfinite(dpi) || mm <= 0 || dpi <= 0)
        return 0;
    const double pixels = std::round(mm / 25.4 * dpi);
    // An oversized result becomes 32769: still recognisable as too large, without converting a
    // huge double to int.
    return pixels > kMaxRasterSide ? kMaxRasterSide + 1 : static_cast<int>(pixels);
}

std::size_t RasterOutputBytes(OutputKind kind, RasterSize size) {
    // Negative sides count as zero instead of wrapping to huge unsigned values.
    const std::size_t pixels = static_cast<std::size_t>(std::max(size.width, 0)) *
                               static_cast<std::size_t>(std::max(size.height, 0));
    // Four bytes per painted pixel, plus three for JPG: 100 x 100 pixels take 40000 bytes as PNG
    // and 70000 as JPG.
    return pixels * 4 + (kind == OutputKind::Jpg ? pixels * 3 : 0);
}

std::string PlotFailure(const std::string& utf8Path, const std::string& reason) {
    return "不能出图到“" + utf8Path + "”：" + reason + "。";
}

RenderResult StoppedWriting() {
    return {false, "已按 Esc 键中断出图。", true};
}

RenderResult RenderPage(const Page& page, OutputKind kind, const std::string& utf8Path,
                        const RenderOptions& options) {
    switch (kind) {
    case OutputKind::Pdf:
        return WritePdf(page, utf8Path, options);
    case OutputKind::Eps:
        return WriteEps(page, utf8Path, options);
    case OutputKind::Png:
        return WritePng(page, utf8Path, options);
    case OutputKind::Jpg:
        return WriteJpeg(page, utf8Path, options);
    case OutputKind::Plt:
        return WritePlt(page, utf8Path, options);
    case OutputKind::Dwf:
        break;
    }
    return {false, PlotFailure(utf8Path, "本机不能输出 DWF 文件")};
}

} // namespace host::plot
