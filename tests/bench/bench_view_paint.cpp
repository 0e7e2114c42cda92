// The painting work the view counts against the time its painting takes, item kind by item kind:
// paints COUNT items of each kind onto an image the size of a view (1024 x 540 pixels) with the
// view's painter (host/app/slice_painter.h), without its bound, and prints for each kind the work
// counted (host/app/paint_work.h), the processor time and the nanoseconds a unit of work took. The
// figures of host/app/paint_work.h are set so that a unit takes about as long whatever the kind
// (see docs/BENCHMARKS.md).
//
//   bench_view_paint [COUNT]      (default 2,000)

#include "host/app/paint_work.h"
#include "host/app/slice_painter.h"
#include "host/db/text/font_map.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace host::plot;

constexpr int kWidth = 1024;
constexpr int kHeight = 540;

struct Kind {
    const char* name;
    // The item `i` of the page.
    std::function<PagePrimitive(long i)> item;
    // Items of this kind painted for one of the COUNT given.
    long per;
};

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_view_paint [COUNT]\n");
        return 2;
    }
    auto pixels = std::make_shared<PagePixels>();
    pixels->width = pixels->height = 512;
    pixels->argb.resize(512 * 512);
    for (std::size_t i = 0; i < pixels->argb.size(); ++i)
        pixels->argb[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    const std::shared_ptr<const PagePixels> picture = std::move(pixels);
    const host::text::FontFile font =
        host::text::MatchFontFile("DejaVu Sans", false, false, false).value_or(host::text::FontFile{});
    // Places spread over the view.
    const auto x = [](long i) { return 20.0 + static_cast<double>(i * 37 % 980); };
    const auto y = [](long i) { return 20.0 + static_cast<double>(i * 53 % 500); };
    const auto text = [&](long i, double em, const std::u16string& letters) {
        PageText t;
        t.position = {x(i), y(i)};
        t.emSizeMm = em;
        t.text = letters;
        t.font = font;
        return PagePrimitive(std::move(t));
    };
    const std::vector<Kind> kinds = {
        {"dots (lines half a pixel long)",
         [&](long i) {
             return PagePolyline{{{x(i), y(i)}, {x(i) + 0.3, y(i) + 0.4}}};
         },
         100},
        {"lines 100 pixels long",
         [&](long i) {
             const double a = static_cast<double>(i) * 0.7;
             return PagePolyline{{{x(i), y(i)}, {x(i) + 100 * std::cos(a), y(i) + 100 * std::sin(a)}}};
         },
         20},
        {"lines across the view",
         [&](long i) {
             return PagePolyline{{{0, y(i)}, {kWidth, kHeight - y(i)}}};
         },
         4},
        {"wide lines (5 pixels) 100 long",
         [&](long i) {
             return PagePolyline{{{x(i), y(i)}, {x(i) + 100, y(i) + 30}}, false, 5.0};
         },
         10},
        {"polylines of 1,000 points",
         [&](long i) {
             PagePolyline line;
             for (int k = 0; k < 1000; ++k)
                 line.points.push_back({x(i) + k % 50, y(i) + (k % 2) * 3.0 + k / 50});
             return line;
         },
         1},
        {"areas filling the view",
         [](long i) {
             const double d = static_cast<double>(i % 7);
             return PageFill{{{{-d, -d}, {kWidth + d, -2 * d}, {kWidth + 2 * d, kHeight + d}, {-d, kHeight}}},
                             static_cast<PageRgb>(0x00A000 + i % 64)};
         },
         1},
        {"areas 5 pixels across",
         [&](long i) {
             return PageFill{{{{x(i), y(i)}, {x(i) + 5, y(i)}, {x(i) + 5, y(i) + 5}, {x(i), y(i) + 5}}},
                             0x00A000};
         },
         50},
        {"texts of 60 letters, 10 pixels",
         [&](long i) { return text(i, 10, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567"); },
         2},
        {"texts of 6 letters, 150 pixels", [&](long i) { return text(i, 150, u"ABCDEF"); }, 1},
        {"pictures filling the view",
         [&](long) {
             return PageImage{picture, {0, 0}, {kWidth, 0}, {0, kHeight}};
         },
         1},
        {"pictures 20 pixels across",
         [&](long i) {
             return PageImage{picture, {x(i), y(i)}, {20, 0}, {0, 20}};
         },
         10},
    };
    std::printf("%-34s %10s %14s %12s %12s %10s\n", "kind", "items", "work", "processor s", "us an item",
                "ns a unit");
    for (const Kind& kind : kinds) {
        Page page;
        page.widthMm = kWidth;
        page.heightMm = kHeight;
        const long items = count * kind.per;
        for (long i = 0; i < items; ++i)
            page.items.push_back(kind.item(i));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        CairoPageSetup setup;
        setup.deviceHeight = kHeight;
        setup.thinnestLineMm = 1.0;
        const double start = ProcessorSeconds();
        host::app::SlicePainter painter(cr, page, setup, kWidth, kHeight, {}, UINT64_MAX);
        painter.Paint(true);
        const double seconds = ProcessorSeconds() - start;
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        const double work = static_cast<double>(painter.Count().work);
        std::printf("%-34s %10ld %14.0f %12.3f %12.3f %10.1f\n", kind.name, items, work, seconds,
                    seconds * 1e6 / static_cast<double>(items), seconds * 1e9 / work);
    }
    return 0;
}
