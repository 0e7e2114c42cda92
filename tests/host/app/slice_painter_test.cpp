// The view's painter (host/app/slice_painter.h): a page painted in slices of bounded work, the
// caller asked between two slices, ended at its bound or at the caller's stop.
#include "host/app/slice_painter.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace host::plot;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Item `i` of a page: zigzags of 100 points across the view (about a third of a slice each) and,
// between them, areas of a quarter of the view, in colours that change from item to item.
PagePrimitive Item(int i) {
    const auto colour = static_cast<PageRgb>(0x102030 * (i + 1) & 0xFFFFFF);
    if (i % 2 == 0) {
        PagePolyline zigzag;
        for (int k = 0; k < 100; ++k)
            zigzag.points.push_back({4.0 * k, k % 2 == 0 ? 10.0 + i : kHeight - 10.0 - i});
        zigzag.color = colour;
        return zigzag;
    }
    const double x = 10.0 * i, y = 5.0 * i;
    return PageFill{{{{x, y}, {x + 200, y}, {x + 200, y + 150}, {x, y + 150}}}, colour};
}

Page PageOf(int items) {
    Page page;
    page.widthMm = kWidth;
    page.heightMm = kHeight;
    for (int i = 0; i < items; ++i)
        page.items.push_back(Item(i));
    return page;
}

CairoPageSetup ViewSetup() {
    CairoPageSetup setup;
    setup.deviceHeight = kHeight;
    setup.thinnestLineMm = 1.0;
    return setup;
}

// An image of the view's size, white, and a context on it.
class Canvas {
public:
    Canvas()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight)),
          m_cr(cairo_create(m_surface)) {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }
    ~Canvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return m_cr; }
    std::vector<unsigned char> Pixels() const {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(m_surface)) * kHeight};
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// The picture of the page's first `count` items painted at once by the backends.
std::vector<unsigned char> Whole(const Page& page, std::size_t count) {
    const Canvas canvas;
    DrawPageItems(canvas.Context(), page, ViewSetup(), 0, count);
    return canvas.Pixels();
}

// How many of the page's first items `work` paints.
std::size_t ItemsOf(const Page& page, std::uint64_t work) {
    std::size_t count = 0;
    for (std::uint64_t sum = 0; count < page.items.size(); ++count) {
        sum += host::app::PaintWork(page.items[count], kWidth, kHeight);
        if (sum > work)
            break;
    }
    return count;
}

std::uint64_t WorkOf(const Page& page) {
    std::uint64_t work = 0;
    for (const PagePrimitive& item : page.items)
        work += host::app::PaintWork(item, kWidth, kHeight);
    return work;
}

TEST(SlicePainterTest, PaintsThePageInSlicesOfItsWorkAsTheBackendsPaintItWhole) {
    const Page page = PageOf(24);
    const std::uint64_t work = WorkOf(page);
    ASSERT_GT(work, 3 * host::app::kSliceWork);
    const Canvas canvas;
    int asked = 0;
    host::app::SlicePainter painter(canvas.Context(), page, ViewSetup(), kWidth, kHeight, [&asked] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(painter.Paint(true));
    const host::app::PaintCount& count = painter.Count();
    EXPECT_EQ(count.work, work);
    // Each slice but the last holds at least a slice's work.
    EXPECT_GT(count.slices, 1u);
    EXPECT_LE(count.slices, (work + host::app::kSliceWork - 1) / host::app::kSliceWork);
    EXPECT_EQ(asked, static_cast<int>(count.slices));
    EXPECT_FALSE(count.stopped);
    EXPECT_FALSE(count.bounded);
    EXPECT_TRUE(canvas.Pixels() == Whole(page, page.items.size()));
}

// The painting ends at its bound (between two items: the next one would pass it) or when the caller
// asks for a stop after a slice; the picture is that of the items painted by then.
TEST(SlicePainterTest, EndsAtItsBoundOrAtAStopWithThePictureOfWhatItPainted) {
    const Page page = PageOf(24);
    struct Case {
        const char* what;
        std::uint64_t mostWork;
        int stopAt; // the answer of `between` that asks for the stop (0: none)
        bool bounded;
    };
    const std::uint64_t bound = host::app::kSliceWork * 5 / 2;
    const Case cases[] = {
        {"bound", bound, 0, true},
        {"stop after the second slice", UINT64_MAX, 2, false},
    };
    for (const Case& c : cases) {
        const Canvas canvas;
        int asked = 0;
        host::app::SlicePainter painter(
            canvas.Context(), page, ViewSetup(), kWidth, kHeight, [&] { return ++asked == c.stopAt; },
            c.mostWork);
        EXPECT_TRUE(painter.Paint(true)) << c.what;
        const host::app::PaintCount& count = painter.Count();
        EXPECT_EQ(count.bounded, c.bounded) << c.what;
        EXPECT_EQ(count.stopped, !c.bounded) << c.what;
        if (!c.bounded) {
            EXPECT_EQ(count.slices, 2u);
        }
        const std::size_t painted = ItemsOf(page, count.work);
        ASSERT_LT(painted, page.items.size()) << c.what;
        if (c.bounded) {
            EXPECT_LE(count.work, c.mostWork);
            EXPECT_GT(count.work + host::app::PaintWork(page.items[painted], kWidth, kHeight), c.mostWork);
        }
        EXPECT_TRUE(canvas.Pixels() == Whole(page, painted)) << c.what;
        // Once ended it paints nothing more.
        const std::size_t slices = count.slices;
        EXPECT_TRUE(painter.Paint(true)) << c.what;
        EXPECT_EQ(painter.Count().slices, slices) << c.what;
    }
}

// While the walk adds items, only whole slices are painted, and the caller is asked at each call
// all the same; stopped, the items waiting (less than a slice) are painted still: the view keeps
// what was drawn.
TEST(SlicePainterTest, WhileThePageGrowsWholeSlicesArePaintedAndAStopPaintsWhatWaits) {
    Page page = PageOf(0);
    const Canvas canvas;
    int asked = 0;
    bool stop = false;
    host::app::SlicePainter painter(canvas.Context(), page, ViewSetup(), kWidth, kHeight, [&] {
        ++asked;
        return stop;
    });
    std::uint64_t added = 0;
    for (int i = 0; i < 12; ++i) {
        page.items.push_back(Item(static_cast<int>(page.items.size())));
        added += host::app::PaintWork(page.items.back(), kWidth, kHeight);
        const int before = asked;
        EXPECT_FALSE(painter.Paint(false));
        EXPECT_GE(asked, before + 1);
        // Whole slices only, and less than a slice waiting.
        const host::app::PaintCount& count = painter.Count();
        EXPECT_GE(count.work, count.slices * host::app::kSliceWork);
        EXPECT_LT(added - count.work, host::app::kSliceWork);
    }
    ASSERT_GT(painter.Count().slices, 0u);
    ASSERT_LT(painter.Count().work, added);
    stop = true;
    page.items.push_back(Item(static_cast<int>(page.items.size())));
    EXPECT_TRUE(painter.Paint(false));
    EXPECT_TRUE(painter.Count().stopped);
    EXPECT_TRUE(canvas.Pixels() == Whole(page, page.items.size()));
}

} // namespace
