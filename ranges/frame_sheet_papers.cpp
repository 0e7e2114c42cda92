// Papers, plot scales, order and marker numbers of the frame-type sheets.

#include "host/db/entities/block_reference.h"
#include "host/db/open.h"
#include "ranges/frame_sheets.h"
#include "ranges/marker_entities.h"
#include "ranges/plotter_config_link.h"
#include "ranges/reading_order.h"
#include "ranges/tk_library.h"
#include "shell/dwg_plot_setting.h"
#include "shell/extents.h"
#include "shell/string_utils.h"
#include "shell/ucs_transform.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The order value that sorts by the sheets' own Number instead of by their place in the drawing.
constexpr int kOrder_Of_Discovery = 9;

// The paper of a dynamic frame follows its plot window: the record's paper scaled by the window of
// this reference against the sample's.
void Dynamic_Frame_Paper(const TK_Customization& record, AcDbObjectId reference, MyPaper& paper) {
    const AcDbExtents& outline = record.Outline;
    // Offsets of the plot window's corners from the outline's; left at zero, the window is the
    // whole outline.
    AcGeVector3d dmin(0, 0, 0);
    AcGeVector3d dmax(0, 0, 0);
    if (Extents_Is_Set(record.Plot_Range)) {
        dmin = record.Plot_Range.minPoint() - outline.minPoint();
        dmax = record.Plot_Range.maxPoint() - outline.maxPoint();
    }
    const double prw = (outline.maxPoint().x + dmax.x) - (outline.minPoint().x + dmin.x);
    const double prh = (outline.maxPoint().y + dmax.y) - (outline.minPoint().y + dmin.y);
    const double x = record.Sample_Scale > 0.0 ? record.Sample_Scale : 1.0;

    Entity_Copy_Pair pair;
    // Every early return here leaves the paper as the caller filled it, with the record's own
    // sides.
    if (acdbOpenAcDbEntity(pair.Entity, reference, AcDb::kForRead) != Acad::eOk)
        return;
    // The reference stands in for its copy until a transform succeeds, so a scale can still be
    // read when none does.
    pair.Copy = pair.Entity;
    if (g_Ucs_Transform.Active) {
        AcDbEntity* copy = nullptr;
        if (pair.Entity->getTransformedCopy(g_Ucs_Transform.World_To_Ucs, copy) == Acad::eOk &&
            copy != nullptr)
            pair.Copy = copy;
    }
    const auto* insert = AcDbBlockReference::cast(pair.Copy);
    if (insert == nullptr) {
        pair.Release();
        return;
    }
    // A mirrored reference has a negative factor, hence the absolute value. Scale and box are both
    // read before Release, since insert points into what the pair holds.
    const double l = std::fabs(insert->scaleFactors().sx);
    const AcDbExtents e = Entity_Extents_Options(pair.Entity, false, false);
    pair.Release();
    if (!e.isValid())
        return;
    // The offsets are brought from the sample's scale to this reference's, then the window is
    // divided back to sample size. With offsets 10 and -10, sample scale 1, reference scale 100
    // and a box 63000 wide, u is 62000 - 1000 = 61000, then 610.
    double u = (dmax.x * l / x + e.maxPoint().x) - (dmin.x * l / x + e.minPoint().x);
    double t = (dmax.y * l / x + e.maxPoint().y) - (dmin.y * l / x + e.minPoint().y);
    if (l > 0.0) {
        u = u * x / l;
        t = t * x / l;
    }
    const double g = std::max(prw, prh);
    if (!(g > 0.0))
        return;
    // Paper millimetres per unit of the sample's window, taken on the longer sides: a 400 window
    // on a 400 paper gives 1, so a longer side of 610 asks for 610 mm of paper.
    const double f = std::max(record.Paper.Long_Side, record.Paper.Short_Side) / g;
    paper.Long_Side = Paper_Millimetres(std::max(u, t) * f);
    paper.Short_Side = Paper_Millimetres(std::min(u, t) * f);
}

void Number_Markers(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets) {
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        sheets.GetAt(i)->Set_Marker_State(static_cast<int>(i) + 1, -1);
}

} // namespace

