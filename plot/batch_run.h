#pragma once
// One batch as the user handed it over with OK: a snapshot of its sheets (names, windows, papers,
// scales), a copy of the options in force, the plot style, the merge and its target, the output
// folder and the window that shows its progress. The run owns all of it from OK until its last
// command ended (the retry of failed sheets included); the drivers, the retry, the merge and the
// progress take it, never a dialog. Whichever dialog or command makes a run names the internal
// commands that plot it, retry it and start its batch command again.

#include "host/base/cstring.h"
#include "host/db/object_id.h"
#include "plot/batch_outcome.h"
#include "plot/batch_sheets.h"
#include "plot/left_out_report.h"
#include "shell/dwg_plot_setting.h"
#include "shell/internal_command_names.h"

#include <memory>
#include <vector>

class Plot_Range_Set;
class Frame_Sheet_Set;

// What the window of a batch shows while the run plots: its progress bar and its abort button.
// The drivers show the bar, step it after each sheet (which lets the pending window messages
// through, so the abort button is heard), read and clear the abort request before each sheet,
// hide the bar and close the window when the run ends. A window that goes away while its run is
// pending is forgotten by the run.
class Batch_Progress {
public:
    Batch_Progress() = default;
    Batch_Progress(const Batch_Progress&) = delete;
    Batch_Progress& operator=(const Batch_Progress&) = delete;
    virtual ~Batch_Progress();
    virtual void Show_Progress(int low, int high) = 0;
    virtual void Step_Progress() = 0;
    virtual void Hide_Progress() = 0;
    // Puts back what the window changed for the run (the layout's device and medium) and closes it.
    virtual void Close_After_Plot() = 0;
    // Raised by the abort button (or Esc) while the run plots.
    bool Abort_Requested = false;
};

// The internal commands of a batch: the one that plots it, the one that replots its failed
// sheets (none: no retry) and the user's batch command, queued again when the run has ended.
struct Batch_Commands {
    const wchar_t* Run;
    const wchar_t* Retry;
    const wchar_t* User;
};

inline constexpr Batch_Commands Generic_Batch_Commands{Generic_Batch_Run_Command, Generic_Batch_Retry_Command,
                                                       L"ZK_RudavUriz_2"};
inline constexpr Batch_Commands Frame_Type_Batch_Commands{Frame_Type_Batch_Run_Command,
                                                          Frame_Type_Batch_Retry_Command, L"ZK_RudavUriz_4"};
// The batch to paper has no retry: a printer takes its jobs or reports them itself.
inline constexpr Batch_Commands Paper_Batch_Commands{Paper_Batch_Run_Command, nullptr, L"ZK_RudavUriz_5"};

// Whether a run with these options joins its PDF pages into one file ("合并PDF" of the settings).
bool Merges_Pdf(const Dwg_Plot_Setting& options);

class Batch_Run {
public:
    // The settings in force complete the run: the plot style chosen, whether PDF pages are merged
    // (and the merged file opened), whether the output folder is opened afterwards.
    Batch_Run(const Batch_Commands& commands, Batch_Sheet_List sheets, const Dwg_Plot_Setting& options);
    Batch_Run(const Batch_Run&) = delete;
    Batch_Run& operator=(const Batch_Run&) = delete;
    // The page folder of a merged run goes with its page files.
    ~Batch_Run();

    Batch_Commands Commands;
    std::vector<Batch_Sheet> Sheets;
    std::vector<Config_Paper> Papers;
    Dwg_Plot_Setting Options;
    int Style_Index = 0;
    // Frame-type runs place the chosen stamp pictures on each sheet while it plots.
    bool Place_Stamps = false;
    // PDF pages joined into Merge_Target.
    bool Merge = false;
    CString Merge_Target;
    bool Open_Merged = true;
    bool Open_Folder = false;
    Batch_Progress* Progress = nullptr;

    // Filled while the run plots: the output folder, the private folder of a merged run's page
    // files, the space current when the run started, the sheets (indices) that failed and those
    // plotted without part of their content.
    CString Folder;
    CString Page_Folder;
    AcDbObjectId Start_Space;
    std::vector<int> Failed;
    Left_Out_Sheets Left_Out;
    // The sheets the drivers set out and delivered; the run's end (End_Batch, or its export's end)
    // ends the command as failed when some did not reach the user.
    Batch_Outcome Outcome;
};

// A run of the kept ranges of a generic batch, or of the sheets of a frame-type batch.
std::unique_ptr<Batch_Run> Generic_Batch_Run(Plot_Range_Set& set, const Dwg_Plot_Setting& options);
std::unique_ptr<Batch_Run> Frame_Type_Batch_Run(Frame_Sheet_Set& set, const Dwg_Plot_Setting& options);

// Keeps the run until its commands have ended and queues the command that plots it. A run handed
// over earlier and not plotting goes; while one plots, nothing is handed over (false).
bool Hand_Over_Batch(std::unique_ptr<Batch_Run> run);
// The run handed over and not ended yet, or null.
Batch_Run* Pending_Batch();
// The pending run's work: while it lasts the run is plotting, and its copy of the options is the
// block in force.
class Batch_Plotting {
public:
    explicit Batch_Plotting(Batch_Run& run);
    ~Batch_Plotting();
    Batch_Plotting(const Batch_Plotting&) = delete;
    Batch_Plotting& operator=(const Batch_Plotting&) = delete;

private:
    Options_In_Force_Scope m_in_force;
};
// The pending run has ended (its plotting scope closed first): it goes, with its page folder, and
// its outcome decides whether the command running now failed.
void End_Batch();
