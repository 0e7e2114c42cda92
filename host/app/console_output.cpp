/*
 * Interleaves command line text on one stream with progress steps on another, so that neither
 * breaks into the other's line. Write, Progress and Close first call Settle, which wipes or
 * completes the pending progress; the flags for an open line and for progress since then decide
 * whether a line break must come first.
 */
#include "host/app/console_output.h"

#include <cstdio>
#include <string>

namespace host::app {
namespace {

void Put(std::FILE* stream, const std::string& bytes) {
    // Flushing every piece keeps the two streams in the order of the calls.
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

CString FileName(const CString& path) {
    const int slash = path.ReverseFind(L'/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

} // namespace

void ConsoleOutput::Write(const CString& text) {
    const std::string bytes = text.ToUtf8();
    if (bytes.empty())
        return;
    Settle();
    Put(stdout, bytes);
    m_open = bytes.back() != '\n';
    m_afterProgress = false;
}

void ConsoleOutput::Progress(const host::gui::ProgressReport& report) {
    if (report.position <= report.lower) {
        Settle();
        m_step.reset();
        return;
    }
    // A repeated report must not replace the step: that would lose its name and, in a log, write
    // it twice.
    if (m_step && m_step->caption == report.caption && m_step->position == report.position &&
        m_step->upper == report.upper)
        return;
    Settle();
    m_step = Step{report.caption, report.position, report.upper, CString(), false};
    Show();
}

void ConsoleOutput::PlotFile(const CString& path) {
    // The first file names the step; later ones, or files after the step was written, change
    // nothing.
    if (!m_step || m_step->written || !m_step->name.IsEmpty())
        return;
    m_step->name = FileName(path);
    if (m_terminal)
        Show();
    else
        Settle();
}

void ConsoleOutput::Close() {
    Settle();
    m_step.reset();
    if (m_open)
        Put(stdout, "\n");
    m_open = false;
}

CString ConsoleOutput::StepLine() const {
    CString line;
    line.Format(CString("[%s] %d/%d"), m_step->caption, m_step->position, m_step->upper);
    if (!m_step->name.IsEmpty())
        line += CString(" ") + m_step->name;
    return line;
}

void ConsoleOutput::Show() {
    if (!m_terminal || !m_step)
        return;
    // The progress line starts below a prompt that is still open.
    std::string bytes = m_open && !m_drawn && !m_afterProgress ? "\n" : "";
    // Returns to the line's start and erases it, so a shorter text leaves no remains.
    bytes += "\r\x1b[K" + StepLine().ToUtf8();
    Put(stderr, bytes);
    m_drawn = true;
    m_afterProgress = true;
}

void ConsoleOutput::Settle() {
    if (m_terminal) {
        if (m_drawn)
            Put(stderr, "\r\x1b[K");
        m_drawn = false;
        return;
    }
    if (!m_step || m_step->written)
        return;
    // Gives for example "[Plot] 2/5 a.pdf"; `written` keeps it to one line per step.
    Put(stderr, (m_open && !m_afterProgress ? "\n" : "") + StepLine().ToUtf8() + "\n");
    m_step->written = true;
    m_afterProgress = true;
}

} // namespace host::app
