#include "ranges/reading_order.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Overlap_Fraction = 0.25;
constexpr double Largest_Exact = 9007199254740992.0; // 2^53

struct Edges {
    double Low;  // bottom (rows) or left (columns)
    double High; // top or right
};

Edges Edges_Of(const AcGePoint3d& first, const AcGePoint3d& second, int selection) {
    const bool rows = selection == kBand_Top_Row || selection == kBand_Bottom_Row;
    const double a = rows ? first.y : first.x;
    const double b = rows ? second.y : second.x;
    return {std::min(a, b), std::max(a, b)};
}

// The seed looks for the greatest high edge (top row, right column) or the least low edge.
bool Seeks_High(int selection) {
    return selection == kBand_Top_Row || selection == kBand_Right_Column;
}

bool Growable(double edge) {
    return std::isfinite(edge) && std::fabs(edge) < Largest_Exact;
}

} // namespace

int Extreme_Item(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                 int selection) {
    const int count = std::min(first_corners.length(), second_corners.length());
    if (count < 2)
        return 0;
    int best = 0;
    for (int i = 1; i < count; ++i) {
        const Edges item = Edges_Of(first_corners[i], second_corners[i], selection);
        const Edges lead = Edges_Of(first_corners[best], second_corners[best], selection);
        if (Seeks_High(selection) ? item.High > lead.High : item.Low < lead.Low)
            best = i;
    }
    return best;
}

int Select_Band(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                const AcArray<int>& indices, int selection, AcGePoint3dArray& kept_first,
                AcGePoint3dArray& kept_second, AcArray<int>& kept_indices) {
    kept_first.removeAll();
    kept_second.removeAll();
    kept_indices.removeAll();
    const int count = std::min({first_corners.length(), second_corners.length(), indices.length()});
    if (count == 0)
        return 0;
    int seed = 0;
    for (int i = 1; i < count; ++i) {
        const Edges item = Edges_Of(first_corners[i], second_corners[i], selection);
        const Edges lead = Edges_Of(first_corners[seed], second_corners[seed], selection);
        if (Seeks_High(selection) ? item.High > lead.High : item.Low < lead.Low)
            seed = i;
    }
    const Edges seed_edges = Edges_Of(first_corners[seed], second_corners[seed], selection);
    double low = seed_edges.Low;
    double high = seed_edges.High;
    // The band grows away from the seed's extreme edge through every box more than a quarter inside.
    if (Seeks_High(selection)) {
        bool changed = Growable(low);
        while (changed) {
            changed = false;
            for (int i = 0; i < count; ++i) {
                const Edges item = Edges_Of(first_corners[i], second_corners[i], selection);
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
            for (int i = 0; i < count; ++i) {
                const Edges item = Edges_Of(first_corners[i], second_corners[i], selection);
                if (item.High > high && high - item.Low > Overlap_Fraction * (item.High - item.Low)) {
                    high = item.High;
                    changed = Growable(high);
                }
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        const Edges item = Edges_Of(first_corners[i], second_corners[i], selection);
        if (low <= item.Low && item.High <= high) {
            kept_first.append(first_corners[i]);
            kept_second.append(second_corners[i]);
            kept_indices.append(indices[i]);
        }
    }
    return kept_indices.length();
}

int Order_By_Reading_Direction(AcGePoint3dArray first_corners, AcGePoint3dArray second_corners, int order) {
    static constexpr int Primary[] = {kBand_Top_Row,     kBand_Top_Row,     kBand_Bottom_Row,
                                      kBand_Bottom_Row,  kBand_Left_Column, kBand_Right_Column,
                                      kBand_Left_Column, kBand_Right_Column};
    static constexpr int Secondary[] = {kBand_Left_Column,  kBand_Right_Column, kBand_Left_Column,
                                        kBand_Right_Column, kBand_Bottom_Row,   kBand_Bottom_Row,
                                        kBand_Top_Row,      kBand_Top_Row};
    const int count = std::min(first_corners.length(), second_corners.length());
    if (order < 1 || order > 8 || count == 0)
        return 0;
    if (count == 1)
        return 0;
    AcArray<int> indices;
    for (int i = 0; i < count; ++i)
        indices.append(i);
    const int primary = Primary[order - 1];
    const int secondary = Secondary[order - 1];
    for (int step = 1; step <= 10; ++step) {
        AcGePoint3dArray kept_first;
        AcGePoint3dArray kept_second;
        AcArray<int> kept_indices;
        const int kept =
            Select_Band(first_corners, second_corners, indices, step % 2 == 1 ? primary : secondary,
                        kept_first, kept_second, kept_indices);
        if (kept == 0)
            return -1;
        if (kept == 1)
            return kept_indices[0];
        first_corners = kept_first;
        second_corners = kept_second;
        indices = kept_indices;
    }
    return indices[Extreme_Item(first_corners, second_corners, secondary)];
}

AcArray<int> Reading_Order_Of(const AcGePoint3dArray& first_corners, const AcGePoint3dArray& second_corners,
                              int order) {
    AcGePoint3dArray first = first_corners;
    AcGePoint3dArray second = second_corners;
    AcArray<int> positions;
    for (int i = 0; i < std::min(first.length(), second.length()); ++i)
        positions.append(i);
    AcArray<int> result;
    while (positions.length() > 0) {
        int chosen = Order_By_Reading_Direction(first, second, order);
        if (chosen < 0 || chosen >= positions.length())
            chosen = 0;
        result.append(positions[chosen]);
        positions.removeAt(chosen);
        first.removeAt(chosen);
        second.removeAt(chosen);
    }
    return result;
}
