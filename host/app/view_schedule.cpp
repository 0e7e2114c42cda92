/*
 * Decides from recorded events what the view's drawing does next. Ask sets m_wanted, Next turns it
 * into m_running, and Ended, Finished or Failed clears m_running again. Contents are kept and
 * compared without the view's own changes, so m_running can become m_shown or m_failed as it is.
 */
#include "host/app/view_schedule.h"

#include <utility>

namespace host::app {

bool ViewContent::SamePlane(const ViewContent& other) const {
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            if (dcsToWorld(row, column) != other.dcsToWorld(row, column))
                return false;
    return document == other.document && database == other.database && model == other.model &&
           paperSpace == other.paperSpace;
}

bool ViewContent::operator==(const ViewContent& other) const {
    return SamePlane(other) && changes == other.changes && regenerations == other.regenerations &&
           center.x == other.center.x && center.y == other.center.y && height == other.height &&
           size == other.size;
}

void ViewSchedule::Forget() {
    m_shown.reset();
    m_failed.reset();
    m_own.clear();
}

void ViewSchedule::OwnChanges(Adesk::UInt64 count) {
    if (m_running && count > 0)
        m_own[m_running->database] += count;
}

ViewContent ViewSchedule::Others(const ViewContent& content) const {
    // Started at 10 changes with none of its own, a drawing that makes 2 is compared at 12 less 2,
    // still 10, and goes on.
    ViewContent others = content;
    if (const auto own = m_own.find(content.database); own != m_own.end())
        others.changes -= own->second;
    return others;
}

ViewSchedule::Step ViewSchedule::Next(const ViewContent& now, bool highlightStale, bool modal) {
    if (!MayRun(modal))
        return m_running ? Step::End : Step::Hold;
    const ViewContent others = Others(now);
    if (m_running && (m_stopAsked || !(*m_running == others)))
        return Step::End;
    // The request outlives Step::End: Ended sets m_wanted again, and the next call that may run
    // clears both here, so no drawing follows the close box.
    if (std::exchange(m_stopAsked, false))
        m_wanted = false;
    if (m_running)
        return Step::Resume;
    if (!m_wanted)
        return Step::Idle;
    m_wanted = false;
    const auto holds = [&others](const std::optional<ViewContent>& content) {
        return content && *content == others;
    };
    // Either match spares drawing the view; a stale highlight still starts a drawing, with m_draws
    // false, and Finished then leaves m_shown as it was.
    m_draws = !holds(m_shown) && !holds(m_failed);
    if (!m_draws && !highlightStale)
        return Step::Idle;
    m_running = others;
    return Step::Start;
}

void ViewSchedule::Ended(bool kept) {
    if (kept && m_draws)
        m_shown = m_running;
    m_running.reset();
    // Made again, for the view asked for now, once it may run (unless the close box ended it).
    m_wanted = true;
}

void ViewSchedule::Finished() {
    if (m_draws)
        m_shown = m_running;
    m_running.reset();
}

void ViewSchedule::Failed() {
    m_failed = m_running;
    m_running.reset();
}

} // namespace host::app
