#pragma once
// The paper popup: the choice popup (dialog 605) for paper sizes, with a last full-width row
// "自 定 义 纸 张" (custom paper) always present, whose index is the number of items. Callers give
// "A4".."A0" (0..4), "A4或A4加长".."A0或A0加长" (5..9) and then their own non-standard papers;
// Move_Extended_Papers shows the five lengthened-or-standard entries as the head of the second
// column, and Source_Index maps the choice back to the order the caller filled.

#include "ui/dlg_options.h"

class Dlg_Options_Paper : public Dlg_Options {
public:
    explicit Dlg_Options_Paper(CWnd* parent = nullptr);

    void Layout() override;
    void Place_At_Cursor() override;

    // Moves the items 5..9 to rows..rows + 4 and Current with them; rows is set to the number of
    // rows of the grid. Called after filling and before running.
    void Move_Extended_Papers(int& rows);
    // After IDOK: Current mapped back to the caller's order (and returned).
    int Source_Index(int rows);
};

// The ten entries every paper list begins with.
void Add_Standard_Paper_Entries(CStringArray& entries);
// Columns minus one that the batch dialogs give a list of `count` entries: one column up to 8,
// two up to 16, three up to 24, four above.
int Batch_Paper_Extra_Columns(int count);
// Runs the paper popup at the cursor with the plug-in's resources (the entries rearranged while
// it shows, unless `rearrange` is false): the chosen index in the caller's order, the number of
// entries for the custom-paper row, or -1 when cancelled.
int Choose_Paper_From_Popup(const CString& title, const CStringArray& entries, int extra_columns, int width,
                            int current, bool rearrange = true);
