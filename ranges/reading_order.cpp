/*
 * Works out in which order boxes are read, by rows or columns, from two opposite corners of each.
 * A band is grown from the outermost box, then narrowed by turns across the other axis and back
 * until one box is left, which is read first. Reading_Order_Of repeats this for the boxes that
 * remain, or leaves the whole job to Read_In_Turns when every edge is an ordinary number. Boxes
 * are handled by their number in the input arrays throughout.
 */
#include "ranges/reading_order.h"

#include "ranges/reading_turns.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Overlap_Fraction = 0.25;
// From this size on, doubles no longer tell all neighbouring whole numbers apart.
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

// Taking minimum and maximum makes it irrelevant which two opposite corners the caller passes.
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

// False for NaN, infinity and huge values; Band stops growing at such an edge, and
// Reading_Order_Of then avoids Read_In_Turns.
bool Growable(double edge) {
    return std::isfinite(edge) && std::fabs(edge) < Largest_Exact;
}

// The place in `items` (boxes by number) of the box with the extreme edge; the first on a tie.
std::size_t Extreme(const std::vector<Box_Edges>& boxes, const std::vector<int>& items, int selection) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        const Edges& item = Edges_Of(boxes[static_cast<std::size_t>(items[i])], selection);
        const Edges& lead = Edges_Of(boxes[static_cast<std::size_t>(items[best])], selection);
        // The strict comparison keeps the earlier box on a tie, which makes the result depend on
        // input order alone.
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
    // For a top row with a seed from 80 to 100, a box from 70 to 90 reaches 10 inside, more than a
    // quarter of its 20, so low becomes 70. A box from 50 to 74 then reaches 4 inside, less than
    // 6, and does not extend the band.
    const Edges& seed = edges(items[Extreme(boxes, items, selection)]);
    double low = seed.Low;
    double high = seed.High;
    // The band grows away from the seed's extreme edge through every box more than a quarter inside.
    if (Seeks_High(selection)) {
        bool changed = Growable(low);
        // Passes repeat until nothing changes, because a lowered edge can let in a box that an
        // earlier step of the same pass turned down.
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
        // A box has to lie wholly inside; one that merely overlaps the finished band is left for a
        // later turn. The seed itself passes unless an edge is NaN, so that is how a band can come
        // out empty.
        if (low <= item.Low && item.High <= high)
            kept.push_back(i);
    }
}

// Both tables are indexed by order - 1: order 1 takes the top row and then its left column, order
// 5 the left column and then its bottom row.
constexpr int Primary[] = {kBand_Top_Row,     kBand_Top_Row,      kBand_Bottom_Row,  kBand_Bottom_Row,
                           kBand_Left_Column, kBand_Right_Column, kBand_Left_Column, kBand_Right_Column};
constexpr int Secondary[] = {kBand_Left_Column, kBand_Right_Column, kBand_Left_Column, kBand_Right_Column,
                             kBand_Bottom_Row,  kBand_Bottom_Row,   kBand_Top_Row,     kBand_Top_Row};

// The box read first given the first (primary) band of the items; -1 when a step keeps none.
int First_Read_In_Band(const std::vector<Box_Edges>& boxes, int order, std::vector<int>& current,
                       std::vector<int>& kept) {
    const int primary = Primary[order - 1];
    const int secondary = Secondary[order - 1];
    // The caller's primary band counts as step 1, so even steps use the secondary axis and odd
    // ones the primary. Boxes that overlap on both axes may never narrow to one, so after step 10
    // the extreme box on the secondary axis decides.
    for (int step = 2; step <= 11; ++step) {
        if (current.empty())
            return -1;
        if (current.size() == 1)
            return current.front();
        if (step == 11)
            break;
        Band(boxes, current, step % 2 == 1 ? primary : secondary, kept);
        // Swapping reuses both buffers, so the caller's current no longer holds its band
        // afterwards.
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

// The boxes' edges across the selection's axis, turned as Read_In_Turns takes them.
std::vector<Turned_Edges> Turned(const std::vector<Box_Edges>& boxes, int selection) {
    std::vector<Turned_Edges> turned;
    turned.reserve(boxes.size());
    for (const Box_Edges& box : boxes) {
        const Edges& edges = Edges_Of(box, selection);
        // Negating and exchanging the edges turns a search for the least low edge into one for the
        // greatest high edge: 10 to 30 becomes -30 to -10, and the lowest box now has the highest
        // top.
        turned.push_back(Seeks_High(selection) ? Turned_Edges{edges.Low, edges.High}
                                               : Turned_Edges{-edges.High, -edges.Low});
    }
    return turned;
}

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

// Returns 0 for fewer than two boxes, also when there are none, so the caller has to check for an
// empty input itself.
int Extreme_Item(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                 int selection) {
    const int count = std::min(first_corners.length(), second_corners.length());
    if (count < 2)
        return 0;
    return static_cast<int>(
        Extreme(Edges_Of_Boxes(first_corners, second_corners, count), Numbers(count), selection));
}

// The kept arrays must not be the input arrays, as they are emptied before the inputs are read.
// Input beyond the shortest of the three arrays is ignored.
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
        // Positions in the arrays are mapped back to the caller's own numbers, so bands can be
        // selected one after another without losing track of the boxes.
        kept_indices.append(indices[i]);
    }
    return kept_indices.length();
}

// An order outside 1 to 8 gives 0, the same answer as for fewer than two boxes.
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
        for (const int box : Read_In_Turns(Turned(boxes, Primary[order - 1]),
                                           Turned(boxes, Secondary[order - 1]), Overlap_Fraction))
            result.append(box);
        return result;
    }
    std::vector<int> left = Numbers(count);
    while (!left.empty()) {
        // The first box left is the fallback for an unknown order or an empty band. Every turn
        // thus removes one box, the loop ends, and each box appears once in the result; order 0
        // with three boxes gives 0, 1, 2.
        auto chosen = left.begin();
        if (order >= 1 && order <= 8 && left.size() > 1) {
            const int first = First_Read(boxes, left, order, current, kept);
            // The binary search relies on left being ascending, which Numbers sets up and erase
            // preserves.
            if (first >= 0)
                chosen = std::lower_bound(left.begin(), left.end(), first);
        }
        result.append(*chosen);
        left.erase(chosen);
    }
    return result;
}
