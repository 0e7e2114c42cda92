/*
 * Passes a single turn back and forth between two threads. m_workTurn says whose it is, guarded by
 * m_mutex. Each side flips it, notifies, and waits until the other flips it back or the work ends.
 */
#include "host/app/turn_thread.h"

#include <utility>

namespace host::app {

TurnThread::TurnThread(std::function<void()> work)
    : m_thread([this, work = std::move(work)] { Run(work); }) {}

TurnThread::~TurnThread() {
    // Turn rather than Resume, since an exception kept from the work must not leave a destructor.
    while (!Turn()) {
    }
    m_thread.join();
}

void TurnThread::Run(const std::function<void()>& work) {
    {
        std::unique_lock lock(m_mutex);
        m_turnChanged.wait(lock, [this] { return m_workTurn; });
    }
    std::exception_ptr thrown;
    try {
        work();
    } catch (...) {
        // An exception leaving a thread's function would end the process, so it is kept for Resume
        // to throw.
        thrown = std::current_exception();
    }
    std::lock_guard lock(m_mutex);
    m_thrown = std::move(thrown);
    m_ended = true;
    m_workTurn = false;
    m_turnChanged.notify_all();
}

bool TurnThread::Turn() {
    std::unique_lock lock(m_mutex);
    if (m_ended)
        return true;
    m_workTurn = true;
    m_turnChanged.notify_all();
    m_turnChanged.wait(lock, [this] { return !m_workTurn; });
    return m_ended;
}

bool TurnThread::Resume() {
    const bool ended = Turn();
    std::exception_ptr thrown;
    {
        std::lock_guard lock(m_mutex);
        thrown = std::exchange(m_thrown, nullptr);
    }
    if (thrown)
        std::rethrow_exception(thrown);
    return ended;
}

void TurnThread::Pause() {
    std::unique_lock lock(m_mutex);
    m_workTurn = false;
    m_turnChanged.notify_all();
    m_turnChanged.wait(lock, [this] { return m_workTurn; });
}

} // namespace host::app
