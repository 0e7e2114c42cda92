#pragma once
// One drawing file per sheet: what lies in a sheet's window is written to a new drawing of its own,
// as one block placed with the window's centre at the origin (exploded unless "存为图块" asks to
// keep it), with the viewports of a layout sheet rebuilt over a copy of the model space, and the
// working drawing's "Standard" text and table styles and line type scales. This host writes
// drawings as DXF: the files take the extension ".dxf".

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "host/ge/point3d.h"

#include <vector>

class AcDbDatabase;
class Batch_Run;

// Every sheet of the run to its own file in the output folder (made when missing; the run's
// folder), with the run's progress and abort (a stop tells how many sheets were written). The
// export is the whole batch: the run's outcome ends with it. A run that was not stopped ends by
// naming the sheets written without part of their entities (the work bound reached). False when a
// file could not be written: the run's Failed lists those sheets. An earlier file of a sheet's name is
// replaced only by a complete new one.
bool Export_Batch_To_Dwg(Batch_Run& run);
// The message that names the sheets the export could not write.
void Report_Unwritten_Dwg_Sheets(const Batch_Run& run);

// False when the file could not be written, or when Esc ended the looking at the window's
// entities (told as cancelled, no file written: Last_Window_Collection_Stopped). The looking and
// measuring share one work budget; where it ends the entities not looked at are left out, told.
bool Export_Window_To_Dwg(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner, const CString& path,
                          bool open, bool rename);
bool Collect_Window_Entities(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner,
                             const CString& path, bool open, bool rename);
bool Last_Window_Collection_Stopped();
// What the last collection left out, one line each: the work bound it reached; empty when it looked
// at every entity.
const std::vector<CString>& Last_Window_Collection_Left_Out();
bool Write_Window_Dwg(const AcGePoint3d& min_corner, const AcGePoint3d& max_corner, AcDbObjectIdArray ids,
                      const CString& path, bool open, bool rename);

// The working drawing's "Standard" dimension, multileader and multiline styles under a temporary
// name while a batch export runs, and back.
void Rename_Standard_Styles(CString& saved_name);
void Restore_Standard_Styles(const CString& saved_name);

void Copy_Standard_Table_Style(AcDbDatabase* target);

// Boxes by two corners, x and y only.
bool Boxes_Overlap_Enough(const AcGePoint3d& a_min, const AcGePoint3d& a_max, const AcGePoint3d& b_min,
                          const AcGePoint3d& b_max, double fraction);
bool Box_Inside_Box(const AcGePoint3d& outer_min, const AcGePoint3d& outer_max, const AcGePoint3d& inner_min,
                    const AcGePoint3d& inner_max);
bool Line_Crosses_Box(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& box_min,
                      const AcGePoint3d& box_max);
