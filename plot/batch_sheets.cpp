#include "plot/batch_sheets.h"

#include "host/db/block_table.h"
#include "host/db/host_services.h"
#include "plot/plot_one_sheet.h"
#include "ranges/frame_sheets.h"
#include "ranges/plot_range.h"
#include "ranges/tk_library.h"
#include "shell/spaces_entities.h"
#include "shell/string_utils.h"

#include <set>

namespace {

CString Joined(const CString& name) {
    CString text = name;
    text.Replace(CString(Line_Joiner), g_TK_Library.Title_Separator);
    return text;
}

// The output names of the sheets of a kind, as references into the set.
std::vector<CString*> Output_Names(int kind) {
    std::vector<CString*> names;
    if (kind == 2 && g_Frame_Sheet_Set != nullptr) {
        for (int i = 0; i < g_Frame_Sheet_Set->Sheets.GetSize(); ++i)
            names.push_back(&g_Frame_Sheet_Set->Sheets[i]->Output_Name);
    } else if (kind != 2 && g_Plot_Range_Set != nullptr) {
        for (int i = 0; i < g_Plot_Range_Set->Kept_Ranges.GetSize(); ++i)
            names.push_back(&g_Plot_Range_Set->Kept_Ranges[i]->Output_Name);
    }
    return names;
}

} // namespace

Batch_Sheet_List Batch_Sheets(int kind) {
    Batch_Sheet_List list;
    if (kind == 2) {
        if (g_Frame_Sheet_Set == nullptr)
            return list;
        for (int i = 0; i < g_Frame_Sheet_Set->Sheets.GetSize(); ++i) {
            const Plot_Drawing2& s = *g_Frame_Sheet_Set->Sheets[i];
            Batch_Sheet b;
            b.Space = s.Space;
            b.Min_Corner = AcGePoint3d(s.Min_X, s.Min_Y, 0);
            b.Max_Corner = AcGePoint3d(s.Max_X, s.Max_Y, 0);
            b.Width = s.Window_Width();
            b.Height = s.Window_Height();
            b.Portrait = s.Portrait;
            b.Paper_Name = s.Paper_Name;
            b.Plot_Scale = s.Plot_Scale;
            b.Output_Name = Joined(s.Output_Name);
            b.Title = Joined(s.File_Name_By_Rule.IsEmpty() ? s.Output_Name : s.File_Name_By_Rule);
            for (int k = 0; k < 4; ++k)
                b.Stamp_Centres[k] = AcGePoint3d(s.Stamp_Centres[k].x, s.Stamp_Centres[k].y, 0);
            b.Rotation = s.Rotation;
            list.Sheets.push_back(b);
        }
        list.Papers = Config_Papers(g_Frame_Sheet_Set->Papers);
        return list;
    }
    if (g_Plot_Range_Set == nullptr)
        return list;
    for (int i = 0; i < g_Plot_Range_Set->Kept_Ranges.GetSize(); ++i) {
        const Plot_Drawing1& r = *g_Plot_Range_Set->Kept_Ranges[i];
        Batch_Sheet b;
        b.Space = r.Owner_Space;
        b.Min_Corner = AcGePoint3d(r.Min_X, r.Min_Y, 0);
        b.Max_Corner = AcGePoint3d(r.Max_X, r.Max_Y, 0);
        b.Width = r.Width;
        b.Height = r.Height;
        b.Portrait = r.Portrait;
        b.Paper_Name = r.Paper_Name;
        b.Plot_Scale = r.Plot_Scale;
        b.Output_Name = r.Output_Name;
        b.Title = r.Output_Name;
        b.Copies = r.Copies;
        list.Sheets.push_back(b);
    }
    list.Papers = Config_Papers(g_Plot_Range_Set->Papers);
    return list;
}

int Make_Output_Names_Unique(int kind) {
    const CString separator(L"_");
    std::set<std::u16string> used;
    // Names are compared as the file names they give.
    const auto key = [&](const CString& name) {
        CString lower = Sheet_File_Name(Joined(name), separator);
        lower.MakeLower();
        return lower.Utf16();
    };
    int changed = 0;
    for (CString* name : Output_Names(kind)) {
        if (used.insert(key(*name)).second)
            continue;
        for (int n = 2;; ++n) {
            CString number;
            number.Format(L" (%d)", n);
            CString candidate = *name + number;
            // A name cut to the file-name limit would lose its number: the number goes after the cut.
            CString file = Sheet_File_Name(Joined(candidate), separator);
            if (file.Right(number.GetLength()) != number) {
                file = Sheet_File_Name(Joined(*name), separator);
                Limit_Utf8_Length(file, Max_Sheet_Name_Bytes - number.GetLength());
                candidate = file + number;
            }
            if (used.insert(key(candidate)).second) {
                *name = candidate;
                ++changed;
                break;
            }
        }
    }
    return changed;
}

AcDbObjectId Current_Space_Id() {
    AcDbBlockTableRecord* space =
        Toolkit_Spaces_Entities::Open_Current_Space(acdbHostApplicationServices()->workingDatabase(), false);
    if (space == nullptr)
        return AcDbObjectId::kNull;
    const AcDbObjectId id = space->objectId();
    space->close();
    return id;
}