// Works in one of two directions. Without a scale, the record gives the paper and the scale is
// derived and kept in Plot_Scale; with one, the window divided by it gives the paper. A call that
// derives the scale therefore sends the next one down the second path while Plot_Scale stays set.
// False, with the paper untouched, when there is neither scale nor record.
bool Plot_Drawing2::Compute_Paper(MyPaper& paper) {
    if (Plot_Scale <= 0.0) {
        if (Record == nullptr)
            return false;
        paper.Long_Side = Record->Paper.Long_Side;
        paper.Short_Side = Record->Paper.Short_Side;
        // Only a fixed frame takes over the record's Standard; a dynamic one may have sides that
        // differ from the record's.
        if (Record->Dynamic != 0)
            Dynamic_Frame_Paper(*Record, Frame_Reference, paper);
        else
            paper.Standard = Record->Paper.Standard;
        const double width = Window_Width();
        const double height = Window_Height();
        // A side of zero or less becomes 1, to keep the divisions below defined.
        const double long_side = paper.Long_Side > 0 ? paper.Long_Side : 1;
        const double short_side = paper.Short_Side > 0 ? paper.Short_Side : 1;
        // The larger ratio wins, so that the window fits both ways: 42000 by 31000 on 420 by 297
        // gives 100 and about 104.4, and 104.4 is kept. Portrait sets the width against the short
        // side.
        Plot_Scale = Portrait ? std::max(width / short_side, height / long_side)
                              : std::max(width / long_side, height / short_side);
        return true;
    }
    // Orientation drops out here: 59400 by 84100 at scale 100 gives 841 and 594 either way round.
    const double larger = std::max(Window_Width(), Window_Height()) / Plot_Scale;
    const double smaller = std::min(Window_Width(), Window_Height()) / Plot_Scale;
    paper.Long_Side = Paper_Millimetres(larger);
    paper.Short_Side = Paper_Millimetres(smaller);
    paper.Snap_To_Standard();
    return true;
}

void Plot_Drawing2::Set_Marker_State(int number, int state) {
    Set_Marker_Number_And_State(Marker, number, state);
}

void Plot_Drawing2::Redraw_Marker() {
    Redraw_Marker_Entity(Marker);
}

void Frame_Sheet_Set::Assign_Papers(bool recompute) {
    // The list owns its papers, so each is deleted before the rebuild. Without recompute the
    // present list goes to the plotter configuration as it stands.
    if (recompute) {
        while (!Papers.IsEmpty()) {
            MyPaper* paper = Papers.GetAt(0);
            Papers.RemoveAt(0);
            delete paper;
        }
        Add_Standard_Papers(Papers);
        for (INT_PTR i = 0; i < Sheets.GetSize(); ++i) {
            Plot_Drawing2* sheet = Sheets.GetAt(i);
            auto* paper = new MyPaper;
            // A sheet with neither scale nor record adds no paper and keeps the Paper_Name it had.
            if (!sheet->Compute_Paper(*paper)) {
                delete paper;
                continue;
            }
            Add_Snapped_Paper(Papers, paper);
            // Read after the paper has gone through Add_Snapped_Paper and before duplicates are
            // removed, as this paper may be among those dropped.
            sheet->Paper_Name = paper->Standard_Name();
        }
        Remove_Duplicate_Papers(Papers);
    }
    Regenerate_Plotter_Config(Papers, true);
}

MyPaper* Frame_Sheet_Set::Find_Or_Add_Paper(int long_side, int short_side, bool regenerate, bool& added) {
    // The leading colons reach the free function; the bare name would call this member again.
    MyPaper* paper = ::Find_Or_Add_Paper(Papers, long_side, short_side, added);
    // With regenerate false a new paper leaves the configuration behind the list, and added tells
    // the caller so.
    if (added && regenerate)
        Regenerate_Plotter_Config(Papers, false);
    return paper;
}

MyPaper* Frame_Sheet_Set::Paper_For_Sheet(int paper_type, Plot_Drawing2* sheet, bool regenerate,
                                          bool& added) {
    // Set before the null test, so the caller reads a defined value even when no paper is
    // returned.
    added = false;
    if (sheet == nullptr)
        return nullptr;
    int long_side = 297;
    int short_side = 210;
    Paper_Size_By_Type(paper_type, sheet->Window_Width(), sheet->Window_Height(), long_side, short_side);
    return Find_Or_Add_Paper(long_side, short_side, regenerate, added);
}

void Frame_Sheet_Set::Stamp_Ranges_Present(bool& registration, bool& issue, bool& project,
                                           bool& as_built) const {
    bool present[4] = {false, false, false, false};
    const AcGePoint2d unplaced(kUnplaced_Stamp_X, kUnplaced_Stamp_Y);
    for (INT_PTR i = 0; i < Sheets.GetSize(); ++i) {
        for (int k = 0; k < 4; ++k) {
            // One placed centre on one sheet is enough for its kind; an empty set reports none.
            // The comparison is by the library's point tolerance, not bit for bit.
            if (!Sheets.GetAt(i)->Stamp_Centres[k].isEqualTo(unplaced))
                present[k] = true;
        }
    }
    registration = present[0];
    issue = present[1];
    project = present[2];
    as_built = present[3];
}

