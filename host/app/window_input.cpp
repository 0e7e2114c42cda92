#include "host/app/window_input.h"

#include <QCoreApplication>

#include <algorithm>

namespace host::app {

void WindowLines::PushMove(const CString& line) {
    if (!m_lines.empty() && m_lines.back().move)
        m_lines.back().line = line;
    else
        m_lines.push_back(Entry{line, false, true});
}

std::optional<WindowLines::Entry> WindowLines::Next(const std::function<void()>& beforeWait,
                                                    const std::function<bool()>& interrupted,
                                                    const WindowWork& work) {
    const auto waiting = [&] {
        // A line is read at once; a cursor move once the window's work has ended (it would start
        // that work over).
        const bool onlyMoves =
            std::all_of(m_lines.begin(), m_lines.end(), [](const Entry& e) { return e.move; });
        return onlyMoves && (m_lines.empty() || (work.busy && work.busy())) && !m_closed &&
               !(interrupted && interrupted());
    };
    if (waiting() && beforeWait)
        beforeWait();
    while (waiting()) {
        // Still waiting: an event handler that waited for input of its own (a modeless dialog's
        // button asking for a point) and worked on after it does not leave the work forbidden.
        if (work.waiting)
            work.waiting(true);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (m_lines.empty())
        return std::nullopt;
    Entry entry = m_lines.front();
    m_lines.pop_front();
    return entry;
}

std::optional<CString> WindowInput::ReadLine() {
    const bool afterMove = m_lastWasMove;
    if (m_work.waiting)
        m_work.waiting(true);
    const std::optional<WindowLines::Entry> entry =
        m_lines->Next([this, afterMove]() { m_beforeWait(afterMove); }, m_interrupted, m_work);
    if (m_work.waiting)
        m_work.waiting(false);
    if (!entry)
        return std::nullopt;
    m_lastWasMove = entry->move;
    if (entry->echo && m_echo)
        m_echo(entry->line);
    return entry->line;
}

} // namespace host::app
