#include "host/plot/backends/backend.h"

#include <cmath>

namespace host::plot {

int PixelsAtDpi(double mm, double dpi) {
    if (!std::isfinite(mm) || !std::isfinite(dpi) || mm <= 0 || dpi <= 0)
        return 0;
    const double pixels = std::round(mm / 25.4 * dpi);
    return pixels > kMaxRasterSide ? kMaxRasterSide + 1 : static_cast<int>(pixels);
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
    return {false, "cannot plot to " + utf8Path + ": DWF output is not available on this host"};
}

} // namespace host::plot
