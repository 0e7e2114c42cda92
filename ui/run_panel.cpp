/*
 * Switches a batch dialog between its idle and its plotting look, and queues row deletions that
 * arrive in between. Show and Hide flip m_plotting, which decides whether Defer_Deletion queues
 * the rows or returns false and leaves them to its caller. Delete_Waiting_Rows later drains the
 * queue through the dialog.
 */
#include "ui/run_panel.h"

#include "host/gui/window_messages.h"
#include "ui/dlg_progress.h"

#include <algorithm>
#include <utility>

Run_Panel::Run_Panel(CWnd& dialog, CGradientProgressCtrl& bar, int abort_button, std::vector<int> covered,
                     std::vector<int> asleep)
    : m_dialog(dialog), m_bar(bar), m_abort_button(abort_button), m_covered(std::move(covered)),
      m_asleep(std::move(asleep)) {}

void Run_Panel::Show(int low, int high) {
    m_plotting = true;
    for (const int id : m_asleep)
        m_dialog.GetDlgItem(id)->EnableWindow(FALSE);
    for (const int id : m_covered)
        m_dialog.GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_bar.ShowWindow(SW_SHOW);
    m_dialog.GetDlgItem(m_abort_button)->ShowWindow(SW_SHOW);
    m_bar.Set_Range(low, high);
    m_bar.Set_Step(1);
    m_bar.Set_Position(0);
}

void Run_Panel::Step() {
    // Handlers run inside this call, so a deletion request can reach Defer_Deletion between two
    // sheets.
    Pump_Messages();
    m_bar.Step_Bar();
}

void Run_Panel::Hide() {
    m_plotting = false;
    m_bar.ShowWindow(SW_HIDE);
    m_dialog.GetDlgItem(m_abort_button)->ShowWindow(SW_HIDE);
    for (const int id : m_covered)
        m_dialog.GetDlgItem(id)->ShowWindow(SW_SHOW);
    for (const int id : m_asleep)
        m_dialog.GetDlgItem(id)->EnableWindow(TRUE);
}

bool Run_Panel::Defer_Deletion(const std::vector<int>& rows, bool erase) {
    if (!m_plotting)
        return false;
    for (const int row : rows)
        m_waiting.push_back({row, erase});
    return true;
}

void Run_Panel::Delete_Waiting_Rows(Batch_Dialog_Hooks& dialog) {
    // The queue is emptied before any deletion, so a request deferred meanwhile cannot disturb the
    // vector being walked.
    std::vector<Waiting_Deletion> waiting = std::exchange(m_waiting, {});
    // Requests 2, 5, 3, 5 become 5, 5, 3, 2. The stable sort puts the earlier request for row 5
    // first, so its Erase flag wins.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting_Deletion& a, const Waiting_Deletion& b) { return a.Row > b.Row; });
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // A row asked for twice is deleted once.
        if (i > 0 && waiting[i].Row == waiting[i - 1].Row)
            continue;
        // Row_Count is asked again each time, because the deletions shrink the list.
        if (waiting[i].Row < 0 || waiting[i].Row >= dialog.Row_Count())
            continue;
        AcArray<int> none;
        dialog.Delete_Rows(waiting[i].Row, waiting[i].Erase, none);
    }
}
