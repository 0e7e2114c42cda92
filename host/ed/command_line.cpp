/*
 * Collects the command line's text and passes each piece on to the sink, for the current host or
 * for a fallback when there is none.
 */
#include "host/ed/command_line.h"

#include "host/ed/editor_host.h"

#include <cstdio>

namespace host {

void CommandLine::Write(const CString& text) {
    if (text.IsEmpty())
        return;
    m_text += text;
    m_lineOpen = text.GetAt(text.GetLength() - 1) != L'\n';
    if (m_sink)
        m_sink(text);
}

void CommandLine::WritePrompt(const CString& text) {
    if (!m_promptEcho)
        return;
    // The break goes through Write too, so the sink sees it and the line counts as ended before
    // the prompt follows.
    if (m_promptsStartLines && m_lineOpen && !text.IsEmpty() && text.GetAt(0) != L'\n')
        Write(CString("\n"));
    Write(text);
}

CommandLine& TheCommandLine() {
    if (EditorHost* current = EditorHost::Current())
        return current->commandLine();
    static CommandLine fallback = [] {
        CommandLine line;
        line.SetSink([](const CString& text) {
            const std::string utf8 = text.ToUtf8();
            std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        });
        return line;
    }();
    return fallback;
}

} // namespace host
