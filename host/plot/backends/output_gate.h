#pragma once
// The output stage's bounds, shared by every backend while it writes a page: the bytes the output
// writes count against a bound, the pixels a raster output paints against another, and the stop
// request (Esc) is looked at every so many items, pixels and bytes. A writer asks before each item
// it draws and before each piece of bytes it writes; once an answer is no, it draws and writes
// nothing more of the page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace host::plot {

// The bytes one page's output may write: a gigabyte, some thirty seconds of the slowest output
// (glyph outlines as plotter commands).
inline constexpr std::uint64_t kMaxOutputBytes = std::uint64_t{1} << 30;

class OutputGate {
public:
    // A bound of 0 bounds nothing.
    OutputGate(std::function<bool()> stopRequested, std::uint64_t maxBytes, std::uint64_t maxPaint);

    // Whether an item whose painting costs `paint` (page_paint.h; 0 for outputs that paint no
    // pixels) may be drawn; counted when it may.
    bool draw(std::uint64_t paint);
    // Whether `bytes` more may be written; counted when they may.
    bool write(std::size_t bytes);
    // Whether the drawing of an item may go on after `units` more of its work (a text's glyphs
    // outlined, about a unit an edge or point): counted towards the next look at the stop, so that
    // Esc is seen inside an item that costs much.
    bool work(std::uint64_t units);
    // The last look at the stop request, once the page is written and before its file takes the
    // target's place: an Esc pressed while a short page was written ends it too. False when stopped.
    bool finish();

    // The stop request answered yes: the page is not to be written.
    bool stopped() const { return mStopped; }
    // The bytes reached their bound.
    bool bytesFull() const { return mBytesFull; }
    // The painting reached its bound.
    bool paintFull() const { return mPaintFull; }
    std::uint64_t bytes() const { return mBytes; }

    // "输出文件已达上限（1024 MB）": what a writer that keeps its file says it left out, and the
    // reason one that cannot keep it fails with.
    std::string bytesNote() const;
    // What the painting's bound left out, when it ended the drawing; else empty.
    std::string paintNote() const;

private:
    // Asks the stop request when enough work has passed since the last look.
    bool lookAfter(std::uint64_t work);

    std::function<bool()> mStopRequested;
    std::uint64_t mMaxBytes;
    std::uint64_t mMaxPaint;
    std::uint64_t mBytes = 0;
    std::uint64_t mPaint = 0;
    std::uint64_t mSinceLook = 0;
    bool mStopped = false;
    bool mBytesFull = false;
    bool mPaintFull = false;
};

} // namespace host::plot
