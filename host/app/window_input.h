#pragma once
// The windowed host's input: lines entered on the main window's command line and menu picks, in
// the order the user made them. The command processor reads them like a script; while none is
// there it waits in the Qt event loop, so the window stays live between commands and at prompts.

#include "host/ed/input.h"

#include <deque>
#include <functional>
#include <memory>

namespace host::app {

class WindowLines {
public:
    void Push(const CString& line) { m_lines.push_back(line); }
    // The window closed: the lines already entered are still read, then the input ends.
    void Close() { m_closed = true; }
    bool Closed() const { return m_closed; }
    // The next line; `beforeWait` runs first when the user has to be waited for.
    std::optional<CString> Next(const std::function<void()>& beforeWait);

private:
    std::deque<CString> m_lines;
    bool m_closed = false;
};

// Reads the lines; `echo` is called with each line as it is read, so that an answer shows after
// the prompt it answers.
class WindowInput : public InputSource {
public:
    WindowInput(std::shared_ptr<WindowLines> lines, std::function<void()> beforeWait,
                std::function<void(const CString&)> echo)
        : m_lines(std::move(lines)), m_beforeWait(std::move(beforeWait)), m_echo(std::move(echo)) {}
    std::optional<CString> ReadLine() override;

private:
    std::shared_ptr<WindowLines> m_lines;
    std::function<void()> m_beforeWait;
    std::function<void(const CString&)> m_echo;
};

} // namespace host::app
