#include "host/app/window_input.h"

#include <QCoreApplication>

namespace host::app {

void WindowLines::PushMove(const CString& line) {
    if (!m_lines.empty() && m_lines.back().move)
        m_lines.back().line = line;
    else
        m_lines.push_back(Entry{line, false, true});
}

std::optional<WindowLines::Entry> WindowLines::Next(const std::function<void()>& beforeWait,
                                                    const std::function<bool()>& interrupted,
                                                    const std::function<bool()>& busy) {
    const auto waiting = [&] {
        return (m_lines.empty() || (busy && busy())) && !m_closed && !(interrupted && interrupted());
    };
    if (waiting() && beforeWait)
        beforeWait();
    while (waiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
        m_lines->Next([this, afterMove]() { m_beforeWait(afterMove); }, m_interrupted, m_work.busy);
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
