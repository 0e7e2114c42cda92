#pragma once
// The plot preview of one sheet of a batch dialog, as it would be plotted.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"
#include "shell/dwg_plot_setting.h"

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
