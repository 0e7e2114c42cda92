#pragma once
// The inner boxes of a list of ranges in a uniform grid, to find for a segment the first range in
// list order whose inner box holds both of its ends strictly inside: a cell lists, in list order,
// the ranges whose inner box meets it, so a segment is tested only against the ranges of the cell
// holding its start.

#include "ranges/plot_range.h"

#include <cstddef>
#include <vector>

class Inner_Box_Grid {
public:
    // The ranges' inner boxes are computed here; the list must outlive the grid unchanged.
    explicit Inner_Box_Grid(Range_List& ranges);

    // The first range holding the segment from (x1, y1) to (x2, y2), or null.
    Plot_Drawing1* First_Holding(double x1, double y1, double x2, double y2) const;

private:
    // How many cell entries the ranges take in the grid as sized now, counted until past the limit.
    std::size_t Entries_Up_To(std::size_t limit) const;
    // The cells (inclusive) a range's inner box meets.
    void Cells_Of(const Plot_Drawing1& range, std::size_t& first_column, std::size_t& last_column,
                  std::size_t& first_row, std::size_t& last_row) const;
    std::size_t Column_Of(double x) const;
    std::size_t Row_Of(double y) const;

    Range_List& m_ranges;
    std::vector<int> m_boxed; // the ranges with a finite, non-empty inner box, in list order
    double m_min_x = 0.0, m_min_y = 0.0, m_max_x = 0.0, m_max_y = 0.0;
    std::size_t m_columns = 0, m_rows = 0;
    double m_per_width = 1.0, m_per_height = 1.0; // cells per unit of x and of y
    // Cell c lists m_items[m_first[c] .. m_first[c + 1]), in ascending order of range index; each
    // item carries its range's inner box, so a look at a cell reads one run of memory.
    struct Item {
        double Min_X, Min_Y, Max_X, Max_Y;
        int Index;
    };
    std::vector<std::size_t> m_first;
    std::vector<Item> m_items;
};
