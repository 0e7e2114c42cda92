#pragma once
// What the two dialogs that list the kept ranges of a range set (the batch to files and the batch
// to paper) share when rows go: which rows a deletion takes, a row removed with its range (and its
// marker), and the numbers of the rows and markers after it.

#include "host/base/acarray.h"

#include <vector>

class ListCtrl_RudavUriz;
class Plot_Range_Set;

// The rows a deletion takes: `rows` when it holds two or more, else `row`; ascending, once each,
// only rows of the list's `count`. `rows` is emptied.
std::vector<int> Rows_To_Delete(int row, AcArray<int>& rows, int count);
// Deletes the list row and its kept range (the range's marker erased first with `erase`, without
// the open dialog hearing of it).
void Remove_Range_Row(ListCtrl_RudavUriz& list, Plot_Range_Set& set, int row, bool erase);
// Orders and numbers the kept ranges again; true when their order changed.
bool Sort_Changed_Order(Plot_Range_Set& set, int sort_type);
// Rows and markers numbered again from `first` on ("%4d" in column 0), under the drawing's lock.
void Renumber_Range_Rows(ListCtrl_RudavUriz& list, Plot_Range_Set& set, int first);
