/*
 * Writes a page as a PDF with switchable layers, building the whole file in memory before it goes
 * to disk. The items are cut into runs by layer, and the runs into pieces by which writer draws
 * them. cairo's pieces are drawn first, because the file's own object numbers start where cairo's
 * end. Its pages then become forms, and the content stream shows them among the directly written
 * lines and areas, in the order the pieces were collected. A stop or an error unwinds as an
 * exception and is turned into a result at the entry point.
 */
#include "host/plot/backends/pdf_layers.h"

#include "host/os/safe_file.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/backends/pdf_content.h"
#include "host/plot/backends/pdf_file.h"

#include <cairo-pdf.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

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

// With 10 items and layer runs starting at 3 ("A"), 6 ("A") and 8 (no name), the result is [0,3)
// without layer, [3,8) on A and [8,10) without layer.
std::vector<LayerRun> CutIntoRuns(const Page& page) {
    std::vector<LayerRun> runs;
    const auto add = [&](std::size_t first, std::size_t last, bool hasLayer, const std::string& layer) {
        // Layer runs that start at the same item, or past the end of the page, leave an empty
        // range, which would otherwise become a group with nothing in it.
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
    // The items before the first layer run; without layer runs this is the whole page, and an
    // empty page yields no run at all.
    add(0, page.layerRuns.empty() ? count : std::min(page.layerRuns.front().first, count), false, {});
    for (std::size_t r = 0; r < page.layerRuns.size(); ++r) {
        const std::size_t first = std::min(page.layerRuns[r].first, count);
        const std::size_t last =
            r + 1 < page.layerRuns.size() ? std::min(page.layerRuns[r + 1].first, count) : count;
        add(first, last, !page.layerRuns[r].name.empty(), page.layerRuns[r].name);
    }
    return runs;
}

// A stretch of a run's items one writer draws: lines and areas by the content writer, texts and
// images by cairo.
struct Piece {
    std::size_t first = 0;
    std::size_t last = 0;
    bool byCairo = false;
};

// Line, line, text, area gives [0,2) for the content writer, [2,3) for cairo and [3,4) for the
// content writer. The order is kept, so the area still covers the text. Pieces stay within one run
// because the layer marks go between runs.
std::vector<Piece> CutIntoPieces(const Page& page, const LayerRun& run) {
    std::vector<Piece> pieces;
    for (std::size_t i = run.first; i < run.last; ++i) {
        const bool byCairo = !PdfContent::Draws(page.items[i]);
        if (!pieces.empty() && pieces.back().byCairo == byCairo)
            pieces.back().last = i + 1;
        else
            pieces.push_back({i, i + 1, byCairo});
    }
    return pieces;
}

// cairo could not draw the page's texts or images.
struct DrawFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The gate said no: the stop was asked for.
struct Stopped {};

// Throwing lets a stop leave the nested drawing loops at once, up to WritePdfWithLayers.
void GoOn(OutputGate& gate) {
    if (!gate.draw(0))
        throw Stopped();
}

// cairo's write callback: the closure is the string that collects the document, so that string has
// to outlive the surface.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The pieces cairo draws, one page each, in one document.
std::string DrawCairoPieces(const Page& page, const std::vector<Piece>& pieces, const RenderOptions& options,
                            OutputGate& gate) {
    std::string bytes;
    const DocumentFonts fonts(page);
    // Outlives the surface: every copy of a picture, on any of the pages, is drawn from one
    // surface and embedded once.
    CairoImages images;
    const double widthPt = page.widthMm * kPointsPerMm;
    const double heightPt = page.heightMm * kPointsPerMm;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, &bytes, widthPt, heightPt);
    cairo_t* cr = cairo_create(surface);
    CairoPageSetup setup;
    setup.unitsPerMmX = kPointsPerMm;
    setup.unitsPerMmY = kPointsPerMm;
    setup.deviceHeight = heightPt;
    setup.thinnestLineMm = kThinnestVectorLineMm;
    setup.textAsGeometry = options.textAsGeometry;
    // The setup holds plain pointers to the fonts, images and gate, which therefore have to live
    // until the last piece is drawn.
    setup.fonts = &fonts;
    setup.images = &images;
    setup.gate = &gate;
    for (std::size_t k = 0; k < pieces.size() && !gate.stopped(); ++k) {
        DrawPageItems(cr, page, setup, pieces[k].first, pieces[k].last);
        // Done between pieces and not after the last one: WriteLayered refuses a document whose
        // page count differs from the number of pieces.
        if (k + 1 < pieces.size())
            cairo_show_page(cr);
    }
    const cairo_status_t status = FinishPage(cr, surface);
    // Asked before the status is looked at: a stop ends the loop early, and it should be reported
    // as a stop even if cairo also has an error to tell.
    GoOn(gate);
    if (status != CAIRO_STATUS_SUCCESS)
        throw DrawFailure(cairo_status_to_string(status));
    BlankRepeatedNames(bytes);
    return bytes;
}

