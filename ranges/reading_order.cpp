#include "ranges/reading_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double Overlap_Fraction = 0.25;
constexpr double Largest_Exact = 9007199254740992.0; // 2^53

struct Edges {
    double Low;  // bottom (rows) or left (columns)
    double High; // top or right
};

// A box's edges across rows (y) and across columns (x), taken once.
struct Box_Edges {
    Edges Rows;
    Edges Columns;
};

const Edges& Edges_Of(const Box_Edges& box, int selection) {
    return selection == kBand_Top_Row || selection == kBand_Bottom_Row ? box.Rows : box.Columns;
}

std::vector<Box_Edges> Edges_Of_Boxes(const AcGePoint3dArray& first, const AcGePoint3dArray& second,
                                      int count) {
    std::vector<Box_Edges> boxes;
    boxes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        boxes.push_back({{std::min(first[i].y, second[i].y), std::max(first[i].y, second[i].y)},
                         {std::min(first[i].x, second[i].x), std::max(first[i].x, second[i].x)}});
    return boxes;
}

// The seed looks for the greatest high edge (top row, right column) or the least low edge.
bool Seeks_High(int selection) {
    return selection == kBand_Top_Row || selection == kBand_Right_Column;
}

bool Growable(double edge) {
    return std::isfinite(edge) && std::fabs(edge) < Largest_Exact;
}

// The place in `items` (boxes by number) of the box with the extreme edge; the first on a tie.
std::size_t Extreme(const std::vector<Box_Edges>& boxes, const std::vector<int>& items, int selection) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const Edges& item = Edges_Of(boxes[static_cast<std::size_t>(items[i])], selection);
        const Edges& lead = Edges_Of(boxes[static_cast<std::size_t>(items[best])], selection);
        if (Seeks_High(selection) ? item.High > lead.High : item.Low < lead.Low)
            best = i;
    }
    return best;
}

// The items lying inside the band grown from the extreme one, in their order.
void Band(const std::vector<Box_Edges>& boxes, const std::vector<int>& items, int selection,
          std::vector<int>& kept) {
    kept.clear();
    if (items.empty())
        return;
    const auto edges = [&](int item) -> const Edges& {
        return Edges_Of(boxes[static_cast<std::size_t>(item)], selection);
    };
    const Edges& seed = edges(items[Extreme(boxes, items, selection)]);
    double low = seed.Low;
    double high = seed.High;
    // The band grows away from the seed's extreme edge through every box more than a quarter inside.
    if (Seeks_High(selection)) {
        bool changed = Growable(low);
        while (changed) {
            changed = false;
            for (const int i : items) {
                const Edges& item = edges(i);
                if (item.Low < low && item.High - low > Overlap_Fraction * (item.High - item.Low)) {
                    low = item.Low;
                    changed = Growable(low);
                }
            }
        }
    } else {
        bool changed = Growable(high);
        while (changed) {
            changed = false;
            for (const int i : items) {
                const Edges& item = edges(i);
                if (item.High > high && high - item.Low > Overlap_Fraction * (item.High - item.Low)) {
                    high = item.High;
                    changed = Growable(high);
                }
            }
        }
    }
    for (const int i : items) {
        const Edges& item = edges(i);
        if (low <= item.Low && item.High <= high)
            kept.push_back(i);
    }
}

constexpr int Primary[] = {kBand_Top_Row,     kBand_Top_Row,      kBand_Bottom_Row,  kBand_Bottom_Row,
                           kBand_Left_Column, kBand_Right_Column, kBand_Left_Column, kBand_Right_Column};
constexpr int Secondary[] = {kBand_Left_Column, kBand_Right_Column, kBand_Left_Column, kBand_Right_Column,
                             kBand_Bottom_Row,  kBand_Bottom_Row,   kBand_Top_Row,     kBand_Top_Row};

// The box read first given the first (primary) band of the items; -1 when a step keeps none.
int First_Read_In_Band(const std::vector<Box_Edges>& boxes, int order, std::vector<int>& current,
                       std::vector<int>& kept) {
    const int primary = Primary[order - 1];
    const int secondary = Secondary[order - 1];
    for (int step = 2; step <= 11; ++step) {
        if (current.empty())
            return -1;
        if (current.size() == 1)
            return current.front();
        if (step == 11)
            break;
        Band(boxes, current, step % 2 == 1 ? primary : secondary, kept);
        current.swap(kept);
    }
    return current[Extreme(boxes, current, secondary)];
}

