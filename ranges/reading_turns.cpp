#include "ranges/reading_turns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr std::size_t Steps = 10;

// The doubles in their order as unsigned numbers, and back.
std::uint64_t Key_Of(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return bits >> 63 != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

double Value_Of(std::uint64_t key) {
    return std::bit_cast<double>(key >> 63 != 0 ? key & ~(std::uint64_t{1} << 63) : ~key);
}

// The highest band edge at which the box still pulls the band down to its own low edge: the box
// must reach more than the fraction of its height above the band's edge (high - edge > fraction x
// height), and that difference only grows as the edge falls, so every edge between the box's low
// edge and this one does. Searched over the doubles themselves, so that it answers exactly as the
// growth test does.
double Reach_Of(const Turned_Edges& edges, double fraction) {
    const double share = fraction * (edges.High - edges.Low);
    std::uint64_t reaching = Key_Of(-Infinity);
    std::uint64_t short_of = Key_Of(Infinity);
    while (short_of - reaching > 1) {
        const std::uint64_t middle = reaching + (short_of - reaching) / 2;
        if (edges.High - Value_Of(middle) > share)
            reaching = middle;
        else
            short_of = middle;
    }
    return Value_Of(reaching);
}

// One axis's boxes by place: sorted by their low edge, highest first, the lower number first on a
// tie.
struct Sorted_Axis {
    Sorted_Axis(const std::vector<Turned_Edges>& edges, double fraction) {
        const std::size_t count = edges.size();
        Box.resize(count);
        std::iota(Box.begin(), Box.end(), 0);
        std::sort(Box.begin(), Box.end(), [&](int a, int b) {
            const double low_a = edges[static_cast<std::size_t>(a)].Low;
            const double low_b = edges[static_cast<std::size_t>(b)].Low;
            return low_a > low_b || (low_a == low_b && a < b);
        });
        Place.resize(count);
        for (std::size_t p = 0; p < count; ++p) {
            const Turned_Edges& box = edges[static_cast<std::size_t>(Box[p])];
            Place[static_cast<std::size_t>(Box[p])] = static_cast<int>(p);
            Low.push_back(box.Low);
            High.push_back(box.High);
            Reach.push_back(Reach_Of(box, fraction));
        }
    }

    // The first place whose low edge lies below the given edge.
    std::size_t Places_From(double edge) const {
        return static_cast<std::size_t>(
            std::partition_point(Low.begin(), Low.end(), [edge](double low) { return low >= edge; }) -
            Low.begin());
    }

    double Low_Of(int box) const {
        return Low[static_cast<std::size_t>(Place[static_cast<std::size_t>(box)])];
    }

    std::vector<int> Box;
    std::vector<int> Place; // each box's place
    std::vector<double> Low;
    std::vector<double> High;
    std::vector<double> Reach;
};

// The candidates of one selection step, on a tree over the places of its axis that holds, below
// each node, the best candidate (the greatest high edge, then the lowest number) and the greatest
// reach.
class Band_Level {
public:
    explicit Band_Level(const Sorted_Axis& axis) : m_axis(&axis) {
        while (m_leaves < axis.Box.size())
            m_leaves *= 2;
        m_best.assign(2 * m_leaves, -1);
        m_reach.assign(2 * m_leaves, -Infinity);
        m_held.assign(axis.Box.size(), false);
        m_grown_by.assign(axis.Box.size(), false);
    }

    const Sorted_Axis& Axis() const { return *m_axis; }
    bool Holds(int box) const { return m_held[static_cast<std::size_t>(box)]; }
    int Count() const { return m_count; }
    // The box that seeds the band; -1 with no candidate.
    int Best_Box() const { return m_best[1] < 0 ? -1 : m_axis->Box[static_cast<std::size_t>(m_best[1])]; }

    void Set(int box, bool held) {
        m_held[static_cast<std::size_t>(box)] = held;
        m_count += held ? 1 : -1;
        const std::size_t place = static_cast<std::size_t>(m_axis->Place[static_cast<std::size_t>(box)]);
        std::size_t node = m_leaves + place;
        m_best[node] = held ? static_cast<int>(place) : -1;
        m_reach[node] = held ? m_axis->Reach[place] : -Infinity;
        for (node /= 2; node >= 1; node /= 2) {
            m_best[node] = Better(m_best[2 * node], m_best[2 * node + 1]);
            m_reach[node] = std::max(m_reach[2 * node], m_reach[2 * node + 1]);
        }
        // The band's last growth still holds unless the box seeded or moved it, or now seeds it or
        // would move it further.
        if (held)
            m_stale = m_stale || m_best[1] == static_cast<int>(place) ||
                      (m_axis->Low[place] < m_low && m_low <= m_axis->Reach[place]);
        else
            m_stale = m_stale || m_grown_by[place];
    }

    // The low edge of the band grown from the best candidate: the band is the candidates whose low
    // edge is at or above it (infinity with none). The band's edge moves to the low edge of a box
    // below it that reaches far enough above it, and where it ends does not depend on which such box
    // moves it first: so each move takes the lowest of them, found on the tree. The boxes that
    // seeded and moved it are kept: the growth holds while none of them leaves.
    double Band_Low() {
        if (!m_stale)
            return m_low;
        m_stale = false;
        for (const std::size_t place : m_growth)
            m_grown_by[place] = false;
        m_growth.clear();
        m_low = Infinity;
        if (m_best[1] < 0)
            return m_low;
        int place = m_best[1];
        while (place >= 0) {
            m_growth.push_back(static_cast<std::size_t>(place));
            m_grown_by[static_cast<std::size_t>(place)] = true;
            m_low = m_axis->Low[static_cast<std::size_t>(place)];
            place = Last_Reaching(1, 0, m_leaves, m_axis->Places_From(m_low), m_low);
        }
        return m_low;
    }

    // Calls `visit` with each candidate whose low edge lies in [low, high).
    template <class Visit> void For_Each_Between(double low, double high, Visit visit) const {
        const std::size_t end = m_axis->Places_From(low);
        for (std::size_t from = m_axis->Places_From(high); from < end;) {
            const int place = First_Held(1, 0, m_leaves, from, end);
            if (place < 0)
                return;
            visit(m_axis->Box[static_cast<std::size_t>(place)]);
            from = static_cast<std::size_t>(place) + 1;
        }
    }

private:
    int Better(int a, int b) const {
        if (a < 0 || b < 0)
            return a < 0 ? b : a;
        const double high_a = m_axis->High[static_cast<std::size_t>(a)];
        const double high_b = m_axis->High[static_cast<std::size_t>(b)];
        if (high_a != high_b)
            return high_a > high_b ? a : b;
        return m_axis->Box[static_cast<std::size_t>(a)] < m_axis->Box[static_cast<std::size_t>(b)] ? a : b;
    }

    // The last held place from `from` on whose reach is at or above `edge`; -1 for none.
    int Last_Reaching(std::size_t node, std::size_t first, std::size_t end, std::size_t from,
                      double edge) const {
        if (end <= from || m_reach[node] < edge)
            return -1;
        if (node >= m_leaves)
            return static_cast<int>(first);
        const std::size_t middle = (first + end) / 2;
        const int later = Last_Reaching(2 * node + 1, middle, end, from, edge);
        return later >= 0 ? later : Last_Reaching(2 * node, first, middle, from, edge);
    }

    // The first held place in [from, to); -1 for none.
    int First_Held(std::size_t node, std::size_t first, std::size_t end, std::size_t from,
                   std::size_t to) const {
        if (end <= from || first >= to || m_best[node] < 0)
            return -1;
        if (node >= m_leaves)
            return static_cast<int>(first);
        const std::size_t middle = (first + end) / 2;
        const int earlier = First_Held(2 * node, first, middle, from, to);
        return earlier >= 0 ? earlier : First_Held(2 * node + 1, middle, end, from, to);
    }

    const Sorted_Axis* m_axis;
    std::size_t m_leaves = 1;
    std::vector<int> m_best;
    std::vector<double> m_reach;
    std::vector<bool> m_held;
    int m_count = 0;
    // The band's low edge as last grown, and the places of the boxes that seeded and moved it.
    double m_low = Infinity;
    std::vector<std::size_t> m_growth;
    std::vector<bool> m_grown_by;
    bool m_stale = true;
};

} // namespace

