/*
 * Offers the record's paper in a popup and writes the pick back into the record. The index that
 * comes back is compared first with the number of standard rows, then with the number of all rows.
 */
#include "ui/record_paper_popup.h"

#include "ranges/tk_library.h"
#include "tklib/tk_library_edit.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options_paper.h"

#include <algorithm>

Record_Paper_Choice Choose_Record_Paper(TK_Customization& record) {
    CStringArray entries;
    Add_Standard_Paper_Entries(entries);
    const int standard_count = static_cast<int>(entries.GetSize());
    int current = Paper_Popup_Row(record.Paper);
    if (current < 0) {
        // Added last, so its index equals standard_count. With ten standard rows it is row 10, and
        // a higher index means a custom size.
        entries.Add(record.Paper.Display_Name(false, false));
        current = standard_count;
    }
    const int chosen = Choose_Paper_From_Popup(CString(L"选  择  纸  张"), entries, 1, 270, current);
    if (chosen < 0)
        return Record_Paper_Choice::Cancelled;
    if (chosen < standard_count) {
        Apply_Paper_Type(record, chosen);
        return Record_Paper_Choice::Type;
    }
    if (chosen < static_cast<int>(entries.GetSize()))
        return Record_Paper_Choice::Own;
    double width = record.Paper.Long_Side;
    double height = record.Paper.Short_Side;
    if (!Ask_Custom_Paper_From(width, height))
        return Record_Paper_Choice::Custom_Cancelled;
    // Sorting the two sides keeps Long_Side the longer one, whichever way round they were typed.
    record.Paper.Long_Side = Whole_Paper_Side(std::max(width, height));
    record.Paper.Short_Side = Whole_Paper_Side(std::min(width, height));
    return Record_Paper_Choice::Custom;
}
