#include "ranges/inner_box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(double value) {
    return std::isfinite(value);
}

} // namespace

Inner_Box_Grid::Inner_Box_Grid(Range_List& ranges) : m_ranges(ranges) {
    bool any = false;
    for (INT_PTR i = 0; i < ranges.GetSize(); ++i) {
        Plot_Drawing1& range = *ranges[i];
        range.Inner_Box();
        // Nothing lies strictly inside a box that is empty or not finite.
        if (!Finite(range.Inner_Min_X) || !Finite(range.Inner_Max_X) || !Finite(range.Inner_Min_Y) ||
            !Finite(range.Inner_Max_Y) || !(range.Inner_Min_X < range.Inner_Max_X) ||
            !(range.Inner_Min_Y < range.Inner_Max_Y))
            continue;
        m_boxed.push_back(static_cast<int>(i));
        m_min_x = any ? std::min(m_min_x, range.Inner_Min_X) : range.Inner_Min_X;
        m_min_y = any ? std::min(m_min_y, range.Inner_Min_Y) : range.Inner_Min_Y;
        m_max_x = any ? std::max(m_max_x, range.Inner_Max_X) : range.Inner_Max_X;
        m_max_y = any ? std::max(m_max_y, range.Inner_Max_Y) : range.Inner_Max_Y;
        any = true;
    }
    if (!any)
        return;
    // About one cell a range, shaped like the area they cover; coarser while overlapping ranges
    // would fill many cells each.
    const auto count = static_cast<double>(m_boxed.size());
    const double width = m_max_x - m_min_x;
    const double height = m_max_y - m_min_y;
    const double columns = std::clamp(std::round(std::sqrt(count * width / height)), 1.0, count);
    m_columns = static_cast<std::size_t>(columns);
    m_rows = static_cast<std::size_t>(std::clamp(std::ceil(count / columns), 1.0, count));
    const std::size_t limit = 16 * m_boxed.size() + 1024;
    for (;;) {
        m_per_width = static_cast<double>(m_columns) / width;
        m_per_height = static_cast<double>(m_rows) / height;
        if ((m_columns == 1 && m_rows == 1) || Entries_Up_To(limit) <= limit)
            break;
        m_columns = std::max<std::size_t>(1, m_columns / 2);
        m_rows = std::max<std::size_t>(1, m_rows / 2);
    }
    // Counted, then filled in list order: each cell's ranges come out in ascending order.
    m_first.assign(m_columns * m_rows + 1, 0);
    std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    for (int i : m_boxed) {
        Cells_Of(*ranges[i], c0, c1, r0, r1);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                ++m_first[r * m_columns + c + 1];
    }
    for (std::size_t c = 1; c < m_first.size(); ++c)
        m_first[c] += m_first[c - 1];
    m_items.resize(m_first.back());
    std::vector<std::size_t> next(m_first.begin(), m_first.end() - 1);
    for (int i : m_boxed) {
        Cells_Of(*ranges[i], c0, c1, r0, r1);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                m_items[next[r * m_columns + c]++] = {ranges[i]->Inner_Min_X, ranges[i]->Inner_Min_Y,
                                                      ranges[i]->Inner_Max_X, ranges[i]->Inner_Max_Y, i};
    }
}

std::size_t Inner_Box_Grid::Entries_Up_To(std::size_t limit) const {
    std::size_t entries = 0;
    std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    for (int i : m_boxed) {
        Cells_Of(*m_ranges[i], c0, c1, r0, r1);
        entries += (c1 - c0 + 1) * (r1 - r0 + 1);
        if (entries > limit)
            break;
    }
    return entries;
}

void Inner_Box_Grid::Cells_Of(const Plot_Drawing1& range, std::size_t& first_column, std::size_t& last_column,
                              std::size_t& first_row, std::size_t& last_row) const {
    first_column = Column_Of(range.Inner_Min_X);
    last_column = Column_Of(range.Inner_Max_X);
    first_row = Row_Of(range.Inner_Min_Y);
    last_row = Row_Of(range.Inner_Max_Y);
}

// The same arithmetic for a range's corners and a segment's start, monotone in the coordinate: a
// point inside a box falls in a cell the box meets. A product with the cells' reciprocal size is
// monotone as a quotient is, and below 1 or not a number it is the first cell; from 1 on,
// truncating is rounding down.
std::size_t Inner_Box_Grid::Column_Of(double x) const {
    const double at = (x - m_min_x) * m_per_width;
    return at >= 1.0 ? std::min(static_cast<std::size_t>(std::min(at, 1e15)), m_columns - 1) : 0;
}

std::size_t Inner_Box_Grid::Row_Of(double y) const {
    const double at = (y - m_min_y) * m_per_height;
    return at >= 1.0 ? std::min(static_cast<std::size_t>(std::min(at, 1e15)), m_rows - 1) : 0;
}

Plot_Drawing1* Inner_Box_Grid::First_Holding(double x1, double y1, double x2, double y2) const {
    if (m_columns == 0 || !(x1 > m_min_x && x1 < m_max_x && y1 > m_min_y && y1 < m_max_y))
        return nullptr;
    const std::size_t cell = Row_Of(y1) * m_columns + Column_Of(x1);
    for (std::size_t k = m_first[cell]; k < m_first[cell + 1]; ++k) {
        const Item& box = m_items[k];
        if (x1 > box.Min_X && x1 < box.Max_X && y1 > box.Min_Y && y1 < box.Max_Y && x2 > box.Min_X &&
            x2 < box.Max_X && y2 > box.Min_Y && y2 < box.Max_Y)
            return m_ranges[box.Index];
    }
    return nullptr;
}
