// What a page's memory bound counts for a text or a picture by where it stands: the PDF with layers
// has cairo draw each stretch of texts and pictures between lines and areas (and each layer's run)
// as a page of a document of its own, some ten kilobytes whatever the stretch holds
// (tests/bench/bench_page_memory.cpp, "stretches"); a text that follows another in its stretch
// costs only itself. The other outputs keep no such pages.
#include "host/plot/backends/page_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace host::plot;

namespace {

PageText Label() {
    PageText text;
    text.position = {10, 10};
    text.emSizeMm = 2.5;
    text.text = u"380";
    return text;
}

PageImage Picture() {
    auto pixels = std::make_shared<PagePixels>();
    pixels->width = pixels->height = 2;
    pixels->argb.assign(4, 0xFF000000u);
    return PageImage{pixels, {10, 10}, {20, 0}, {0, 20}, {}};
}

// The bytes `item` adds to `memory` after `previous`.
std::size_t Added(PageMemory& memory, const PagePrimitive& item, const PagePrimitive* previous) {
    const std::size_t before = memory.bytes();
    memory.add(item, previous);
    return memory.bytes() - before;
}

struct Output {
    PageOutput output;
    std::size_t stretch;
};

class PageMemoryTest : public ::testing::TestWithParam<Output> {};

TEST_P(PageMemoryTest, AStretchOfTextsAndPicturesCountsThePageTheOutputDrawsItOn) {
    for (const PagePrimitive& item : {PagePrimitive(Label()), PagePrimitive(Picture())}) {
        PageMemory memory(GetParam().output, false);
        const PagePrimitive line = PagePolyline{{{0, 0}, {1, 1}}, false, 0.25, 0};
        const PagePrimitive area = PageFill{{{{0, 0}, {1, 0}, {1, 1}}}, 0};
        // A picture's pixels count at its first image.
        memory.add(item, nullptr);
        memory.add(line, &item);
        const std::size_t first = Added(memory, item, &line);
        const std::size_t next = Added(memory, item, &item);
        EXPECT_EQ(first - next, GetParam().stretch);
        memory.add(area, &item);
        EXPECT_EQ(Added(memory, item, &area), first);
        memory.add(PageLayerRun{0, "标注"});
        EXPECT_EQ(Added(memory, item, &item), first);
    }
}

std::string OutputName(const ::testing::TestParamInfo<Output>& info) {
    static const char* const names[] = {"Raster", "Cairo", "LayeredPdf", "Hpgl"};
    return names[static_cast<int>(info.param.output)];
}

INSTANTIATE_TEST_SUITE_P(Outputs, PageMemoryTest,
                         ::testing::Values(Output{PageOutput::LayeredPdf, 10'240},
                                           Output{PageOutput::Cairo, 0}, Output{PageOutput::Raster, 0},
                                           Output{PageOutput::Hpgl, 0}),
                         OutputName);

} // namespace
