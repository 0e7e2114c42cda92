// The memory a page and its output take, item kind by item kind: makes an A3 page of COUNT items of
// one kind, writes it to one output, and prints the process's peak resident memory before the
// page, once it is made and once it is written, beside what the page's memory bound counts for it.
// The figures per item in host/plot/backends/page_memory.cpp come from runs of this program (see
// docs/BENCHMARKS.md), under valgrind --tool=massif as well.
//
//   bench_page_memory KIND COUNT OUTPUT FILE
//
// KIND: lines (short lines of one colour and width, stroked together), colours (short lines of
// alternating colours, each stroked by itself), fills (squares), texts (60 letters each),
// outlines (the same texts drawn as their outlines), images (copies of one 512 x 512 picture),
// stretches (a short line and a text of 60 letters in turn: each text a stretch of its own).
// OUTPUT: pdf, layers (PDF with layers), eps, png, jpg, plt.

#include "host/db/text/font_map.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/page_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace host::plot;

// The process's peak resident memory so far, in MB.
double PeakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: bench_page_memory lines|colours|fills|texts|outlines|images|stretches COUNT "
                         "pdf|layers|eps|png|jpg|plt FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return Usage();
    const std::string kind = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    const std::string output = argv[3];
    const std::string path = argv[4];
    RenderOptions options;
    OutputKind outputKind = OutputKind::Pdf;
    if (output == "layers")
        options.layersAsOptionalContent = true;
    else if (output == "eps")
        outputKind = OutputKind::Eps;
    else if (output == "png")
        outputKind = OutputKind::Png;
    else if (output == "jpg")
        outputKind = OutputKind::Jpg;
    else if (output == "plt")
        outputKind = OutputKind::Plt;
    else if (output != "pdf")
        return Usage();
    options.textAsGeometry = kind == "outlines";
    // A3 at 200 dots an inch.
    options.raster = {PixelsAtDpi(420, 200), PixelsAtDpi(297, 200)};

    const double before = PeakMb();
    Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    if (options.layersAsOptionalContent)
        page.layerRuns.push_back({0, "0"});
    PageMemory memory(PageOutputOf(outputKind, options), options.textAsGeometry);
    auto pixels = std::make_shared<PagePixels>();
    pixels->width = pixels->height = 512;
    pixels->argb.resize(512 * 512);
    for (std::size_t i = 0; i < pixels->argb.size(); ++i)
        pixels->argb[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    const std::shared_ptr<const PagePixels> shared = std::move(pixels);
    const std::optional<host::text::FontFile> font =
        host::text::MatchFontFile("DejaVu Sans", false, false, false);
    for (long i = 0; i < count; ++i) {
        // A grid of 2,000 columns 0.2 mm apart, rows 0.198 mm apart over the page's height.
        const double x = 10 + (i % 2000) * 0.2, y = 1 + (i / 2000 % 1500) * 0.198;
        if (kind == "lines" || kind == "colours") {
            page.items.emplace_back(PagePolyline{{{x, y}, {x + 0.1, y + 0.05}},
                                                 false,
                                                 0.25,
                                                 kind == "colours" && i % 2 != 0 ? 0xFF0000u : 0x0000FFu});
        } else if (kind == "fills") {
            page.items.emplace_back(
                PageFill{{{{x, y}, {x + 0.1, y}, {x + 0.1, y + 0.1}, {x, y + 0.1}}}, 0x00A000});
        } else if (kind == "stretches" && i % 2 == 0) {
            page.items.emplace_back(PagePolyline{{{x, y}, {x + 0.1, y + 0.05}}, false, 0.25, 0x0000FFu});
        } else if (kind == "texts" || kind == "outlines" || kind == "stretches") {
            PageText text;
            text.position = {x, y};
            text.emSizeMm = 2.5;
            text.text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
            text.font = font.value_or(host::text::FontFile{});
            page.items.emplace_back(std::move(text));
        } else if (kind == "images") {
            page.items.emplace_back(PageImage{shared, {50, 50}, {100, 0}, {0, 100}});
        } else {
            return Usage();
        }
        memory.add(page.items.back(), page.items.size() > 1 ? &page.items[page.items.size() - 2] : nullptr);
    }
    const double counted =
        static_cast<double>(memory.bytes() + page.items.capacity() * sizeof(PagePrimitive)) / (1 << 20);
    const double made = PeakMb();
    const RenderResult written = RenderPage(page, outputKind, path, options);
    const double peak = PeakMb();
    std::printf("%s x %ld to %s: counted %.1f MB; peak: before %.1f MB, page made %.1f MB, written %.1f "
                "MB%s\n",
                kind.c_str(), count, output.c_str(), counted, before, made, peak,
                written.ok ? "" : (" (failed: " + written.message + ")").c_str());
    return written.ok ? 0 : 1;
}