void Sort_Sheets_By_Position(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets, int order) {
    const INT_PTR count = sheets.GetSize();
    if (order == kOrder_Of_Discovery) {
        for (INT_PTR pass = 0; pass + 1 < count; ++pass) {
            for (INT_PTR i = 0; i + 1 < count - pass; ++i) {
                // Strictly smaller, so sheets with equal Numbers keep their present order.
                if (sheets.GetAt(i + 1)->Number < sheets.GetAt(i)->Number) {
                    Plot_Drawing2* first = sheets.GetAt(i);
                    sheets.SetAt(i, sheets.GetAt(i + 1));
                    sheets.SetAt(i + 1, first);
                }
            }
        }
        Number_Markers(sheets);
        return;
    }
    std::vector<Plot_Drawing2*> left;
    for (INT_PTR i = 0; i < count; ++i)
        left.push_back(sheets.GetAt(i));
    // Empties only the array of pointers; the sheets live on through left.
    sheets.RemoveAll();
    while (!left.empty()) {
        // A group: the first sheet left and every other of its space, in their present order.
        std::vector<Plot_Drawing2*> group;
        // Spaces follow one another in the order of their first sheets, and positions are compared
        // only within one space.
        const AcDbObjectId space = left.front()->Space;
        for (auto at = left.begin(); at != left.end();) {
            if ((*at)->Space == space) {
                group.push_back(*at);
                at = left.erase(at);
            } else {
                ++at;
            }
        }
        AcGePoint3dArray firsts;
        AcGePoint3dArray seconds;
        for (const Plot_Drawing2* sheet : group) {
            firsts.append(AcGePoint3d(sheet->Min_X, sheet->Min_Y, 0));
            seconds.append(AcGePoint3d(sheet->Max_X, sheet->Max_Y, 0));
        }
        const AcArray<int> read = Reading_Order_Of(firsts, seconds, order);
        // The result holds indexes into group. A sheet whose index were missing from it would drop
        // out of the array.
        for (int i = 0; i < read.length(); ++i) {
            Plot_Drawing2* sheet = group[static_cast<std::size_t>(read[i])];
            sheets.Add(sheet);
            // The array's size after the addition is the marker number, so numbering runs on from
            // one space to the next.
            sheet->Set_Marker_State(static_cast<int>(sheets.GetSize()), -1);
        }
    }
}

namespace {

// A drawing number split once into the text before its trailing number and that number.
struct Number_Key {
    // Splitting fills rest while value is initialised, so rest must stay declared before value;
    // otherwise its own construction would come later and lose the text.
    explicit Number_Key(const CString& number) : text(number), value(Split_Trailing_Number(number, rest)) {}
    CString text;
    CString rest;
    int value;
};

// Numbers compare by value only when the text before them is the same: "A10" comes after "A9",
// though plain text order says the reverse. Otherwise the whole texts decide.
bool Key_After(const Number_Key& a, const Number_Key& b) {
    if (a.value < 0 || b.value < 0 || a.rest.Compare(b.rest) != 0)
        return a.text.Compare(b.text) > 0;
    return a.value > b.value;
}

} // namespace

bool Drawing_Number_After(const CString& a, const CString& b) {
    return Key_After(Number_Key(a), Number_Key(b));
}

void Sort_Sheets_By_Drawing_Number(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets) {
    std::vector<std::pair<Number_Key, Plot_Drawing2*>> keyed;
    std::vector<Plot_Drawing2*> unnumbered;
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i) {
        Plot_Drawing2* sheet = sheets.GetAt(i);
        if (sheet->Texts[0].IsEmpty())
            unnumbered.push_back(sheet);
        else
            keyed.emplace_back(Number_Key(sheet->Texts[0]), sheet);
    }
    // Adjacent swaps, pass after pass, each number split once; a pass without a swap leaves
    // nothing for the passes after it.
    bool swapped = true;
    // The cap on passes guarantees an end, because Key_After is not transitive: "A9" precedes
    // "A10" by value, "A10" precedes "A1x" and "A1x" precedes "A9" by text. For the same reason
    // std::sort must not be given this comparison.
    for (std::size_t pass = 0; swapped && pass + 1 < keyed.size(); ++pass) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < keyed.size(); ++i) {
            if (Key_After(keyed[i].first, keyed[i + 1].first)) {
                std::swap(keyed[i], keyed[i + 1]);
                swapped = true;
            }
        }
    }
    std::vector<Plot_Drawing2*> numbered;
    for (const auto& [key, sheet] : keyed)
        numbered.push_back(sheet);
    // Sheets without a drawing number follow the numbered ones, in the order they came in, but
    // only within their priority.
    numbered.insert(numbered.end(), unnumbered.begin(), unnumbered.end());
    sheets.RemoveAll();
    // Priority outranks the drawing number; each round keeps the order reached above.
    for (int priority = 0; priority <= 8; ++priority) {
        for (Plot_Drawing2* sheet : numbered) {
            if (sheet->Record != nullptr && sheet->Record->Sort_Priority == priority)
                sheets.Add(sheet);
        }
    }
    for (Plot_Drawing2* sheet : numbered) {
        // Exactly the sheets the rounds above pass over. The bounds 0 and 8 must match in both
        // places, or sheets would be lost or added twice.
        if (sheet->Record == nullptr || sheet->Record->Sort_Priority < 0 || sheet->Record->Sort_Priority > 8)
            sheets.Add(sheet);
    }
    Number_Markers(sheets);
}

void Sort_Sheets(CTypedPtrArray<CObArray, Plot_Drawing2*>& sheets, bool position_only, int order) {
    // Runs first even when numbers decide, since the number sort leaves ties and unnumbered sheets
    // in this order; that sort then numbers the markers afresh.
    Sort_Sheets_By_Position(sheets, order);
    if (!position_only)
        Sort_Sheets_By_Drawing_Number(sheets);
}
