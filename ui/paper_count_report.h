#pragma once
// The paper count of the batch to paper: how many sheets will be printed on each of the printer's
// papers, written to a new spreadsheet with a unit price and subtotals the user can edit, and left
// open for the user (never saved by the system).

#include "host/base/cstring.h"

#include <functional>
#include <vector>

// A sheet to print: its paper (the printer's canonical media name) and its copies.
struct Sheet_Paper {
    CString Paper;
    int Copies = 1;
};

// One row of the report: the paper as the printer shows it (empty when the printer does not offer
// it) and the sheets on it.
struct Paper_Count {
    CString Paper;
    int Sheets = 0;
};

// The sheets summed per paper (names equal without regard to case count as one, shown as the
// first), named as the printer shows them and sorted by plain character codes, equal names keeping
// their order.
std::vector<Paper_Count> Count_Sheets_Per_Paper(const std::vector<Sheet_Paper>& sheets,
                                                const std::function<CString(const CString&)>& display_name);
// Writes the report, or tells that there is no paper to count.
void Write_Paper_Count_Report(const std::vector<Paper_Count>& rows);
