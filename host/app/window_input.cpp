#include "host/app/window_input.h"

#include <QCoreApplication>

namespace host::app {

std::optional<CString> WindowLines::Next(const std::function<void()>& beforeWait) {
    if (m_lines.empty() && !m_closed && beforeWait)
        beforeWait();
    while (m_lines.empty() && !m_closed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_lines.empty())
        return std::nullopt;
    CString line = m_lines.front();
    m_lines.pop_front();
    return line;
}

std::optional<CString> WindowInput::ReadLine() {
    std::optional<CString> line = m_lines->Next(m_beforeWait);
    if (line && m_echo)
        m_echo(*line);
    return line;
}

} // namespace host::app