// The box read first among at least two items in the order 1..8; -1 when a step keeps none.
int First_Read(const std::vector<Box_Edges>& boxes, const std::vector<int>& items, int order,
               std::vector<int>& current, std::vector<int>& kept) {
    Band(boxes, items, Primary[order - 1], current);
    return First_Read_In_Band(boxes, order, current, kept);
}

// The primary band of the boxes left, turn after turn, without scanning every box left. The edges
// are turned so that the seed is the box of the greatest high edge (for the bottom row and the
// left column by negating them, which keeps every comparison and difference the same); the band
// then grows downwards, and holds exactly the boxes whose low edge is at or above where it stops.
// So the boxes are kept sorted by their low edge, highest first, and the growth walks them in that
// order: a box passed over can never join later, since the band only moves below its low edge,
// and the walk ends where no box further down reaches above the band's low edge (a tree of the
// greatest high edge over the sorted boxes answers that, and gives the seed).
// Only for edges the growth never stops on (finite, below 2^53).
class Primary_Bands {
public:
    Primary_Bands(const std::vector<Box_Edges>& boxes, int selection) {
        const std::size_t count = boxes.size();
        m_items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Edges& edges = Edges_Of(boxes[i], selection);
            if (Seeks_High(selection))
                m_items.push_back({edges.Low, edges.High, static_cast<int>(i)});
            else
                m_items.push_back({-edges.High, -edges.Low, static_cast<int>(i)});
        }
        std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
            return a.Low > b.Low || (a.Low == b.Low && a.Box < b.Box);
        });
        m_place.resize(count);
        m_next.resize(count);
        m_previous.resize(count);
        for (std::size_t p = 0; p < count; ++p) {
            m_place[static_cast<std::size_t>(m_items[p].Box)] = static_cast<int>(p);
            m_next[p] = static_cast<int>(p + 1);
            m_previous[p] = static_cast<int>(p) - 1;
        }
        m_leaves = 1;
        while (m_leaves < count)
            m_leaves *= 2;
        m_best.assign(2 * m_leaves, -1);
        for (std::size_t p = 0; p < count; ++p)
            m_best[m_leaves + p] = static_cast<int>(p);
        for (std::size_t node = m_leaves - 1; node >= 1; --node)
            m_best[node] = Better(m_best[2 * node], m_best[2 * node + 1]);
    }

    // The boxes of the band grown from the extreme box left, by number.
    void Band(std::vector<int>& band) const {
        band.clear();
        const int seed = m_best[1];
        if (seed < 0)
            return;
        double low = m_items[static_cast<std::size_t>(seed)].Low;
        const int end = static_cast<int>(m_items.size());
        for (int p = m_head; p != end; p = m_next[static_cast<std::size_t>(p)]) {
            const Item& item = m_items[static_cast<std::size_t>(p)];
            if (item.Low < low) {
                if (Highest_From(p) <= low)
                    break;
                if (item.High - low > Overlap_Fraction * (item.High - item.Low))
                    low = item.Low;
            }
            band.push_back(p);
        }
        // The places walked are in the order of their low edges: the band is those down to its low.
        while (!band.empty() && m_items[static_cast<std::size_t>(band.back())].Low < low)
            band.pop_back();
        for (int& p : band)
            p = m_items[static_cast<std::size_t>(p)].Box;
        std::sort(band.begin(), band.end());
    }

    void Remove(int box) {
        const std::size_t p = static_cast<std::size_t>(m_place[static_cast<std::size_t>(box)]);
        if (m_previous[p] >= 0)
            m_next[static_cast<std::size_t>(m_previous[p])] = m_next[p];
        else
            m_head = m_next[p];
        if (m_next[p] < static_cast<int>(m_items.size()))
            m_previous[static_cast<std::size_t>(m_next[p])] = m_previous[p];
        std::size_t node = m_leaves + p;
        m_best[node] = -1;
        for (node /= 2; node >= 1; node /= 2)
            m_best[node] = Better(m_best[2 * node], m_best[2 * node + 1]);
    }

