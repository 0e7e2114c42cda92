#pragma once
// The windowed host's input: lines entered on the main window's command line, menu picks, and
// what the person does in the drawing view (points picked, cursor moves), in the order they
// happened. The command processor reads them like a script; while none is there it waits in the
// Qt event loop, so the window stays live between commands and at prompts, until input becomes
// pending in the processor itself (a dialog's button queued a command): then it returns at once.
// The window's own work (the view's drawing) runs from the event loop only while the processor
// waits: a line typed meanwhile ends it and is read at once, a cursor move is read once it has
// ended.

#include "host/ed/input.h"

#include <deque>
#include <functional>
#include <memory>

namespace host::app {

// The window's own work while a line is waited for: `waiting` is told that the command line waits
// (true, again after each event handled meanwhile) and that the wait ended (false), `busy` whether
// the work is under way.
struct WindowWork {
    std::function<void(bool waiting)> waiting;
    std::function<bool()> busy;
};

class WindowLines {
public:
    // A line; `echo` false keeps it off the command-line history (a point picked in the view).
    void Push(const CString& line, bool echo = true) { m_lines.push_back(Entry{line, echo, false}); }
    // A cursor move ("::move x,y,z"): one not read yet gives way to the newer one.
    void PushMove(const CString& line);
    // The window closed: the lines already entered are still read, then the input ends.
    void Close() { m_closed = true; }
    bool Closed() const { return m_closed; }

    struct Entry {
        CString line;
        bool echo = true;
        bool move = false;
    };
    // The next entry: a line at once (the work under way ends as the line is taken), a cursor move
    // once the work is not busy; `beforeWait` runs first when the user or that work has to be
    // waited for. nullopt when the input ended, or when `interrupted` became true while waiting.
    std::optional<Entry> Next(const std::function<void()>& beforeWait,
                              const std::function<bool()>& interrupted = {}, const WindowWork& work = {});

private:
    std::deque<Entry> m_lines;
    bool m_closed = false;
};

// Reads the lines; `echo` is called with each line to be shown as it is read, so that an answer
// shows after the prompt it answers; `beforeWait` gets whether the line read last was a cursor
// move (the view then needs its overlay only, not a new picture of the drawing).
class WindowInput : public InputSource {
public:
    WindowInput(std::shared_ptr<WindowLines> lines, std::function<void(bool afterMove)> beforeWait,
                std::function<void(const CString&)> echo, std::function<bool()> interrupted,
                WindowWork work = {})
        : m_lines(std::move(lines)), m_beforeWait(std::move(beforeWait)), m_echo(std::move(echo)),
          m_interrupted(std::move(interrupted)), m_work(std::move(work)) {}
    std::optional<CString> ReadLine() override;

private:
    std::shared_ptr<WindowLines> m_lines;
    std::function<void(bool)> m_beforeWait;
    std::function<void(const CString&)> m_echo;
    std::function<bool()> m_interrupted;
    WindowWork m_work;
    bool m_lastWasMove = false;
};

} // namespace host::app
