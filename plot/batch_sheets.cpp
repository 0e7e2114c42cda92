/*
 * Turns the ranges or sheets of a dialog's set into plain copies that a batch run can keep.
 * Snapshot first makes the output names unique inside the set itself, then copies each entry
 * through the matching Sheet_Of and adds the papers. The order matters: copies made before the
 * renaming would carry names that differ from those in the set.
 */
#include "plot/batch_sheets.h"

#include "host/db/block_table.h"
#include "host/db/host_services.h"
#include "plot/output_paths.h"
#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "ranges/tk_library.h"
#include "shell/spaces_entities.h"

#include <set>

namespace {

CString Joined(const CString& name) {
    CString text = name;
    text.Replace(CString(Line_Joiner), g_TK_Library.Title_Separator);
    return text;
}

// Gives later names that equal an earlier one a number. Names are compared as the file names they
// give (joined, without regard to case); a name cut to the file-name limit keeps its number after
// the cut.
void Make_Names_Unique(const std::vector<CString*>& names) {
    const CString separator(L"_");
    std::set<std::u16string> used;
    // The key is the final file name in lower case, so two names that differ only in case, or only
    // beyond the length limit, count as equal.
    const auto key = [&](const CString& name) {
        CString lower = Sheet_File_Name(Joined(name), separator);
        lower.MakeLower();
        return lower.Utf16();
    };
    for (CString* name : names) {
        if (used.insert(key(*name)).second)
            continue;
        // Numbers are tried upwards until one is free. For A, a, A the second becomes "a (2)"; the
        // third finds "A (2)" taken under the same key and becomes "A (3)".
        for (int n = 2;; ++n) {
            CString number;
            number.Format(L" (%d)", n);
            CString candidate = *name + number;
            CString file = Sheet_File_Name(Joined(candidate), separator);
            // A missing number at the end means the length limit cut it off. The original name is
            // then shortened to leave room for the extension and the number's bytes, 4 for " (2)",
            // before the number is added.
            if (file.Right(number.GetLength()) != number) {
                file = Sheet_File_Name(Joined(*name), separator);
                Cut_File_Name(file, Extension_Bytes + static_cast<int>(number.ToUtf8().size()));
                candidate = file + number;
            }
            if (used.insert(key(candidate)).second) {
                *name = candidate;
                break;
            }
        }
    }
}

} // namespace

Batch_Sheet Sheet_Of(const Plot_Drawing1& range) {
    Batch_Sheet b;
    b.Space = range.Owner_Space;
    b.Min_Corner = AcGePoint3d(range.Min_X, range.Min_Y, 0);
    b.Max_Corner = AcGePoint3d(range.Max_X, range.Max_Y, 0);
    b.Width = range.Width;
    b.Height = range.Height;
    b.Portrait = range.Portrait;
    b.Paper_Name = range.Paper_Name;
    b.Plot_Scale = range.Plot_Scale;
    b.Output_Name = range.Output_Name;
    b.Title = range.Output_Name;
    b.Copies = range.Copies;
    return b;
}

Batch_Sheet Sheet_Of(const Plot_Drawing2& sheet) {
    Batch_Sheet b;
    b.Space = sheet.Space;
    b.Min_Corner = AcGePoint3d(sheet.Min_X, sheet.Min_Y, 0);
    b.Max_Corner = AcGePoint3d(sheet.Max_X, sheet.Max_Y, 0);
    b.Width = sheet.Window_Width();
    b.Height = sheet.Window_Height();
    b.Portrait = sheet.Portrait;
    b.Paper_Name = sheet.Paper_Name;
    b.Plot_Scale = sheet.Plot_Scale;
    b.Output_Name = Joined(sheet.Output_Name);
    // The title follows the name given by the rule and falls back to the output name when that is
    // empty.
    b.Title = Joined(sheet.File_Name_By_Rule.IsEmpty() ? sheet.Output_Name : sheet.File_Name_By_Rule);
    for (int k = 0; k < 4; ++k)
        b.Stamp_Centres[k] = AcGePoint3d(sheet.Stamp_Centres[k].x, sheet.Stamp_Centres[k].y, 0);
    b.Rotation = sheet.Rotation;
    return b;
}

namespace {

// The sheets of a list in order, the names made unique in the list first.
template <class Sheets> Batch_Sheet_List Snapshot(Sheets& sheets, const Paper_List& papers) {
    std::vector<CString*> names;
    // These pointers lead into the set's own entries, so a renaming is written straight to them.
    for (int i = 0; i < sheets.GetSize(); ++i)
        names.push_back(&sheets[i]->Output_Name);
    Make_Names_Unique(names);
    Batch_Sheet_List list;
    for (int i = 0; i < sheets.GetSize(); ++i)
        list.Sheets.push_back(Sheet_Of(*sheets[i]));
    list.Papers = Config_Papers(papers);
    return list;
}

} // namespace

Batch_Sheet_List Snapshot_Sheets(Plot_Range_Set& set) {
    return Snapshot(set.Kept_Ranges, set.Papers);
}

Batch_Sheet_List Snapshot_Sheets(Frame_Sheet_Set& set) {
    return Snapshot(set.Sheets, set.Papers);
}

AcDbObjectId Current_Space_Id() {
    AcDbBlockTableRecord* space =
        Toolkit_Spaces_Entities::Open_Current_Space(acdbHostApplicationServices()->workingDatabase(), false);
    if (space == nullptr)
        return AcDbObjectId::kNull;
    // The id is read before the close, after which the record must not be used.
    const AcDbObjectId id = space->objectId();
    space->close();
    return id;
}
