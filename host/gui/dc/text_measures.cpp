/*
 * Measures text widths through Qt and adds each measurement to two program-wide counters, which
 * can be read back as a pair.
 */
#include "host/gui/dc/text_measures.h"

#include "host/gui/dc/cdc_internal.h"

#include <QFontMetrics>
#include <QString>

#include <atomic>

namespace host::gui::dc {

namespace {

std::atomic<std::uint64_t> gTexts{0};
std::atomic<std::uint64_t> gCharacters{0};

} // namespace

// The loads are separate, so a measurement on another thread may show in one number only.
TextMeasures TextMeasured() {
    return {gTexts.load(std::memory_order_relaxed), gCharacters.load(std::memory_order_relaxed)};
}

int MeasureText(const QFontMetrics& metrics, const QString& text) {
    gTexts.fetch_add(1, std::memory_order_relaxed);
    gCharacters.fetch_add(static_cast<std::uint64_t>(text.size()), std::memory_order_relaxed);
    return metrics.horizontalAdvance(text);
}

} // namespace host::gui::dc
