#pragma once
// Work run on a thread of its own in turns with the thread that started it: it runs only while
// that thread waits for it in Resume(), until it hands the turn back (Pause) or ends, so that the
// two never run at once and the work may read what the other thread owns (the drawing, not made
// for threads) as if it ran there. Meanwhile the other thread is free to return to its event loop
// between two turns, the work's stack of calls kept where it paused. The work's thread has its own
// thread-local state: budgets opened there lie inside none of the other thread's. An exception out of
// the work ends it, and the Resume() that gave it the turn throws it on the owner's thread.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace host::app {

class TurnThread {
public:
    // Starts the thread; the work waits for the first Resume().
    explicit TurnThread(std::function<void()> work);
    // The work must have ended: its owner makes it end (a stop it looks at after each Pause) and
    // resumes it until it has.
    ~TurnThread();
    TurnThread(const TurnThread&) = delete;
    TurnThread& operator=(const TurnThread&) = delete;

    // Gives the work its turn and waits until it pauses or ends; true once it has ended. Throws
    // what the work threw, once (it has ended then).
    bool Resume();
    bool Ended() const { return m_ended; }
    // Called by the work, on its thread: hands the turn back and waits for the next.
    void Pause();
    // Whether the caller runs on the work's thread.
    bool OnWorkThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Run(const std::function<void()>& work);
    // Resume without throwing: what the work threw is kept for the next Resume.
    bool Turn();

    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    bool m_workTurn = false;
    bool m_ended = false;
    std::exception_ptr m_thrown;
    std::thread m_thread;
};

} // namespace host::app