// Every object reached from `object`, by number.
void Reach(QPDFObjectHandle object, std::set<QPDFObjGen>& reached) {
    // Recorded before its contents are followed, so objects that refer to each other in a circle
    // end the recursion. Direct objects have no number to record but are still searched.
    if (object.isIndirect() && !reached.insert(object.getObjGen()).second)
        return;
    // References can stand in a stream's dictionary, not in its data.
    if (object.isStream())
        object = object.getDict();
    if (object.isDictionary()) {
        for (const std::string& key : object.getKeys())
            Reach(object.getKey(key), reached);
    } else if (object.isArray()) {
        for (QPDFObjectHandle& item : object.getArrayAsVector())
            Reach(item, reached);
    }
}

// cairo's document of the texts and images, read for its pages' content and resources; the
// objects the resources need are copied into the file whole, under their own numbers.
class CairoPieces {
public:
    explicit CairoPieces(std::string bytes) : mBytes(std::move(bytes)) {
        mPdf.setSuppressWarnings(true);
        mPdf.processMemoryFile("cairo", mBytes.data(), mBytes.size());
        mPages = QPDFPageDocumentHelper(mPdf).getAllPages();
    }

    std::size_t pages() const { return mPages.size(); }
    // The numbers from 1 up to this one are cairo's.
    int size() {
        // /Size is one more than the highest object number, and so the first number the file
        // writer may give out. The upper bound of 4194304 keeps a damaged trailer from blowing up
        // the cross-reference table, which has an entry for each number below it.
        QPDFObjectHandle size = mPdf.getTrailer().getKey("/Size");
        if (!size.isInteger() || size.getIntValue() < 1 || size.getIntValue() > (1 << 22))
            throw std::runtime_error("cross-reference table");
        return size.getIntValueAsInt();
    }

    // Page k as a form: its dictionary's entries (without /Length) and its data as stored.
    std::pair<std::string, std::string> form(std::size_t k, const std::string& box) {
        QPDFObjectHandle sheet = mPages.at(k).getObjectHandle();
        QPDFObjectHandle contents = sheet.getKey("/Contents");
        if (!contents.isStream())
            throw std::runtime_error("page content");
        QPDFObjectHandle resources = sheet.getKey("/Resources");
        // Gathers what copyInto() will copy, so form() has to be called for all pages before it.
        Reach(resources, mReached);
        std::string entries = "/Type /XObject /Subtype /Form /BBox " + box;
        // Gives a reference if the resources are an object of their own, or else the dictionary
        // itself; the references in either hold because copied objects keep their numbers.
        if (!resources.isNull())
            entries += " /Resources " + resources.unparse();
        // The data is taken still encoded, so its filter keys must come along. They are written
        // out resolved, since Reach follows the resources alone and an object referred to here
        // might not be copied.
        for (const char* key : {"/Filter", "/DecodeParms"}) {
            QPDFObjectHandle value = contents.getDict().getKey(key);
            if (!value.isNull())
                entries += std::string(" ") + key + " " + value.unparseResolved();
        }
        std::shared_ptr<Buffer> data = contents.getRawStreamData();
        return {std::move(entries),
                std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize())};
    }

    // Copies every object the forms' resources reach.
    void copyInto(PdfFileWriter& file) {
        // The table tells where an object starts but not where it ends, so the end is sought at
        // the next start. With starts at 15, 120 and 300, the object at 120 is looked for in bytes
        // 120 to 299.
        std::vector<std::size_t> starts;
        const std::map<QPDFObjGen, QPDFXRefEntry> table = mPdf.getXRefTable();
        // Type 1 entries are objects lying in the file at an offset; type 2 entries lie inside an
        // object stream and have no offset of their own.
        for (const auto& [number, entry] : table)
            if (entry.getType() == 1)
                starts.push_back(static_cast<std::size_t>(entry.getOffset()));
        starts.push_back(mBytes.size());
        // Where the cross-reference section begins also bounds the object before it. The 9 skips
        // the word "startxref", and strtoull skips the line break after it.
        if (const std::size_t at = mBytes.rfind("startxref"); at != std::string::npos)
            starts.push_back(std::strtoull(mBytes.c_str() + at + 9, nullptr, 10));
        std::sort(starts.begin(), starts.end());
        for (const QPDFObjGen& number : mReached) {
            const auto entry = table.find(number);
            // The file writer puts generation 0 in its table for the objects it holds, so an
            // object of another generation could not be found again.
            if (entry == table.end() || number.getGen() != 0)
                throw std::runtime_error("object " + number.unparse(' '));
            // Packed in an object stream, it has no "N 0 obj" bytes to copy, so its value is
            // spelled out anew. A stream cannot be packed this way, so no data is lost.
            if (entry->second.getType() == 2) {
                file.put(number.getObj(), mPdf.getObject(number).unparseResolved());
                continue;
            }
            const auto offset = static_cast<std::size_t>(entry->second.getOffset());
            if (offset >= mBytes.size())
                throw std::runtime_error("object " + number.unparse(' '));
            // The object's own offset is in the list too, so the search is for the first start
            // strictly beyond it.
            const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
            const std::string_view stored(mBytes.data() + offset,
                                          (next == starts.end() ? mBytes.size() : *next) - offset);
            const std::string header = std::to_string(number.getObj()) + " 0 obj";
            // The last "endobj" in the stretch is the object's end; an earlier one may be chance
            // bytes inside stream data.
            const std::size_t end = stored.rfind("endobj");
            // The bytes must open with the number they will be listed under, or references to that
            // number would lead to something else.
            if (stored.compare(0, header.size(), header) != 0 || end == std::string_view::npos)
                throw std::runtime_error("object " + number.unparse(' '));
            file.putCopied(number.getObj(), stored.substr(0, end + 6));
        }
    }

