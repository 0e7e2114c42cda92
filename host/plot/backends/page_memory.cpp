#include "host/plot/backends/page_memory.h"

#include "host/plot/backends/page_strokes.h"

#include <algorithm>
#include <cstdint>

namespace host::plot {

namespace {

// What the allocator keeps beside each block it gives.
constexpr std::size_t kPerAllocation = 16;

// What an output keeps of an item until its page is written: a drawing call of its own (a line not
// stroked together with the one before it, an area, a text, a picture), each point of a line or an
// area, each character of a text (drawn as glyphs or as their outlines), a picture's pixels once,
// and a stretch of texts and pictures that follow a line or an area (or start a layer's run).
struct OutputCosts {
    std::size_t strokeCall;
    std::size_t fillCall;
    std::size_t textCall;
    std::size_t imageCall;
    std::size_t perPoint;
    std::size_t perCharacter;
    std::size_t perOutlineCharacter;
    std::size_t perPixel;
    std::size_t perStretch;
};

// Drawn onto the pixels as they come: nothing is kept.
constexpr OutputCosts kRaster{0, 0, 0, 0, 0, 0, 0, 0, 0};
// cairo's recording of the page's calls: about a kilobyte a call (its pattern, matrices and path
// header), 10 bytes a point, 250 for a glyph's outline; a picture is one surface, its copies a few
// hundred bytes each. A glyph takes 24 bytes in a short text, and 36 in the long lines of a
// multiline text of Chinese words as the host program allocates them (its cluster and its UTF-8
// bytes beside it): 36.
constexpr OutputCosts kCairo{1008, 880, 1024, 336, 12, 36, 264, 8, 0};
// The lines' and areas' operators as text (about 18 characters a point, in a string that grows by
// doubling) until they are compressed; texts and pictures as cairo records them, its document
// read again by qpdf and copied into the file, each stretch of them a page of that document (some
// ten kilobytes, whatever it holds).
constexpr OutputCosts kLayeredPdf{8, 0, 1024, 672, 46, 36, 672, 8, 10'240};
// The commands go to the file as they are made.
constexpr OutputCosts kHpgl{0, 0, 0, 0, 0, 0, 0, 0, 0};

const OutputCosts& CostsOf(PageOutput output) {
    switch (output) {
    case PageOutput::Raster:
        break;
    case PageOutput::Cairo:
        return kCairo;
    case PageOutput::LayeredPdf:
        return kLayeredPdf;
    case PageOutput::Hpgl:
        return kHpgl;
    }
    return kRaster;
}

// What a string holds beside itself: nothing while it fits in the object (as an empty one does).
template <class String> std::size_t HeldBytes(const String& text) {
    static const std::size_t inObject = String().capacity();
    return text.capacity() <= inObject
               ? 0
               : (text.capacity() + 1) * sizeof(typename String::value_type) + kPerAllocation;
}

template <class T> std::size_t HeldBytes(const std::vector<T>& items) {
    return items.capacity() > 0 ? items.capacity() * sizeof(T) + kPerAllocation : 0;
}

std::size_t HeldBytes(const std::vector<PageClipRegion>& clips) {
    std::size_t bytes = HeldBytes<PageClipRegion>(clips);
    for (const PageClipRegion& region : clips)
        bytes += HeldBytes(region.polygon);
    return bytes;
}

// What a primitive holds beside its place in the page's array (a picture's pixels apart).
std::size_t HeldBytes(const PagePrimitive& item) {
    if (const auto* line = std::get_if<PagePolyline>(&item))
        return HeldBytes(line->points);
    if (const auto* fill = std::get_if<PageFill>(&item)) {
        std::size_t bytes = HeldBytes(fill->loops);
        for (const std::vector<PagePoint>& loop : fill->loops)
            bytes += HeldBytes(loop);
        return bytes;
    }
    if (const auto* text = std::get_if<PageText>(&item))
        return HeldBytes(text->text) + HeldBytes(text->font.path) + HeldBytes(text->clips);
    return HeldBytes(std::get<PageImage>(item).clips);
}

// A clipped text's or picture's clip is a path of its own, as an area's.
std::size_t ClipCallBytes(const std::vector<PageClipRegion>& clips, const OutputCosts& costs) {
    std::size_t bytes = 0;
    for (const PageClipRegion& region : clips)
        bytes += costs.fillCall + region.polygon.size() * costs.perPoint;
    return bytes;
}

} // namespace

PageOutput PageOutputOf(OutputKind kind, const RenderOptions& options) {
    switch (kind) {
    case OutputKind::Pdf:
        return options.layersAsOptionalContent ? PageOutput::LayeredPdf : PageOutput::Cairo;
    case OutputKind::Eps:
        return PageOutput::Cairo;
    case OutputKind::Plt:
        return PageOutput::Hpgl;
    case OutputKind::Png:
    case OutputKind::Jpg:
    case OutputKind::Dwf:
        break;
    }
    return PageOutput::Raster;
}

std::size_t PageMemory::outputBytes(const PagePrimitive& item, const PagePrimitive* previous) {
    const OutputCosts& costs = CostsOf(mOutput);
    const bool texture = std::holds_alternative<PageText>(item) || std::holds_alternative<PageImage>(item);
    const std::size_t stretch = texture && !mInStretch ? costs.perStretch : 0;
    mInStretch = texture;
    if (const auto* line = std::get_if<PagePolyline>(&item)) {
        // Stroked together with the lines before it as the writers join them (page_strokes.h).
        const auto* before = previous != nullptr ? std::get_if<PagePolyline>(previous) : nullptr;
        const bool joined = before != nullptr && StrokeTogether(*before, *line, kThinnestVectorLineMm) &&
                            mJoinedPoints + line->points.size() <= kMostJoinedPoints;
        mJoinedPoints = (joined ? mJoinedPoints : 0) + line->points.size();
        return (joined ? 0 : costs.strokeCall) + line->points.size() * costs.perPoint;
    }
    mJoinedPoints = 0;
    if (const auto* fill = std::get_if<PageFill>(&item)) {
        std::size_t bytes = costs.fillCall;
        for (const std::vector<PagePoint>& loop : fill->loops)
            bytes += loop.size() * costs.perPoint;
        return bytes;
    }
    if (const auto* text = std::get_if<PageText>(&item))
        return stretch + costs.textCall +
               text->text.size() * (mTextAsGeometry ? costs.perOutlineCharacter : costs.perCharacter) +
               ClipCallBytes(text->clips, costs);
    return stretch + costs.imageCall + ClipCallBytes(std::get<PageImage>(item).clips, costs);
}

std::size_t PageMemory::pictureBytes(int width, int height) const {
    const std::size_t pixels =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    // The pixels, in their block beside the shared count, and what the output keeps of them.
    return sizeof(PagePixels) + 3 * kPerAllocation +
           pixels * (sizeof(std::uint32_t) + CostsOf(mOutput).perPixel);
}

void PageMemory::add(const PagePrimitive& item, const PagePrimitive* previous) {
    mBytes += HeldBytes(item) + outputBytes(item, previous);
    const auto* image = std::get_if<PageImage>(&item);
    if (image != nullptr && image->pixels && mPictures.insert(image->pixels.get()).second)
        mBytes += pictureBytes(image->pixels->width, image->pixels->height);
}

void PageMemory::add(const PageLayerRun& run) {
    mInStretch = false;
    // The layered PDF marks each run and keeps its stretches of items apart (about 100 bytes).
    constexpr std::size_t kLayeredRunBytes = 128;
    mBytes += HeldBytes(run.name) + (mOutput == PageOutput::LayeredPdf ? kLayeredRunBytes : 0);
}

} // namespace host::plot