std::vector<int> Read_In_Turns(const std::vector<Turned_Edges>& primary,
                               const std::vector<Turned_Edges>& secondary, double overlap_fraction) {
    const std::size_t count = primary.size();
    const Sorted_Axis axes[] = {Sorted_Axis(primary, overlap_fraction),
                                Sorted_Axis(secondary, overlap_fraction)};
    // Level k holds the candidates of selection step k + 1: level 0 the boxes left, level k + 1
    // the band level k keeps. Steps 1, 3, .. 9 select on the primary axis, 2, 4, .. 10 on the
    // secondary; the last level holds what step 10 keeps, for the secondary extreme among them.
    std::vector<Band_Level> levels;
    levels.reserve(Steps + 1);
    for (std::size_t k = 0; k <= Steps; ++k)
        levels.emplace_back(axes[k % 2 == 1 || k == Steps ? 1 : 0]);
    // Each level's band low edge as last passed down.
    std::array<double, Steps> lows;
    lows.fill(Infinity);

    std::vector<int> changed(count);
    std::iota(changed.begin(), changed.end(), 0);
    for (const int box : changed)
        levels[0].Set(box, true);
    std::vector<int> next;
    std::vector<int> order;
    order.reserve(count);
    for (;;) {
        // A box enters or leaves a level's band when it entered or left the level, or when the
        // band's low edge moved over its own.
        for (std::size_t k = 0; k < Steps; ++k) {
            Band_Level& level = levels[k];
            Band_Level& kept = levels[k + 1];
            const double low = level.Band_Low();
            next.clear();
            const auto pass = [&](int box) {
                const bool in = level.Holds(box) && level.Axis().Low_Of(box) >= low;
                if (in != kept.Holds(box)) {
                    kept.Set(box, in);
                    next.push_back(box);
                }
            };
            for (const int box : changed)
                pass(box);
            level.For_Each_Between(std::min(low, lows[k]), std::max(low, lows[k]), pass);
            lows[k] = low;
            changed.swap(next);
        }
        if (order.size() == count)
            return order;
        // The first step that keeps a single box gives it; after ten steps, the secondary extreme.
        int first = levels[Steps].Best_Box();
        for (std::size_t k = 1; k < Steps; ++k) {
            if (levels[k].Count() == 1) {
                first = levels[k].Best_Box();
                break;
            }
        }
        order.push_back(first);
        levels[0].Set(first, false);
        changed.assign(1, first);
    }
}
