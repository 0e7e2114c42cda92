#pragma once
// The host's command line: prompts and acutPrintf text, kept in order. Tests read it back; the
// console program prints each piece verbatim to standard output as it arrives.

#include "host/base/cstring.h"
#include "host/base/status.h"

#include <functional>

namespace host {

class CommandLine {
public:
    using Sink = std::function<void(const CString& text)>;

    void Write(const CString& text);
    // Everything written since the last Clear.
    const CString& Text() const { return m_text; }
    void Clear() { m_text.Empty(); }
    // Called with every piece written; the console program sets it to print to standard output.
    void SetSink(Sink sink) { m_sink = std::move(sink); }
    // While echo is off (CMDECHO 0 inside acedCommandS), prompts are not shown; acutPrintf still is.
    void SetPromptEcho(bool on) { m_promptEcho = on; }
    bool PromptEcho() const { return m_promptEcho; }
    // Writes a prompt, honouring the echo switch.
    void WritePrompt(const CString& text);
    // While on (the windowed host's history), a prompt whose text does not begin a line of its own
    // starts one.
    void SetPromptsStartLines(bool on) { m_promptsStartLines = on; }

private:
    CString m_text;
    Sink m_sink;
    bool m_promptEcho = true;
    bool m_promptsStartLines = false;
    bool m_lineOpen = false; // the last piece written did not end its line
};

// The current host's command line; without a host, a process-wide one that prints to standard output.
CommandLine& TheCommandLine();

} // namespace host

// printf-style output to the command line, formatted like CString::Format (C locale).
template <class... Args> int acutPrintf(const CString& format, const Args&... args) {
    CString text;
    text.Format(format, args...);
    host::TheCommandLine().Write(text);
    return RTNORM;
}
