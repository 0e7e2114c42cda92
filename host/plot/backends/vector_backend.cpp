// PDF and EPS through cairo's vector surfaces.
#include "host/os/safe_file.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/backends/pdf_layers.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <cmath>

namespace host::plot {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

bool PageSizeIsSane(const Page& page) {
    return std::isfinite(page.widthMm) && std::isfinite(page.heightMm) && page.widthMm > 0 &&
           page.heightMm > 0 && page.widthMm * kPointsPerMm <= 14400 && page.heightMm * kPointsPerMm <= 14400;
}

enum class VectorKind { Pdf, Eps };

RenderResult WriteVector(const Page& page, const std::string& path, const RenderOptions& options,
                         VectorKind kind) {
    if (!PageSizeIsSane(page))
        return {false, PlotFailure(path, "页面尺寸不可用")};
    host::os::SafeFile file(path);
    if (!file.Open())
        return {false, file.Message()};
    // The EPS writer goes through a picture's pixels at each copy: its painting has a bound too.
    OutputGate gate(options.stopRequested, options.maxOutputBytes,
                    kind == VectorKind::Eps ? options.maxPaint : 0);
    PdfRepeatedNames names;
    GatedFile gated{file, gate, kind == VectorKind::Pdf ? &names : nullptr};
    const DocumentFonts fonts(page);
    // Outlives the surface: every copy of a picture is drawn from one surface, embedded once.
    CairoImages images;
    const double widthPt = page.widthMm * kPointsPerMm;
    const double heightPt = page.heightMm * kPointsPerMm;
    cairo_surface_t* surface = nullptr;
    if (kind == VectorKind::Pdf) {
        surface = cairo_pdf_surface_create_for_stream(WriteGated, &gated, widthPt, heightPt);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quorlin host plot");
    } else {
        surface = cairo_ps_surface_create_for_stream(WriteGated, &gated, widthPt, heightPt);
        cairo_ps_surface_set_eps(surface, 1);
    }
    cairo_t* cr = cairo_create(surface);
    CairoPageSetup setup;
    setup.unitsPerMmX = kPointsPerMm;
    setup.unitsPerMmY = kPointsPerMm;
    setup.deviceHeight = heightPt;
    setup.thinnestLineMm = kThinnestVectorLineMm;
    // The EPS bounding box follows what is drawn: the white paper makes it the whole page.
    setup.paintBackground = kind == VectorKind::Eps;
    setup.whitePaper = true;
    setup.textAsGeometry = options.textAsGeometry;
    setup.fonts = &fonts;
    setup.images = &images;
    setup.joinStrokes = true;
    setup.gate = &gate;
    setup.paint.picturePixelsEachCopy = kind == VectorKind::Eps;
    DrawPage(cr, page, setup);
    // cairo records the page's drawing and writes it as the page is finished: once the stop was
    // asked for, or past the bound of the bytes, the gate fails its stream there.
    cairo_status_t status = FinishPage(cr, surface);
    if (status == CAIRO_STATUS_SUCCESS && !FinishGated(gated))
        status = CAIRO_STATUS_WRITE_ERROR;
    if (!gate.finish())
        return StoppedWriting();
    if (gate.bytesFull())
        return {false, PlotFailure(path, gate.bytesNote())};
    if (status != CAIRO_STATUS_SUCCESS) {
        if (file.Error() != host::os::SafeWriteError::None)
            return {false, file.Message()};
        return {false,
                PlotFailure(path, std::string("绘图库出错（") + cairo_status_to_string(status) + "）")};
    }
    if (!file.Commit())
        return {false, file.Message()};
    return {true, gate.paintNote()};
}

} // namespace

RenderResult WritePdf(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    if (options.layersAsOptionalContent && !page.layerRuns.empty())
        return WritePdfWithLayers(page, utf8Path, options);
    return WriteVector(page, utf8Path, options, VectorKind::Pdf);
}

RenderResult WriteEps(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    return WriteVector(page, utf8Path, options, VectorKind::Eps);
}

} // namespace host::plot
