/*
 * Links the ranges of a drawing to papers through the plot scale, in both directions. Fit_Paper
 * divides the extent of a range by the plot scale and the block scale to get a paper;
 * Assign_Papers does this for the whole set, notes the paper's name on each range and rebuilds the
 * list. The proposals go the other way and shift the default scale by powers of ten until the
 * range comes out at a middling paper size. An adopted proposal is stored in the drawing's
 * settings, so it becomes the default for the next calculation.
 */
#include "ranges/paper_fitting.h"

#include "host/gui/message_box.h"
#include "ranges/plot_range.h"
#include "ranges/plotter_config_link.h"
#include "shell/dwg_plot_setting.h"
#include "shell/messages.h"
#include "shell/profile_file.h"
#include "shell/string_utils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Looks only at the part above the whole number: 2.0005 counts as whole, 1.9995 does not. The
// values passed here are not negative.
bool Whole(double value) {
    return value - std::trunc(value) < 0.001;
}

// The result is finite and above 1e-5, so callers can divide by it.
double Default_Scale() {
    const double scale = Options_In_Force().Plot_Scale;
    return std::isfinite(scale) && scale > 1e-5 ? scale : 1.0;
}

// Adopts the proposal as the default scale, asking first unless this question was never asked in
// this user profile; the options are stored in the drawing when the scale changes.
void Offer_Proposal(double proposal, bool common) {
    const double current = Default_Scale();
    if (proposal == current || g_Active_Dwg_Plot_Setting == nullptr)
        return;
    Profile_Lists profile;
    Read_Profile_Ini(profile);
    // A reference into the profile, so setting it to 1 below is saved by Write_Profile_Ini,
    // whatever the user answers.
    int& asked = common ? profile.Common_Scale_Proposal_Asked : profile.Scale_Proposal_Asked;
    bool adopt = false;
    if (asked == 0) {
        asked = 1;
        adopt = true;
    } else {
        const wchar_t* size_word = proposal > current ? (common ? L"大部分纸张尺寸过大" : L"纸张尺寸过大")
                                                      : (common ? L"大部分纸张尺寸过小" : L"纸张尺寸过小");
        CString text;
        text.Format(L"打印比例：纸张尺寸与图面尺寸的比例\n\n现默认打印比例为 %s ,据此算出来的%s "
                    L"！\n\n是否将默认打印比例改为 %s ?",
                    Scale_Text(current), size_word, Scale_Text(proposal));
        adopt = Show_Message(text, CString(L"Zenkor打印"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (adopt) {
        g_Active_Dwg_Plot_Setting->Plot_Scale = proposal;
        Write_Dwg_Plot_Setting(*g_Active_Dwg_Plot_Setting);
    }
    Write_Profile_Ini(profile);
}

} // namespace

// A scale of 100 reads 1:100, and 0.5 is turned round into 2 to 1. A scale of 1e-5 or less, or one
// that is not a number, gives an empty text.
CString Scale_Text(double scale) {
    CString number;
    CString text;
    if (scale >= 1.0) {
        Format_Number(scale, number);
        text = CString(L"1:") + number;
    } else if (scale > 1e-5) {
        Format_Number(1.0 / scale, number);
        text = number + CString(L":1");
    }
    return text;
}

bool Plot_Drawing1::Fit_Paper(MyPaper& paper, double plot_scale, bool find_standard) const {
    const double b = Block_Scale;
    if (!(plot_scale > 0.0) || !(b > 0.0))
        return false;
    const double w = Max_X - Min_X;
    const double h = Max_Y - Min_Y;
    // The lower bound of 1 keeps the ratio further down from dividing by zero. A range of 42000 x
    // 29700 at plot scale 100 and block scale 1 gives 420 x 297.
    const double long_side = std::max(std::max(w, h) / plot_scale / b, 1.0);
    const double short_side = std::max(std::min(w, h) / plot_scale / b, 1.0);
    paper.Long_Side = Paper_Millimetres(long_side);
    paper.Short_Side = Paper_Millimetres(short_side);
    paper.Snap_To_Standard();
    if (paper.Standard || !find_standard)
        return true;
    const double ratio = long_side / short_side;
    Paper_List standards;
    Add_Standard_Papers(standards);
    // The running best starts as a value that is not whole, so any whole candidate wins over it.
    double best = std::trunc(plot_scale * 1000.0) + 0.1;
    const MyPaper* chosen = nullptr;
    for (INT_PTR i = 0; i < standards.GetSize(); ++i) {
        const MyPaper& candidate = *standards[i];
        // Only papers of nearly the same proportions compete; the A sizes differ so little in
        // theirs that several can pass.
        if (std::fabs(static_cast<double>(candidate.Long_Side) / candidate.Short_Side - ratio) > 0.002)
            continue;
        // The distance between the plot scale and the scale at which the range would fill the
        // candidate. For 59400 x 42000 at 150 and block scale 1, A4 needs 200 and A2 needs 100,
        // both 50 away, while A3 is 8.57 away. A whole distance beats a smaller one that is not
        // whole, and the earlier paper wins a tie, so A4 is chosen.
        const double g = std::fabs(plot_scale - std::max(w, h) / b / candidate.Long_Side);
        const bool g_whole = Whole(g);
        const bool best_whole = Whole(best);
        if ((g_whole && !best_whole) || (g_whole == best_whole && g < best)) {
            best = g;
            chosen = &candidate;
        }
    }
    if (chosen != nullptr) {
        paper.Long_Side = chosen->Long_Side;
        paper.Short_Side = chosen->Short_Side;
        paper.Standard = true;
    }
    // The chosen paper belongs to this list, so its sides had to be copied before this.
    Delete_Array_Elements(standards);
    return true;
}

// A rebuild deletes the listed papers, so pointers to them must not be kept across the call.
// Without it only the plotter configuration is generated again.
void Plot_Range_Set::Assign_Papers(double plot_scale, bool rebuild, bool find_standard) {
    if (rebuild) {
        Delete_Array_Elements(Papers);
        Add_Standard_Papers(Papers);
        for (INT_PTR i = 0; i < All_Ranges.GetSize(); ++i) {
            Plot_Drawing1* range = All_Ranges[i];
            auto paper = std::make_unique<MyPaper>();
            // A range that cannot be fitted keeps the paper name it had.
            if (!range->Fit_Paper(*paper, plot_scale, find_standard))
                continue;
            range->Paper_Name = paper->Standard_Name();
            Add_Snapped_Paper(Papers, paper.release());
        }
        // Ranges often share a size. The standard papers were added first, so they are the ones
        // that stay.
        Remove_Duplicate_Papers(Papers);
    }
    Regenerate_Plotter_Config(Papers, true);
}

double Propose_Plot_Scale(const Plot_Drawing1& range, bool ask) {
    const double default_scale = Default_Scale();
    double d = default_scale;
    // The scale at which the mean of width and height comes out at 500 mm. For 84100 x 59400 and
    // block scale 1 this is 71750 / 500 = 143.5.
    double c = range.Block_Scale > 0.0 ? ((range.Max_X - range.Min_X) + (range.Max_Y - range.Min_Y)) / 2.0 /
                                             range.Block_Scale / 500.0
                                       : 0.0;
    if (!(c > 1e-5) || !std::isfinite(c))
        c = d;
    // Bounded: a finite ratio comes within a factor 5 in at most a few hundred steps.
    for (int step = 0; step < 700; ++step) {
        // From a default of 1 the value 143.5 takes two steps, to 10 and then 100, where 1.435
        // lies between the limits. The result is the default times a power of ten, not the exact
        // scale.
        if (c / d <= 0.2)
            d *= 0.1;
        else if (c / d >= 5.0)
            d *= 10.0;
        else
            break;
    }
    if (ask)
        Offer_Proposal(d, false);
    return d;
}

double Plot_Range_Set::Propose_Common_Scale(bool ask) {
    // The default scale enters with a count of 0, so there is a best entry even when no range is
    // kept.
    std::vector<std::pair<double, int>> counts = {{Default_Scale(), 0}};
    for (INT_PTR i = 0; i < Kept_Ranges.GetSize(); ++i) {
        const double proposal = Propose_Plot_Scale(*Kept_Ranges[i], false);
        // Exact comparison works because equal proposals come from the same default by the same
        // steps.
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == proposal; });
        if (it != counts.end())
            ++it->second;
        else
            counts.emplace_back(proposal, 1);
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // On a tie the entry met first stays.
        if (it->second > best->second)
            best = it;
    }
    const double proposal = best->first;
    if (ask)
        Offer_Proposal(proposal, true);
    return proposal;
}

MyPaper* Plot_Range_Set::Find_Or_Add_Paper(int first_side, int second_side, bool regenerate, bool& added) {
    // The leading :: reaches the free function, which this member would otherwise hide.
    MyPaper* paper = ::Find_Or_Add_Paper(Papers, first_side, second_side, added);
    if (added && regenerate)
        Regenerate_Plotter_Config(Papers, false);
    return paper;
}

MyPaper* Plot_Range_Set::Paper_For_Range(int paper_type, const Plot_Drawing1* range, bool regenerate,
                                         bool& added) {
    added = false;
    // Without a range the answer is null, so callers have to test it; added is already false by
    // then.
    if (range == nullptr)
        return nullptr;
    int long_side = 297;
    int short_side = 210;
    Paper_Size_By_Type(paper_type, range->Max_X - range->Min_X, range->Max_Y - range->Min_Y, long_side,
                       short_side);
    return Find_Or_Add_Paper(long_side, short_side, regenerate, added);
}