private:
    // Declared before mPdf, and so destroyed after it: qpdf reads from this buffer in place.
    std::string mBytes;
    QPDF mPdf;
    std::vector<QPDFPageObjectHelper> mPages;
    std::set<QPDFObjGen> mReached;
};

std::string Reference(int number) {
    return std::to_string(number) + " 0 R";
}

std::string CreationDate() {
    // UTC, to agree with the Z at the end of the date.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "(D:%Y%m%d%H%M%SZ)", &utc);
    return text;
}

std::string WriteLayered(const Page& page, const std::vector<LayerRun>& runs, const RenderOptions& options,
                         OutputGate& gate) {
    // The pieces are held twice: by run for the walk that writes the content, and cairo's alone in
    // one flat list whose index is both the page in cairo's document and the number in the form's
    // name.
    std::vector<std::vector<Piece>> pieces;
    std::vector<Piece> byCairo;
    for (const LayerRun& run : runs) {
        pieces.push_back(CutIntoPieces(page, run));
        for (const Piece& piece : pieces.back())
            if (piece.byCairo)
                byCairo.push_back(piece);
    }
    // Serves as the page's box and as the box of each form, so a form shown without a matrix of
    // its own covers the page exactly.
    std::string box = "[0 0 ";
    AppendPdfNumber(box, page.widthMm * kPointsPerMm, 6);
    box += ' ';
    AppendPdfNumber(box, page.heightMm * kPointsPerMm, 6);
    box += ']';

    std::unique_ptr<CairoPieces> cairo;
    if (!byCairo.empty()) {
        cairo = std::make_unique<CairoPieces>(DrawCairoPieces(page, byCairo, options, gate));
        if (cairo->pages() != byCairo.size())
            throw std::runtime_error("cairo pages");
    }
    // Numbers below cairo's size stay with the copied objects; without texts or images numbering
    // starts at 1.
    PdfFileWriter file(cairo ? cairo->size() : 1);
    std::string forms;
    std::vector<std::pair<std::string, std::string>> formStreams;
    for (std::size_t k = 0; cairo && k < byCairo.size(); ++k)
        formStreams.push_back(cairo->form(k, box));
    // Needs the forms read first, since reading them collects the objects to copy.
    if (cairo)
        cairo->copyInto(file);
    for (std::size_t k = 0; k < formStreams.size(); ++k) {
        const int number = file.reserve();
        file.putStream(number, formStreams[k].first, formStreams[k].second);
        forms += " /X" + std::to_string(k) + " " + Reference(number);
    }

    // The content: each run marked with its layer's group, each stretch of lines and areas kept
    // to itself (q ... Q) and the forms shown in the page's own space.
    PdfContent content(kThinnestVectorLineMm, page.heightMm * kPointsPerMm);
    std::map<std::string, std::size_t> groupOf; // layer name -> its group's index
    // Points to the names held in the runs, which are not changed while this is in use.
    std::vector<const std::string*> layers;     // by group index
    std::size_t form = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].hasLayer) {
            // A layer met again keeps its first index: runs on A, B, A are marked /L0, /L1, /L0
            // and share two groups, listed in the order of first appearance.
            const auto [at, added] = groupOf.try_emplace(runs[r].layer, layers.size());
            if (added)
                layers.push_back(&runs[r].layer);
            content.append("/OC /L" + std::to_string(at->second) + " BDC\n");
        }
        for (const Piece& piece : pieces[r]) {
            GoOn(gate);
            if (piece.byCairo) {
                // Runs and pieces are walked in the order in which byCairo was filled, so the
                // counter meets the matching form. It is shown outside q ... Q, where the origin
                // is still the page's corner; inside, the shift to the top edge would displace it.
                content.append("/X" + std::to_string(form++) + " Do\n");
                continue;
            }
            content.begin();
            content.draw(page, piece.first, piece.last);
            content.end();
        }
        if (runs[r].hasLayer)
            content.append("EMC\n");
    }
    const int contentNumber = file.reserve();
    // The operators go once they are compressed.
    file.putStream(contentNumber, "/Filter /FlateDecode",
                   Deflate(content.takeOperators(), [&gate] { return gate.draw(0); }));

    std::string groups = "[";
    std::string properties;
    // The indexes match the /L names already written in the content, which the page's /Properties
    // ties to these groups.
    for (std::size_t g = 0; g < layers.size(); ++g) {
        const int number = file.reserve();
        file.put(number, "<< /Type /OCG /Name " + PdfTextString(*layers[g]) + " >>");
        groups += (g == 0 ? "" : " ") + Reference(number);
        properties += " /L" + std::to_string(g) + " " + Reference(number);
    }
    groups += ']';
    std::string states;
    // takeOperators() moved out just the text, so the opacities are still here. An opacity of 128
    // becomes 0.502, for strokes (/CA) and fills (/ca) alike.
    for (std::size_t a = 0; a < content.opacities().size(); ++a) {
        std::string alpha;
        AppendPdfNumber(alpha, content.opacities()[a] / 255.0);
        states += " /Qa" + std::to_string(a) + " << /CA " + alpha + " /ca " + alpha + " >>";
    }

    // Both numbers are taken before either object is written, because the page and the page tree
    // refer to each other.
    const int pageNumber = file.reserve();
    const int pagesNumber = file.reserve();
    std::string resources = "<<";
    if (!forms.empty())
        resources += " /XObject <<" + forms + " >>";
    if (!states.empty())
        resources += " /ExtGState <<" + states + " >>";
    if (!properties.empty())
        resources += " /Properties <<" + properties + " >>";
    resources += " >>";
    file.put(pageNumber,
             "<< /Type /Page /Parent " + Reference(pagesNumber) + " /MediaBox " + box + " /Contents " +
                 Reference(contentNumber) +
                 " /Group << /Type /Group /S /Transparency /I true /CS /DeviceRGB >> /Resources " +
                 resources + " >>");
    file.put(pagesNumber, "<< /Type /Pages /Kids [" + Reference(pageNumber) + "] /Count 1 >>");
    const int catalog = file.reserve();
    // One list serves three times: the groups that exist, the order a viewer shows them in, and
    // those visible on opening, which is all of them.
    file.put(catalog, "<< /Type /Catalog /Pages " + Reference(pagesNumber) + " /OCProperties << /OCGs " +
                          groups + " /D << /Order " + groups + " /ON " + groups + " >> >> >>");
    const int info = file.reserve();
    file.put(info, "<< /Creator (Quorlin host plot) /Producer (Quorlin host plot) /CreationDate " +
                       CreationDate() + " >>");
    return file.finish(catalog, info);
}

} // namespace

