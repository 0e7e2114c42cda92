#pragma once
// The console host's input: the lines of a script file or of standard input, read once and in
// order by everyone who takes input (the command line, dialogs waiting for actions, message boxes
// waiting for an answer). Comment lines (first character "#") are skipped. After Stop() nothing
// more is read, so that the first error ends the run.

#include "host/base/cstring.h"
#include "host/ed/input.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace host::app {

class ScriptLines {
public:
    explicit ScriptLines(std::unique_ptr<InputSource> source) : m_source(std::move(source)) {}
    // Null with `error` set when the file cannot be read.
    static std::unique_ptr<ScriptLines> FromFile(const std::filesystem::path& file, std::string& error);
    // Lines typed on a stream (standard input), read as they come. `readAhead` false (a person at
    // a terminal) makes Peek answer nothing, so that a running command never waits for typing.
    static std::unique_ptr<ScriptLines> FromStream(std::istream& in, bool readAhead = true);

    // The next line that is not a comment, or nullopt at the end or after Stop().
    std::optional<CString> Next();
    // The line Next would answer, without taking it; nullopt at the end, after Stop() or when the
    // input cannot be read ahead.
    std::optional<CString> Peek();
    // 1-based number of the line read last.
    int LineNumber() const { return m_lineNumber; }
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }

    // The same lines as an input source for the command processor. Before each line it calls
    // `beforeRead` (when given), which may make input pending in the processor: it answers true,
    // and the source then answers nullopt without taking a line, so that the pending input is read
    // first.
    std::unique_ptr<InputSource> AsInput(std::function<bool()> beforeRead = {});

private:
    std::unique_ptr<InputSource> m_source;
    bool m_readAhead = true;
    std::optional<CString> m_peeked; // read ahead, with its number
    int m_peekedNumber = 0;
    int m_lineNumber = 0;
    bool m_stopped = false;
};

} // namespace host::app
