#pragma once
// What a page takes in memory until it is written: what its items hold beside their places in the
// page's array, and what the output the page goes to keeps of each item meanwhile. The frontend adds
// these up as it makes the page, against the page's memory bound. The figures per item were
// measured for each output (docs/BENCHMARKS.md tells how) and are rounded up.

#include "host/plot/backends/backend.h"

#include <cstddef>
#include <set>

namespace host::plot {

// How an output keeps a page's items until the page is written.
enum class PageOutput {
    Raster,     // PNG, JPG, the view: each item is drawn straight onto the pixels and dropped
    Cairo,      // PDF without layers and EPS: cairo records every drawing call of the page
    LayeredPdf, // PDF with layers: lines and areas as content text, texts and pictures by cairo
    Hpgl,       // PLT: the commands as text
};

// The output a page of `kind` written with `options` goes to.
PageOutput PageOutputOf(OutputKind kind, const RenderOptions& options);

// Adds up a page's memory item by item, as the items are appended.
class PageMemory {
public:
    PageMemory(PageOutput output, bool textAsGeometry) : mOutput(output), mTextAsGeometry(textAsGeometry) {}

    // Counts `item`, appended right after `previous` (null for the page's first item). A picture's
    // pixels count once, at their first image.
    void add(const PagePrimitive& item, const PagePrimitive* previous);
    // What a picture of `width` x `height` pixels counts at its first image: its pixels and what
    // the output keeps of them.
    std::size_t pictureBytes(int width, int height) const;
    void add(const PageLayerRun& run);
    std::size_t bytes() const { return mBytes; }

private:
    std::size_t outputBytes(const PagePrimitive& item, const PagePrimitive* previous);

    PageOutput mOutput;
    bool mTextAsGeometry;
    std::size_t mBytes = 0;
    // The points of the lines stroked together so far, up to the last one.
    std::size_t mJoinedPoints = 0;
    // The last item is a text or a picture of the layer's run going on: the next one of them is
    // drawn in the same stretch.
    bool mInStretch = false;
    std::set<const PagePixels*> mPictures;
};

} // namespace host::plot
