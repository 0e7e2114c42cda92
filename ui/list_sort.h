#pragma once
// Sorting a list by a column-header click: each click reverses the order of the one before,
// ascending first, and the rows are put in order by an exchange sort. Owners that sort their own
// records use Exchange_Sort with their comparison and exchange; Sort_List_By_Column sorts the rows
// of a report list by the texts of one column (numbers by value).

#include "host/base/cstring.h"

class CListCtrl;

// The order of the next header click: ascending, descending, ascending ...
class Column_Sort_Order {
public:
    bool Next_Ascending() {
        m_Ascending = !m_Ascending;
        return m_Ascending;
    }
    bool Ascending() const { return m_Ascending; }

private:
    bool m_Ascending = false;
};

// Puts items 0..count-1 in order by exchanges: `before(a, b)` is true when item a belongs before
// item b in ascending order; `exchange(a, b)` swaps two items.
template <class Before, class Exchange>
void Exchange_Sort(int count, bool ascending, Before before, Exchange exchange) {
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (ascending ? before(j, i) : before(i, j))
                exchange(i, j);
        }
    }
}

// -1, 0 or 1: texts that both read as numbers compare by value, others as texts.
int Compare_Cell_Texts(const CString& a, const CString& b);
// Swaps two rows of a list: every column's text, the item data and the row states.
void Exchange_List_Rows(CListCtrl& list, int a, int b);
void Sort_List_By_Column(CListCtrl& list, int column, bool ascending);
