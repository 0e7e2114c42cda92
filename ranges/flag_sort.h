#pragma once
// An in-place sort of records by a floating-point key for large arrays: American flag sort on the
// bytes of an integer that orders as the number, from the highest byte down, with runs of up to 48
// records finished by insertion. It needs no memory beyond its counters and does no comparisons of
// records that mispredict, which is what a comparison sort of a hundred thousand points mostly
// spends its time on. Records of equal keys (-0 and +0 are equal) end up in no particular order;
// keys must not be NaN.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace flag_sort_detail {

// An unsigned key in the order of the number: -0 as +0.
inline std::uint64_t Ordered_Bits(double value) {
    if (value == 0.0)
        return std::uint64_t{1} << 63;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

template <class Record, class Key> void Insertion_Sort(Record* first, Record* last, Key key) {
    for (Record* i = first + (first != last ? 1 : 0); i < last; ++i) {
        Record held = std::move(*i);
        const double at = key(held);
        Record* j = i;
        for (; j != first && at < key(*(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(held);
    }
}

template <class Record, class Key> void Sort_From_Byte(Record* first, Record* last, Key key, int byte) {
    constexpr std::ptrdiff_t Small = 48;
    for (;;) {
        if (last - first <= Small || byte < 0) {
            Insertion_Sort(first, last, key);
            return;
        }
        const int shift = 8 * byte;
        const auto digit = [&](const Record& record) {
            return static_cast<std::size_t>((Ordered_Bits(key(record)) >> shift) & 0xFF);
        };
        std::array<std::size_t, 256> count{};
        for (Record* p = first; p != last; ++p)
            ++count[digit(*p)];
        // One bucket holds them all: the next byte decides.
        if (count[digit(*first)] == static_cast<std::size_t>(last - first)) {
            --byte;
            continue;
        }
        std::array<std::size_t, 257> start{};
        for (std::size_t b = 0; b < 256; ++b)
            start[b + 1] = start[b] + count[b];
        std::array<std::size_t, 256> next{};
        for (std::size_t b = 0; b < 256; ++b)
            next[b] = start[b];
        for (std::size_t b = 0; b < 256; ++b) {
            while (next[b] < start[b + 1]) {
                const std::size_t d = digit(first[next[b]]);
                if (d == b)
                    ++next[b];
                else
                    std::swap(first[next[b]], first[next[d]++]);
            }
        }
        for (std::size_t b = 0; b < 256; ++b)
            if (count[b] > 1)
                Sort_From_Byte(first + start[b], first + start[b + 1], key, byte - 1);
        return;
    }
}

} // namespace flag_sort_detail

// Sorts first..last by key(record), smallest first.
template <class Record, class Key> void Flag_Sort(Record* first, Record* last, Key key) {
    flag_sort_detail::Sort_From_Byte(first, last, key, 7);
}
