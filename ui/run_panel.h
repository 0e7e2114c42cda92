#pragma once
// The run panel of the batch dialogs 712, 806 and 830: while the run handed over plots, the
// progress bar and the abort button stand in place of the buttons they cover, the input controls
// sleep, and row deletions asked for meanwhile (the database reactor's, when a marker is erased in
// the drawing) wait until the run ends, since the dialog's list stands still while it plots.

#include "host/gui/cwnd.h"
#include "plot/batch_dialog_link.h"
#include "ui/gradient_progress_ctrl.h"

#include <vector>

class Run_Panel {
public:
    // The dialog's bar and abort button, the controls they cover (hidden while plotting) and the
    // controls that sleep while plotting.
    Run_Panel(CWnd& dialog, CGradientProgressCtrl& bar, int abort_button, std::vector<int> covered,
              std::vector<int> asleep);
    Run_Panel(const Run_Panel&) = delete;
    Run_Panel& operator=(const Run_Panel&) = delete;

    // The run begins: the covered controls hidden, the others asleep, the bar and the abort button
    // shown, the bar at `low` of `low`..`high`.
    void Show(int low, int high);
    // One sheet on: the pending window messages let through (so the abort button is heard), the bar
    // stepped.
    void Step();
    // The run has ended: the bar and the abort button hidden, the controls back and awake. The
    // deletions that waited are made afterwards by Delete_Waiting_Rows, once the dialog has put
    // its own controls right.
    void Hide();
    bool Plotting() const { return m_plotting; }

    // While the run plots, the rows' deletion waits (true); otherwise nothing is kept (false).
    bool Defer_Deletion(const std::vector<int>& rows, bool erase);
    // The deletions that waited, made through the dialog's own deletion, last row first so that
    // the earlier rows keep their numbers; rows the list no longer holds are passed over.
    void Delete_Waiting_Rows(Batch_Dialog_Hooks& dialog);

private:
    struct Waiting_Deletion {
        int Row;
        bool Erase;
    };

    CWnd& m_dialog;
    CGradientProgressCtrl& m_bar;
    int m_abort_button;
    std::vector<int> m_covered;
    std::vector<int> m_asleep;
    bool m_plotting = false;
    std::vector<Waiting_Deletion> m_waiting;
};