RenderResult WritePdfWithLayers(const Page& page, const std::string& utf8Path, const RenderOptions& options) {
    const std::vector<LayerRun> runs = CutIntoRuns(page);
    // Happens for a page without items: there is nothing to put on a layer, so the plain writer
    // makes the file.
    if (runs.empty()) {
        RenderOptions plain = options;
        plain.layersAsOptionalContent = false;
        return WritePdf(page, utf8Path, plain);
    }
    OutputGate gate(options.stopRequested, options.maxOutputBytes, 0);
    std::string written;
    // Stopped is no std::exception and needs its own handler; DrawFailure is one, so it has to be
    // caught before the general case.
    try {
        written = WriteLayered(page, runs, options, gate);
    } catch (const Stopped&) {
        return StoppedWriting();
    } catch (const DrawFailure& e) {
        return {false, PlotFailure(utf8Path, std::string("绘图库出错（") + e.what() + "）")};
    } catch (const std::exception& e) {
        // A stop during compression arrives here, since Deflate reports it as a runtime_error; the
        // gate tells it from a real failure.
        if (gate.stopped())
            return StoppedWriting();
        return {false, PlotFailure(utf8Path, std::string("生成分层 PDF 时出错（") + e.what() + "）")};
    }
    // The file is made whole in memory first: past the bound of its bytes it is not written.
    if (!gate.write(written.size()) || !gate.finish())
        return gate.stopped() ? StoppedWriting()
                              : RenderResult{false, PlotFailure(utf8Path, gate.bytesNote())};
    // The steps run in order and the first to fail skips the rest, so Commit is reached just when
    // all bytes were written.
    host::os::SafeFile file(utf8Path);
    if (!file.Open() || !file.Write(written) || !file.Commit())
        return {false, file.Message()};
    return {true, {}};
}

} // namespace host::plot
