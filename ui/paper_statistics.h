#pragma once
// Paper statistics: how many sheets of each paper a batch produces, converted into sheets of one
// standard size (1 A4, 2 A3, 3 A2, 4 A1, 5 A0) with a cost estimate over an editable unit price,
// in a new spreadsheet book handed to the user.

#include "host/base/acarray.h"
#include "host/base/cstring.h"
#include "ranges/paper.h"

class Plot_Range_Set;
class Frame_Sheet_Set;

// The report for distinct papers and their parallel counts (the papers are not owned here).
void Paper_Statistics_Report(const Paper_List& papers, const AcArray<int>& counts, int standard);

// The papers of the kept ranges, looked up by name in the set's paper list: each distinct paper
// once, in order of first appearance, with the number of ranges using it. Ranges whose paper is
// not in the list are left out.
void Gather_Range_Papers(const Plot_Range_Set& set, Paper_List& papers, AcArray<int>& counts);
// The same over the sheets of a frame-type batch, in row order.
void Gather_Sheet_Papers(const Frame_Sheet_Set& set, Paper_List& papers, AcArray<int>& counts);
// The generic and the frame-type batch's right-click statistics: the report over the gathered
// papers, or "无纸张可统计 !" when there is none.
void Range_Paper_Statistics(const Plot_Range_Set& set, int standard);
void Sheet_Paper_Statistics(const Frame_Sheet_Set& set, int standard);

// The sheets of the standard one sheet of the paper counts as: its area over the standard's,
// snapped to the standard's step when close.
double Paper_Standard_Factor(const MyPaper& paper, int standard);
// The number format that shows x with the decimals it needs: "0" .. "0.0000".
CString Decimals_Format(double x);
