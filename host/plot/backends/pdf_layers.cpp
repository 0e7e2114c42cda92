#include "host/plot/backends/pdf_layers.h"

#include "host/plot/backends/atomic_file.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <filesystem>
#include <memory>
#include <system_error>

namespace host::plot {
namespace {

struct LayerGroup {
    std::string name; // empty: items of no layer, drawn without a group
    Page page;
};

std::vector<LayerGroup> SplitByLayer(const Page& page) {
    std::vector<LayerGroup> groups;
    auto groupOf = [&](const std::string& name) -> Page& {
        for (LayerGroup& group : groups) {
            if (group.name == name)
                return group.page;
        }
        LayerGroup group{name, {}};
        group.page.widthMm = page.widthMm;
        group.page.heightMm = page.heightMm;
        group.page.background = page.background;
        group.page.transparentBackground = page.transparentBackground;
        groups.push_back(std::move(group));
        return groups.back().page;
    };
    size_t run = 0;
    for (size_t i = 0; i < page.items.size(); ++i) {
        while (run < page.layerRuns.size() && page.layerRuns[run].first <= i)
            ++run;
        const std::string name = run == 0 ? std::string() : page.layerRuns[run - 1].name;
        groupOf(name).items.push_back(page.items[i]);
    }
    return groups;
}

// Removes the temporary layer pages however the write ends.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        std::error_code ignored;
        for (const std::string& path : paths)
            std::filesystem::remove(path, ignored);
    }
};

} // namespace

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    RenderOptions single = options;
    single.layersAsOptionalContent = false;
    std::vector<LayerGroup> groups = SplitByLayer(page);
    TempFiles temps;
    for (size_t i = 0; i < groups.size(); ++i) {
        temps.paths.push_back(utf8Path + ".layer" + std::to_string(i) + ".part");
        const RenderResult drawn = WritePdf(groups[i].page, temps.paths.back(), single);
        if (!drawn.ok)
            return drawn;
    }
    try {
        QPDF out;
        out.emptyPDF();
        // The layer pages must live until the output is written: the forms refer to their streams.
        std::vector<std::unique_ptr<QPDF>> sources;
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle groupsArray = QPDFObjectHandle::newArray();
        QPDFObjectHandle mediaBox;
        std::string content;
        for (size_t i = 0; i < groups.size(); ++i) {
            auto source = std::make_unique<QPDF>();
            source->processFile(temps.paths[i].c_str());
            QPDFPageObjectHelper layerPage = QPDFPageDocumentHelper(*source).getAllPages().at(0);
            if (!mediaBox.isInitialized())
                mediaBox =
                    QPDFObjectHandle::parse(layerPage.getAttribute("/MediaBox", false).unparseResolved());
            const std::string form = "/Fx" + std::to_string(i);
            QPDFObjectHandle drawing = layerPage.getFormXObjectForPage();
            // Drawn straight onto the page, not as a transparency group: viewers would otherwise
            // blend each layer on its own and render hairlines fainter than on a plain page.
            drawing.getDict().removeKey("/Group");
            xobjects.replaceKey(form, out.copyForeignObject(drawing));
            if (groups[i].name.empty()) {
                content += "q " + form + " Do Q\n";
            } else {
                QPDFObjectHandle group = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
                group.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
                group.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(groups[i].name));
                groupsArray.appendItem(group);
                const std::string tag = "/L" + std::to_string(i);
                properties.replaceKey(tag, group);
                content += "/OC " + tag + " BDC q " + form + " Do Q EMC\n";
            }
            sources.push_back(std::move(source));
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        resources.replaceKey("/Properties", properties);
        QPDFObjectHandle pageObject = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
        pageObject.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        pageObject.replaceKey("/MediaBox", mediaBox);
        pageObject.replaceKey("/Resources", resources);
        pageObject.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
        QPDFPageDocumentHelper(out).addPage(QPDFPageObjectHelper(pageObject), false);

        QPDFObjectHandle defaults = QPDFObjectHandle::newDictionary();
        defaults.replaceKey("/Order", groupsArray);
        defaults.replaceKey("/ON", groupsArray);
        QPDFObjectHandle optional = QPDFObjectHandle::newDictionary();
        optional.replaceKey("/OCGs", groupsArray);
        optional.replaceKey("/D", defaults);
        out.getRoot().replaceKey("/OCProperties", optional);

        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.write();
        std::unique_ptr<Buffer> bytes(writer.getBuffer());
        AtomicFile file;
        if (!file.open(utf8Path) || !file.write(bytes->getBuffer(), bytes->getSize()) || !file.commit())
            return {false, file.error()};
    } catch (const std::exception& e) {
        return {false, "cannot plot to " + utf8Path + ": " + e.what()};
    }
    return {true, {}};
}

} // namespace host::plot
