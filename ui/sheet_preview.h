#pragma once
// The plot preview of one sheet of a batch dialog, as it would be plotted.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "shell/dwg_plot_setting.h"

#include <functional>

class CWnd;
class MyPaper;

// Where a sheet lies and how it is plotted.
struct Preview_Sheet_Window {
    AcDbObjectId Space;
    CString Paper_Name;
    bool Portrait = false;
    AcGePoint3d Min_Corner;
    AcGePoint3d Max_Corner;
    double Plot_Scale = 1;
};

// Previews the sheet through the device of the options' output format, on the sheet's paper with
// its window and scale and the plot style at style_index, signatures drawn when print_signatures
// is set. The layout's plot settings are held for this sheet only; the caller holds the drawing's
// lock. DWF, JPG and PNG output previews on its background colour and the host's preview
// background is put back afterwards. dialog_kind and row tell the key watcher which list steps.
void Preview_Batch_Sheet(const Preview_Sheet_Window& sheet, const Dwg_Plot_Setting& options, int style_index,
                         int print_signatures, int dialog_kind, int row);

// A row of a batch dialog as its preview takes it: where the sheet lies and its paper (null when
// the paper is not listed).
struct Preview_Row_Sheet {
    Preview_Sheet_Window Window;
    const MyPaper* Paper = nullptr;
};

// Previews row `row` of the batch dialog of `dialog_kind`, then each row the user steps to in the
// preview, until the user leaves it; the dialog hides meanwhile and shows again at the end. A
// sheet on a paper larger than the plot devices take is refused with a message. `row_at` gives a
// row (false past the list); `shown` is told of each row previewed, to draw its marker again.
void Preview_Batch_Rows(CWnd& dialog, int dialog_kind, int row, const Dwg_Plot_Setting& options,
                        int style_index, int print_signatures,
                        const std::function<bool(int row, Preview_Row_Sheet& sheet)>& row_at,
                        const std::function<void(int row)>& shown);