private:
    struct Item {
        double Low;
        double High;
        int Box;
    };

    // The place of the greater high edge; the lower box number on a tie; -1 for none.
    int Better(int a, int b) const {
        if (a < 0 || b < 0)
            return a < 0 ? b : a;
        const Item& first = m_items[static_cast<std::size_t>(a)];
        const Item& second = m_items[static_cast<std::size_t>(b)];
        return first.High > second.High || (first.High == second.High && first.Box < second.Box) ? a : b;
    }

    // The greatest high edge of the boxes left from the place on.
    double Highest_From(int place) const {
        int best = -1;
        for (std::size_t l = m_leaves + static_cast<std::size_t>(place), r = m_leaves + m_items.size(); l < r;
             l /= 2, r /= 2) {
            if (l % 2 == 1)
                best = Better(best, m_best[l++]);
            if (r % 2 == 1)
                best = Better(best, m_best[--r]);
        }
        return best < 0 ? -std::numeric_limits<double>::infinity()
                        : m_items[static_cast<std::size_t>(best)].High;
    }

    std::vector<Item> m_items; // by low edge, highest first
    std::vector<int> m_place;  // each box's place in m_items
    std::vector<int> m_next;   // the next place left (m_items.size() at the end)
    std::vector<int> m_previous;
    int m_head = 0;
    std::size_t m_leaves = 1;
    std::vector<int> m_best; // a tree over the places: the place of the greatest high edge left below
};

bool Every_Edge_Growable(const std::vector<Box_Edges>& boxes) {
    return std::all_of(boxes.begin(), boxes.end(), [](const Box_Edges& box) {
        return Growable(box.Rows.Low) && Growable(box.Rows.High) && Growable(box.Columns.Low) &&
               Growable(box.Columns.High);
    });
}

std::vector<int> Numbers(int count) {
    std::vector<int> items(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        items[static_cast<std::size_t>(i)] = i;
    return items;
}

} // namespace

int Extreme_Item(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                 int selection) {
    const int count = std::min(first_corners.length(), second_corners.length());
    if (count < 2)
        return 0;
    return static_cast<int>(
        Extreme(Edges_Of_Boxes(first_corners, second_corners, count), Numbers(count), selection));
}

int Select_Band(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                const AcArray<int>& indices, int selection, AcGePoint3dArray& kept_first,
                AcGePoint3dArray& kept_second, AcArray<int>& kept_indices) {
    kept_first.removeAll();
    kept_second.removeAll();
    kept_indices.removeAll();
    const int count = std::min({first_corners.length(), second_corners.length(), indices.length()});
    std::vector<int> kept;
    Band(Edges_Of_Boxes(first_corners, second_corners, count), Numbers(count), selection, kept);
    for (const int i : kept) {
        kept_first.append(first_corners[i]);
        kept_second.append(second_corners[i]);
        kept_indices.append(indices[i]);
    }
    return kept_indices.length();
}

int Order_By_Reading_Direction(AcGePoint3dArray first_corners, AcGePoint3dArray second_corners, int order) {
    const int count = std::min(first_corners.length(), second_corners.length());
    if (order < 1 || order > 8 || count < 2)
        return 0;
    std::vector<int> current, kept;
    return First_Read(Edges_Of_Boxes(first_corners, second_corners, count), Numbers(count), order, current,
                      kept);
}

AcArray<int> Reading_Order_Of(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                              int order) {
    const int count = std::min(first_corners.length(), second_corners.length());
    // The boxes' edges are taken once; each turn reads the first of those left and takes it out.
    const std::vector<Box_Edges> boxes = Edges_Of_Boxes(first_corners, second_corners, count);
    std::vector<int> current, kept;
    AcArray<int> result;
    if (order >= 1 && order <= 8 && Every_Edge_Growable(boxes)) {
        Primary_Bands bands(boxes, Primary[order - 1]);
        for (int turn = 0; turn < count; ++turn) {
            bands.Band(current);
            const int first = First_Read_In_Band(boxes, order, current, kept);
            result.append(first);
            bands.Remove(first);
        }
        return result;
    }
    std::vector<int> left = Numbers(count);
    while (!left.empty()) {
        auto chosen = left.begin();
        if (order >= 1 && order <= 8 && left.size() > 1) {
            const int first = First_Read(boxes, left, order, current, kept);
            if (first >= 0)
                chosen = std::lower_bound(left.begin(), left.end(), first);
        }
        result.append(*chosen);
        left.erase(chosen);
    }
    return result;
}
