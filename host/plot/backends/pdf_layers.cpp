#include "host/plot/backends/pdf_layers.h"

#include "host/os/safe_file.h"
#include "host/plot/backends/cairo_page.h"

#include <cairo-pdf.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace host::plot {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// The structure tag cairo wraps each run in; its marks become optional-content marks.
constexpr const char* kRunTag = "Span";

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

// The page drawn by cairo in one document, each run on a layer wrapped in a marked-content
// sequence of its own (cairo numbers them 0, 1, ... in drawing order); empty with `error` set when
// cairo fails.
std::string DrawRuns(const Page& page, const std::vector<LayerRun>& runs, const RenderOptions& options,
                     std::string& error) {
    std::string bytes;
    const DocumentFonts fonts(page);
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
    setup.fonts = &fonts;
    setup.joinStrokes = true;
    for (const LayerRun& run : runs) {
        if (run.hasLayer)
            cairo_tag_begin(cr, kRunTag, "");
        DrawPageItems(cr, page, setup, run.first, run.last);
        if (run.hasLayer)
            cairo_tag_end(cr, kRunTag);
    }
    if (const cairo_status_t status = FinishPage(cr, surface); status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return {};
    }
    return bytes;
}

// A marked-content start cairo wrote for a run ("/Span << /MCID n >> BDC"): its bytes and n.
struct RunMark {
    std::size_t begin = 0;
    std::size_t end = 0;
    long long id = 0;
};

bool Delimiter(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0' || c == '(' ||
           c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// The marks found by a quick scan that steps over strings and comments, in cairo's spelling of
// them; empty when the content holds an inline image (its bytes are no tokens), which the full
// parser then reads.
std::optional<std::vector<RunMark>> ScanMarks(std::string_view content) {
    const std::string_view start = "/Span << /MCID ";
    const std::string_view finish = " >> BDC";
    std::vector<RunMark> marks;
    for (std::size_t i = 0; i < content.size();) {
        const char c = content[i];
        if (c == '%') {
            while (i < content.size() && content[i] != '\n' && content[i] != '\r')
                ++i;
        } else if (c == '(') {
            int depth = 0;
            for (; i < content.size(); ++i) {
                if (content[i] == '\\')
                    ++i;
                else if (content[i] == '(')
                    ++depth;
                else if (content[i] == ')' && --depth == 0)
                    break;
            }
            ++i;
        } else if (c == '<' && i + 1 < content.size() && content[i + 1] == '<') {
            i += 2;
        } else if (c == '<') {
            i = content.find('>', i);
            i = i == std::string_view::npos ? content.size() : i + 1;
        } else if (c == '/' && content.substr(i, start.size()) == start) {
            std::size_t j = i + start.size();
            long long id = 0;
            const std::size_t digits = j;
            while (j < content.size() && content[j] >= '0' && content[j] <= '9' && j - digits < 9)
                id = id * 10 + (content[j++] - '0');
            if (j > digits && content.substr(j, finish.size()) == finish &&
                (j + finish.size() == content.size() || Delimiter(content[j + finish.size()]))) {
                marks.push_back({i, j + finish.size(), id});
                i = j + finish.size();
            } else {
                ++i;
            }
        } else if (c == 'B' && i + 1 < content.size() && content[i + 1] == 'I' &&
                   (i == 0 || Delimiter(content[i - 1])) &&
                   (i + 2 == content.size() || Delimiter(content[i + 2]))) {
            return std::nullopt;
        } else {
            ++i;
        }
    }
    return marks;
}

// The same marks read by qpdf's content parser.
class RunMarks : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
        if (object.isOperator() && object.getOperatorValue() == "BDC" && mTag.isInitialized() &&
            mTag.isNameAndEquals(std::string("/") + kRunTag) && mProperties.isDictionary() &&
            mProperties.getKey("/MCID").isInteger())
            marks.push_back({mTagOffset, offset + length, mProperties.getKey("/MCID").getIntValue()});
        mTag = mProperties;
        mTagOffset = mPropertiesOffset;
        mProperties = object;
        mPropertiesOffset = offset;
    }
    void handleEOF() override {}

    std::vector<RunMark> marks;

private:
    QPDFObjectHandle mTag;
    QPDFObjectHandle mProperties;
    std::size_t mTagOffset = 0;
    std::size_t mPropertiesOffset = 0;
};

