#include "host/app/turn_thread.h"

#include <utility>

namespace host::app {

TurnThread::TurnThread(std::function<void()> work)
    : m_thread([this, work = std::move(work)] { Run(work); }) {}

TurnThread::~TurnThread() {
    while (!Resume()) {
    }
    m_thread.join();
}

void TurnThread::Run(const std::function<void()>& work) {
    {
        std::unique_lock lock(m_mutex);
        m_turnChanged.wait(lock, [this] { return m_workTurn; });
    }
    work();
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_workTurn = false;
    m_turnChanged.notify_all();
}

bool TurnThread::Resume() {
    std::unique_lock lock(m_mutex);
    if (m_ended)
        return true;
    m_workTurn = true;
    m_turnChanged.notify_all();
    m_turnChanged.wait(lock, [this] { return !m_workTurn; });
    return m_ended;
}

void TurnThread::Pause() {
    std::unique_lock lock(m_mutex);
    m_workTurn = false;
    m_turnChanged.notify_all();
    m_turnChanged.wait(lock, [this] { return m_workTurn; });
}

} // namespace host::app
