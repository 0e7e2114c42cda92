#pragma once
// A static index of points for window queries: the points sorted by x into slabs of equal count,
// each slab sorted by y. Building takes n log n; a window query visits the slabs its x-range meets
// and, in each, only the points of its y-range.

#include <algorithm>
#include <cmath>
#include <vector>

class Point_Index {
public:
    struct Entry {
        double X;
        double Y;
        int Item;
    };

    explicit Point_Index(std::vector<Entry> entries) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.X < b.X; });
        const std::size_t count = entries.size();
        const std::size_t per_slab =
            std::max<std::size_t>(16, static_cast<std::size_t>(std::sqrt(static_cast<double>(count) * 16.0)));
        for (std::size_t first = 0; first < count; first += per_slab) {
            Slab slab;
            slab.Entries.assign(entries.begin() + static_cast<std::ptrdiff_t>(first),
                                entries.begin() +
                                    static_cast<std::ptrdiff_t>(std::min(count, first + per_slab)));
            slab.Min_X = slab.Entries.front().X;
            slab.Max_X = slab.Entries.back().X;
            std::sort(slab.Entries.begin(), slab.Entries.end(),
                      [](const Entry& a, const Entry& b) { return a.Y < b.Y; });
            m_slabs.push_back(std::move(slab));
        }
    }

    // Calls visit(item) for every point strictly inside the window, slab by slab.
    template <class Visit>
    void Query(double min_x, double max_x, double min_y, double max_y, Visit visit) const {
        for (const Slab& slab : m_slabs) {
            if (slab.Max_X <= min_x || slab.Min_X >= max_x)
                continue;
            auto it = std::upper_bound(slab.Entries.begin(), slab.Entries.end(), min_y,
                                       [](double y, const Entry& e) { return y < e.Y; });
            for (; it != slab.Entries.end() && it->Y < max_y; ++it) {
                if (it->X > min_x && it->X < max_x)
                    visit(it->Item);
            }
        }
    }

private:
    struct Slab {
        double Min_X = 0.0;
        double Max_X = 0.0;
        std::vector<Entry> Entries;
    };
    std::vector<Slab> m_slabs;
};