// qpdf writes a dictionary's keys in sorted order, so the page's "/Type /Page" comes last. A
// reader that finds the page by " /Type /Page " and patches the entries behind it in place (the
// plug-in turning pages by dropping the spaces before names) needs it first. Moving it to the
// front of the page dictionary only permutes the dictionary's bytes: every offset stays right.
// `table` is the written file's cross-reference table, `page` the page's number in it.
void PutPageTypeFirst(std::string& bytes, const std::map<QPDFObjGen, QPDFXRefEntry>& table, QPDFObjGen page) {
    const auto entry = table.find(page);
    if (entry == table.end() || entry->second.getType() != 1)
        return;
    const auto offset = static_cast<std::size_t>(entry->second.getOffset());
    const std::size_t open = bytes.find("obj\n<< ", offset);
    const std::size_t end = bytes.find("\nendobj", offset);
    const std::string_view last = " /Type /Page >>";
    if (open == std::string::npos || end == std::string::npos || open > end || end < last.size() ||
        bytes.compare(end - last.size(), last.size(), last) != 0)
        return;
    // "<< ENTRIES /Type /Page >>" becomes "<< /Type /Page ENTRIES >>": the same bytes in another order.
    const std::size_t first = open + 4 + 3;
    const std::size_t typeAt = end - last.size() + 1;
    if (typeAt <= first)
        return;
    const std::string entries = bytes.substr(first, typeAt - 1 - first);
    bytes.replace(first, typeAt - first + std::string_view("/Type /Page").size(), "/Type /Page " + entries);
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
    std::string written;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(utf8Path.c_str(), drawn.data(), drawn.size());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.size() != 1)
            return {false, PlotFailure(utf8Path, "分层 PDF 的页数不对")};
        QPDFPageObjectHelper sheet = pages.front();
        Pl_Buffer collected("page content");
        sheet.pipeContents(&collected);
        std::unique_ptr<Buffer> collectedBytes(collected.getBuffer());
        const std::string content(reinterpret_cast<const char*>(collectedBytes->getBuffer()),
                                  collectedBytes->getSize());
        std::optional<std::vector<RunMark>> found = ScanMarks(content);
        if (!found) {
            RunMarks parsed;
            QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&pdf, content), &parsed);
            found = std::move(parsed.marks);
        }
        const std::vector<RunMark>& marks = *found;

        // The layered runs in drawing order: cairo numbered their marks the same way.
        std::vector<const LayerRun*> layered;
        for (const LayerRun& run : runs)
            if (run.hasLayer)
                layered.push_back(&run);
        if (marks.size() != layered.size())
            return {false, PlotFailure(utf8Path, "分层 PDF 的图层标记不全")};
        QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle groups = QPDFObjectHandle::newArray();
        // The groups take numbers after the file's own: QPDF::makeIndirectObject would first read
        // every object of the file, cairo's structure tree of the tags too, which is dropped below.
        QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
        if (!size.isInteger() || size.getIntValue() < 1 || size.getIntValue() > (1 << 22))
            return {false, PlotFailure(utf8Path, "分层 PDF 的对象表不对")};
        int nextObject = size.getIntValueAsInt();
        std::map<std::string, std::string> tags; // layer name -> its property name
        std::string marked;
        std::size_t copied = 0;
        for (const RunMark& mark : marks) {
            if (mark.id < 0 || static_cast<std::size_t>(mark.id) >= layered.size() || mark.begin < copied)
                return {false, PlotFailure(utf8Path, "分层 PDF 的图层标记不对")};
            const std::string& layer = layered[static_cast<std::size_t>(mark.id)]->layer;
            auto [tag, added] = tags.try_emplace(layer, "/L" + std::to_string(tags.size()));
            if (added) {
                QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
                dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
                dictionary.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(layer));
                const QPDFObjGen number(nextObject++, 0);
                pdf.replaceObject(number, dictionary);
                QPDFObjectHandle group = pdf.getObject(number);
                groups.appendItem(group);
                properties.replaceKey(tag->second, group);
            }
            marked.append(content, copied, mark.begin - copied);
            marked += "/OC " + tag->second + " BDC";
            copied = mark.end;
        }
        marked.append(content, copied);
        // cairo writes a page's content as one stream: its data is replaced in place (a new
        // stream object, like a new group, would have qpdf read every object first).
        QPDFObjectHandle contents = sheet.getObjectHandle().getKey("/Contents");
        if (contents.isStream())
            contents.replaceStreamData(marked, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        else
            sheet.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, marked));
        QPDFObjectHandle resources = sheet.getAttribute("/Resources", true);
        resources.replaceKey("/Properties", properties);
        sheet.getObjectHandle().replaceKey("/Resources", resources);
        // The structure tree cairo made for the tags describes nothing any more.
        sheet.getObjectHandle().removeKey("/StructParents");
        pdf.getRoot().removeKey("/StructTreeRoot");
        pdf.getRoot().removeKey("/MarkInfo");

        QPDFObjectHandle defaults = QPDFObjectHandle::newDictionary();
        defaults.replaceKey("/Order", groups);
        defaults.replaceKey("/ON", groups);
        QPDFObjectHandle optional = QPDFObjectHandle::newDictionary();
        optional.replaceKey("/OCGs", groups);
        optional.replaceKey("/D", defaults);
        pdf.getRoot().replaceKey("/OCProperties", optional);

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        std::unique_ptr<Buffer> output(writer.getBuffer());
        written.assign(reinterpret_cast<const char*>(output->getBuffer()), output->getSize());
        PutPageTypeFirst(written, writer.getWrittenXRefTable(),
                         writer.getRenumberedObjGen(sheet.getObjectHandle().getObjGen()));
    } catch (const std::exception& e) {
        return {false, PlotFailure(utf8Path, std::string("生成分层 PDF 时出错（") + e.what() + "）")};
    }
    host::os::SafeFile file(utf8Path);
    if (!file.Open() || !file.Write(written) || !file.Commit())
        return {false, file.Message()};
    return {true, {}};
}

} // namespace host::plot
