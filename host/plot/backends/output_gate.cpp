#include "host/plot/backends/output_gate.h"

#include <utility>

namespace host::plot {

namespace {

// Output work (bytes written, items drawn, pixels painted) between two looks at the stop request:
// a thousand items, a megabyte or a million pixels, each a few milliseconds of writing. Not the
// walk's host::kWorkBetweenLooks, which counts units of walking.
constexpr std::uint64_t kOutputWorkBetweenLooks = std::uint64_t{1} << 20;
// What an item counts for beside its pixels.
constexpr std::uint64_t kWorkPerItem = 1024;

} // namespace

OutputGate::OutputGate(std::function<bool()> stopRequested, std::uint64_t maxBytes, std::uint64_t maxPaint)
    : mStopRequested(std::move(stopRequested)), mMaxBytes(maxBytes), mMaxPaint(maxPaint) {}

bool OutputGate::lookAfter(std::uint64_t work) {
    if (mStopped)
        return false;
    mSinceLook += work;
    if (mSinceLook >= kOutputWorkBetweenLooks) {
        mSinceLook = 0;
        mStopped = mStopRequested && mStopRequested();
    }
    return !mStopped;
}

bool OutputGate::draw(std::uint64_t paint) {
    if (mPaintFull || !lookAfter(kWorkPerItem + paint))
        return false;
    if (mMaxPaint != 0 && paint > mMaxPaint - mPaint) {
        mPaintFull = true;
        return false;
    }
    mPaint += paint;
    return true;
}

bool OutputGate::write(std::size_t bytes) {
    if (mBytesFull || !lookAfter(bytes))
        return false;
    if (mMaxBytes != 0 && bytes > mMaxBytes - mBytes) {
        mBytesFull = true;
        return false;
    }
    mBytes += bytes;
    return true;
}

bool OutputGate::work(std::uint64_t units) {
    return lookAfter(units);
}

bool OutputGate::finish() {
    if (!mStopped && mStopRequested)
        mStopped = mStopRequested();
    return !mStopped;
}

std::string OutputGate::bytesNote() const {
    constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
    return "输出文件已达上限（" +
           (mMaxBytes % kMegabyte == 0 ? std::to_string(mMaxBytes / kMegabyte) + " MB"
                                       : std::to_string(mMaxBytes) + " 字节") +
           "）";
}

std::string OutputGate::paintNote() const {
    if (!mPaintFull)
        return {};
    return "页面上的图形要画的像素已达上限（" + std::to_string(mMaxPaint) + " 个），其余内容未输出";
}

} // namespace host::plot
