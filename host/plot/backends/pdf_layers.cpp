#include "host/plot/backends/pdf_layers.h"

#include "host/os/safe_file.h"
#include "host/plot/backends/cairo_page.h"

#include <cairo-pdf.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>

namespace host::plot {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Items [first, last) drawn on one layer; no layer for the items before the page's first run and
// for runs of no name (the plot stamp).
struct LayerRun {
    std::size_t first = 0;
    std::size_t last = 0;
    bool hasLayer = false;
    std::string layer;
};

std::vector<LayerRun> CutIntoRuns(const Page& page) {
    std::vector<LayerRun> runs;
    const auto add = [&](std::size_t first, std::size_t last, bool hasLayer, const std::string& layer) {
        if (first >= last)
            return;
        if (!runs.empty() && runs.back().last == first && runs.back().hasLayer == hasLayer &&
            runs.back().layer == layer) {
            runs.back().last = last;
            return;
        }
        runs.push_back({first, last, hasLayer, layer});
    };
    const std::size_t count = page.items.size();
    add(0, page.layerRuns.empty() ? count : std::min(page.layerRuns.front().first, count), false, {});
    for (std::size_t r = 0; r < page.layerRuns.size(); ++r) {
        const std::size_t first = std::min(page.layerRuns[r].first, count);
        const std::size_t last =
            r + 1 < page.layerRuns.size() ? std::min(page.layerRuns[r + 1].first, count) : count;
        add(first, last, !page.layerRuns[r].name.empty(), page.layerRuns[r].name);
    }
    return runs;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One cairo document holding one page per run; empty with `error` set when cairo fails.
std::string DrawRuns(const Page& page, const std::vector<LayerRun>& runs, const RenderOptions& options,
                     std::string& error) {
    std::string bytes;
    const double widthPt = page.widthMm * kPointsPerMm;
    const double heightPt = page.heightMm * kPointsPerMm;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &bytes, widthPt, heightPt);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quorlin host plot");
    cairo_t* cr = cairo_create(surface);
    CairoPageSetup setup;
    setup.unitsPerMmX = kPointsPerMm;
    setup.unitsPerMmY = kPointsPerMm;
    setup.deviceHeight = heightPt;
    setup.thinnestLineMm = kThinnestVectorLineMm;
    setup.textAsGeometry = options.textAsGeometry;
    for (const LayerRun& run : runs) {
        DrawPageItems(cr, page, setup, run.first, run.last);
        cairo_show_page(cr);
    }
    const cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t surfaceStatus = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawStatus != CAIRO_STATUS_SUCCESS || surfaceStatus != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : surfaceStatus);
        return {};
    }
    return bytes;
}

} // namespace

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    const std::vector<LayerRun> runs = CutIntoRuns(page);
    if (runs.empty()) {
        RenderOptions plain = options;
        plain.layersAsOptionalContent = false;
        return WritePdf(page, utf8Path, plain);
    }
    std::string error;
    const std::string drawn = DrawRuns(page, runs, options, error);
    if (drawn.empty())
        return {false, PlotFailure(utf8Path, "绘图库出错（" + error + "）")};
    host::os::SafeFile file(utf8Path);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(utf8Path.c_str(), drawn.data(), drawn.size());
        QPDFPageDocumentHelper document(pdf);
        std::vector<QPDFPageObjectHelper> runPages = document.getAllPages();
        if (runPages.size() != runs.size())
            return {false, PlotFailure(utf8Path, "分层 PDF 的页数不对")};
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle groups = QPDFObjectHandle::newArray();
        std::map<std::string, std::string> tags; // layer name -> its property name
        std::string content;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::string form = "/Fx" + std::to_string(i);
            QPDFObjectHandle drawing = runPages[i].getFormXObjectForPage();
            // Drawn straight onto the page, not as a transparency group: viewers would otherwise
            // blend each run on its own and render hairlines fainter than on a plain page.
            drawing.getDict().removeKey("/Group");
            xobjects.replaceKey(form, drawing);
            if (!runs[i].hasLayer) {
                content += "q " + form + " Do Q\n";
                continue;
            }
            auto [tag, added] = tags.try_emplace(runs[i].layer, "/L" + std::to_string(tags.size()));
            if (added) {
                QPDFObjectHandle group = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                group.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
                group.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(runs[i].layer));
                groups.appendItem(group);
                properties.replaceKey(tag->second, group);
            }
            content += "/OC " + tag->second + " BDC q " + form + " Do Q EMC\n";
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        resources.replaceKey("/Properties", properties);
        QPDFObjectHandle pageObject = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        pageObject.replaceKey("/MediaBox", runPages.front().getAttribute("/MediaBox", true).shallowCopy());
        pageObject.replaceKey("/Resources", resources);
        pageObject.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        for (QPDFPageObjectHelper& runPage : runPages)
            document.removePage(runPage);
        document.addPage(QPDFPageObjectHelper(pageObject), false);

        QPDFObjectHandle defaults = QPDFObjectHandle::newDictionary();
        defaults.replaceKey("/Order", groups);
        defaults.replaceKey("/ON", groups);
        QPDFObjectHandle optional = QPDFObjectHandle::newDictionary();
        optional.replaceKey("/OCGs", groups);
        optional.replaceKey("/D", defaults);
        pdf.getRoot().replaceKey("/OCProperties", optional);

        if (!file.Open())
            return {false, file.Message()};
        QPDFWriter writer(pdf);
        writer.setOutputFile(utf8Path.c_str(), file.Stream(), false);
        writer.write();
    } catch (const std::exception& e) {
        return {false, PlotFailure(utf8Path, std::string("生成分层 PDF 时出错（") + e.what() + "）")};
    }
    if (!file.Commit())
        return {false, file.Message()};
    return {true, {}};
}

} // namespace host::plot
