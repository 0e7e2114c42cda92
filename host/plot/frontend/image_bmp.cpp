// Windows bitmaps: uncompressed 1, 4, 8 (with their colour table), 24 and 32 bits a pixel, bottom-up
// or top-down. Every offset and size is checked against the file before it is read.
#include "host/plot/frontend/image_file.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace host::plot {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;

// Assembles the value low byte first, whatever the host's byte order. The cast through unsigned
// char keeps bytes above 0x7F from sign-extending into the higher bits. Nothing is checked here:
// the caller must know that at + 4 lies within b.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

unsigned char Byte(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]);
}

} // namespace

bool DecodeBmp(std::string_view bytes, PagePixels& image) {
    // Covers the fixed-offset reads below, the furthest of which ends at byte 50.
    if (bytes.size() < kFileHeaderSize + 40)
        return false;
    const std::uint32_t dataOffset = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, 14);
    // The check above keeps this subtraction from wrapping, and the bound keeps the colour table's
    // start within the file.
    if (headerSize < 40 || headerSize > bytes.size() - kFileHeaderSize)
        return false;
    const auto width = static_cast<std::int32_t>(U32(bytes, 18));
    const auto signedHeight = static_cast<std::int32_t>(U32(bytes, 22));
    const unsigned bits = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    // A negative height marks top-down rows. INT32_MIN is refused because its magnitude does not
    // fit the int that image.height takes.
    if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN)
        return false;
    const bool topDown = signedHeight < 0;
    const long long height = std::llabs(static_cast<long long>(signedHeight));
    if (static_cast<long long>(width) * height > kMaxImagePixels)
        return false;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    if (!(indexed || bits == 24 || bits == 32) ||
        !(compression == kBiRgb || (compression == kBiBitfields && bits == 32)))
        return false;

    // Entries the file does not supply stay 0, so an index past the stored table gives a fully
    // transparent pixel instead of a read out of range.
    std::uint32_t palette[256] = {};
    if (indexed) {
        // Zero stands for a full table, and larger counts are cut to it: at 4 bits both 0 and 300
        // become 16.
        std::uint32_t used = U32(bytes, 46);
        const std::uint32_t full = 1u << bits;
        if (used == 0 || used > full)
            used = full;
        const std::size_t tableAt = kFileHeaderSize + headerSize;
        if (tableAt + 4ull * used > bytes.size())
            return false;
        for (std::uint32_t i = 0; i < used; ++i)
            palette[i] = 0xFF000000u | (U32(bytes, tableAt + 4 * i) & 0xFFFFFF);
    }
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, which take 16
    // bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap.
    if (dataOffset > bytes.size() || stride * static_cast<std::size_t>(height) > bytes.size() - dataOffset)
        return false;

    // The image is first touched here, so every refusal above leaves it as it was.
    image.width = width;
    image.height = static_cast<int>(height);
    image.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (long long y = 0; y < height; ++y) {
        const long long fileRow = topDown ? y : height - 1 - y;
        const std::size_t row = dataOffset + stride * static_cast<std::size_t>(fileRow);
        std::uint32_t* out =
            image.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            if (bits == 24) {
                out[x] = 0xFF000000u | Byte(bytes, row + 3 * ux + 2) << 16 |
                         Byte(bytes, row + 3 * ux + 1) << 8 | Byte(bytes, row + 3 * ux);
            } else if (bits == 32) {
                out[x] = 0xFF000000u | (U32(bytes, row + 4 * ux) & 0xFFFFFF);
            } else {
                const std::size_t bit = ux * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0; at 1 bit, x = 10 reads the second byte shifted by 5.
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (Byte(bytes, row + bit / 8) >> shift) & ((1u << bits) - 1);
                out[x] = palette[index];
            }
        }
    }
    return true;
}

} // namespace host::plot
