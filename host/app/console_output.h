#pragma once
// What the console host prints: the command line verbatim on standard output, and the steps of a
// shown progress bar on standard error. On a terminal the progress is one line updated in place
// ("[caption] k/n name", the name being the file the step plotted) and wiped before the command
// line writes again; otherwise each step is a line of its own, written once the step is done, so
// that a log shows how far a run got.

#include "host/base/cstring.h"
#include "host/gui/progress_watch.h"

#include <optional>

namespace host::app {

class ConsoleOutput {
public:
    // `progressOnTerminal`: standard error is a terminal.
    explicit ConsoleOutput(bool progressOnTerminal) : m_terminal(progressOnTerminal) {}

    // A piece of the command line.
    void Write(const CString& text);
    // A progress bar moved; a step with nothing done yet (the lower end) shows nothing.
    void Progress(const host::gui::ProgressReport& report);
    // A plot wrote this file: it names the step under way.
    void PlotFile(const CString& path);
    // Ends the last line, so that the shell's prompt or a message starts on its own.
    void Close();

private:
    struct Step {
        CString caption;
        int position = 0;
        int upper = 0;
        CString name;
        bool written = false;
    };
    CString StepLine() const;
    // Terminal: redraws the progress line; otherwise nothing until the step is done.
    void Show();
    // Terminal: wipes the progress line; otherwise writes the step that is done, once.
    void Settle();

    bool m_terminal;
    bool m_open = false;  // the command line's last piece did not end its line
    bool m_drawn = false; // a progress line stands on the terminal
    // Progress was written since the command line's last piece: its open line was ended there.
    bool m_afterProgress = false;
    std::optional<Step> m_step;
};

} // namespace host::app
