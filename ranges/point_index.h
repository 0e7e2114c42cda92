#pragma once
// A static index of points for window queries: the points sorted by x into slabs of equal count,
// each slab sorted by y. Building takes n log n; a window query visits the slabs its x-range meets
// and, in each, only the points of its y-range.

#include "host/base/huge_page_allocator.h"
#include "ranges/flag_sort.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

class Point_Index {
public:
    struct Entry {
        double X;
        double Y;
        int Item;
    };
    // The points of a whole drawing are many: their array comes in huge pages where offered.
    using Entries = std::vector<Entry, host::HugePageAllocator<Entry>>;

    // Sorts the points by x, then each slab of them by y, in place in the one array. The points
    // come with coordinates that are numbers (no NaN).
    explicit Point_Index(Entries entries) : m_entries(std::move(entries)) {
        Flag_Sort(m_entries.data(), m_entries.data() + m_entries.size(), [](const Entry& e) { return e.X; });
        const std::size_t count = m_entries.size();
        const std::size_t per_slab =
            std::max<std::size_t>(16, static_cast<std::size_t>(std::sqrt(static_cast<double>(count) * 16.0)));
        for (std::size_t first = 0; first < count; first += per_slab) {
            const std::size_t last = std::min(count, first + per_slab);
            m_slabs.push_back({m_entries[first].X, m_entries[last - 1].X, first, last});
            Flag_Sort(m_entries.data() + first, m_entries.data() + last, [](const Entry& e) { return e.Y; });
        }
    }

    // Calls visit(item) for every point strictly inside the window, slab by slab.
    template <class Visit>
    void Query(double min_x, double max_x, double min_y, double max_y, Visit visit) const {
        for (const Slab& slab : m_slabs) {
            if (slab.Max_X <= min_x || slab.Min_X >= max_x)
                continue;
            const auto end = m_entries.begin() + static_cast<std::ptrdiff_t>(slab.Last);
            auto it = std::upper_bound(m_entries.begin() + static_cast<std::ptrdiff_t>(slab.First), end,
                                       min_y, [](double y, const Entry& e) { return y < e.Y; });
            for (; it != end && it->Y < max_y; ++it) {
                if (it->X > min_x && it->X < max_x)
                    visit(it->Item);
            }
        }
    }

private:
    // A run of the array, sorted by y, whose points lie from Min_X to Max_X.
    struct Slab {
        double Min_X = 0.0;
        double Max_X = 0.0;
        std::size_t First = 0;
        std::size_t Last = 0;
    };
    Entries m_entries;
    std::vector<Slab> m_slabs;
};
