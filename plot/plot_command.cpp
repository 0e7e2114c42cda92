/*
 * Builds the ordered answers to the host's "-plot" prompts and runs them as one nested command.
 * Plot_Answers and the host's prompts must agree one for one, because a missing or extra answer
 * shifts those after it to the wrong prompt. Run_Plot_Command feeds the list to acedCommandS while
 * a reactor listens for failure or cancel, then keeps the result in two globals that the Last_Plot
 * functions read until the next run.
 */
#include "plot/plot_command.h"

#include "host/ed/aced.h"
#include "host/plot/plot_command.h"

#include <array>
#include <tuple>
#include <utility>

namespace {

// Watches the nested plot command: a failure (not a cancel) marks the sheet failed.
class Plot_Command_Watch : public AcEditorReactor {
public:
    // The reactor is registered for the life of the object, so the watch has to be in scope while
    // the command runs.
    Plot_Command_Watch() { acedEditor->addReactor(this); }
    ~Plot_Command_Watch() override { acedEditor->removeReactor(this); }
    void commandFailed(const ACHAR*) override { failed = true; }
    void commandCancelled(const ACHAR*) override { cancelled = true; }
    bool failed = false;
    bool cancelled = false;
};

// The longest list has 23 answers: 16 common ones, 3 for paper space, the to-file answer, the file
// name and the closing 2.
constexpr std::size_t Max_Items = 28;

std::vector<CString> g_Left_Out;
bool g_Stopped = false;

// acedCommandS with the items as (type, text) pairs; the first RTNONE type ends the list.
template <std::size_t... I>
int Command_Items(const std::array<int, Max_Items>& types, const std::array<const ACHAR*, Max_Items>& texts,
                  std::index_sequence<I...>) {
    return std::apply([](auto... items) { return acedCommandS(items..., RTNONE); },
                      std::tuple_cat(std::make_tuple(types[I], texts[I])...));
}

int Call_Items(const std::array<int, Max_Items>& types, const std::array<const ACHAR*, Max_Items>& texts) {
    return Command_Items(types, texts, std::make_index_sequence<Max_Items>());
}

} // namespace

std::vector<CString> Plot_Answers(const Plot_Answer_Choices& choices) {
    std::vector<CString> a = {CString(L"-plot"),
                              CString(L"y"),
                              CString(),
                              CString(),
                              CString(),
                              choices.Units,
                              choices.Orientation,
                              CString(L"N"),
                              CString(L"W"),
                              CString(),
                              CString(),
                              CString(L"F"),
                              choices.Offset.IsEmpty() ? CString(L"C") : choices.Offset,
                              CString(L"Y"),
                              CString(),
                              CString()};
    // Paper space takes three answers at this point, model space one.
    if (choices.Paper_Space) {
        for (const wchar_t* answer : {L"N", L"N", L"N"})
            a.emplace_back(answer);
    } else {
        a.emplace_back(L"A");
    }
    // A device that asks gets "Y" and the file name, or "N" alone; one that just writes files gets
    // the name without a "Y".
    if (choices.Asks_To_File)
        a.emplace_back(choices.To_File ? L"Y" : L"N");
    if (choices.To_File)
        a.push_back(choices.File);
    // Declines saving the changes to the page setup, then confirms the plot.
    a.emplace_back(L"N");
    a.emplace_back(L"Y");
    return a;
}

bool Run_Plot_Command(const std::vector<CString>& answers) {
    std::array<int, Max_Items> types{};
    std::array<const ACHAR*, Max_Items> texts{};
    types.fill(RTNONE);
    // Stops one short of Max_Items, so the last type stays RTNONE and ends the list. The texts
    // point into the caller's strings, which must stay unchanged until the command returns.
    for (std::size_t i = 0; i < answers.size() && i + 1 < Max_Items; ++i) {
        types[i] = RTSTR;
        texts[i] = answers[i].GetString();
    }
    // The callers judge the plot: a batch counts it in its outcome and retries it, the single plot
    // retries it, and each says when the work failed (plot/batch_outcome.h).
    host::JudgeNestedCommands();
    Plot_Command_Watch watch;
    // Cleared before the run, so a failed plot does not show the notes of an earlier one.
    g_Left_Out.clear();
    const int rc = Call_Items(types, texts);
    g_Stopped = watch.cancelled;
    const bool ran = rc == RTNORM && !watch.failed && !watch.cancelled;
    if (ran)
        g_Left_Out = host::plot::LastPlotLeftOut();
    return ran;
}

bool Last_Plot_Stopped() {
    return g_Stopped;
}

const std::vector<CString>& Last_Plot_Left_Out() {
    return g_Left_Out;
}
