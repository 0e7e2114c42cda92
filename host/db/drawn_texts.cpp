/*
 * Lays out a multiline text once per object slot while memory lasts: a lookup comes first, then a
 * new layout is measured and either stored in the map or put in the single spare place.
 */
#include "host/db/drawn_texts.h"

#include "host/db/entities/mtext.h"

namespace host {

namespace {

// What a layout takes: its spans, the characters of their texts and the names of their fonts.
std::size_t BytesOf(const std::vector<ent::PlacedSpan>& spans) {
    // Capacities count, not sizes, since reserved room takes memory too.
    std::size_t bytes = spans.capacity() * sizeof(ent::PlacedSpan);
    for (const ent::PlacedSpan& placed : spans) {
        const text::FontSpec& font = placed.span.format.font;
        bytes += (placed.span.text.capacity() + font.fileName.capacity() + font.bigFontFileName.capacity() +
                  font.typeface.capacity()) *
                 sizeof(char16_t);
    }
    return bytes;
}

} // namespace

const std::vector<ent::PlacedSpan>& DrawnTexts::spans(const AcDbMText& mtext) {
    const ObjectSlot* slot = mtext.objectId().slot();
    if (slot != nullptr)
        if (const auto kept = m_kept.find(slot); kept != m_kept.end())
            return kept->second;
    std::vector<ent::PlacedSpan> spans = ent::LayOutMText(mtext, ent::MTextBaseFormat(mtext));
    const std::size_t bytes = BytesOf(spans);
    // m_bytes never exceeds the limit, so this unsigned subtraction cannot wrap. With 15 of the 16
    // megabytes taken, a 2 megabyte layout is not kept, but a later small one still can be.
    if (slot == nullptr || bytes > kMostKeptTextBytes - m_bytes) {
        m_unkept = std::move(spans);
        return m_unkept;
    }
    m_bytes += bytes;
    // Growth of the map does not move its elements, so the returned reference stays good.
    return m_kept.emplace(slot, std::move(spans)).first->second;
}

} // namespace host
