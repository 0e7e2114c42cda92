#pragma once
// Refreshing what the drawing view shows. acedUpdateDisplay redraws the view now (windowed mode;
// the console host has no view, so it does nothing there). A document's transaction manager keeps
// the graphics flush: queueForGraphicsFlush marks changed graphics as waiting, flushGraphics
// redraws the view when something waits and flushing is enabled. A plug-in writes
//   acDocManager->curDocument()->transactionManager()->flushGraphics();   // or actrTransactionManager
//   acedUpdateDisplay();

#include <functional>

class AcTransactionManager {
public:
    void queueForGraphicsFlush() { m_queued = true; }
    // Redraws the view when graphics were queued and flushing is enabled; the queue is empty after.
    void flushGraphics();
    void enableGraphicsFlush(bool enable) { m_enabled = enable; }
    bool graphicsFlushEnabled() const { return m_enabled; }
    bool graphicsFlushQueued() const { return m_queued; }

private:
    bool m_queued = false;
    bool m_enabled = true;
};

// The current document's transaction manager; nullptr without a document.
AcTransactionManager* acTransactionManagerPtr();
#define actrTransactionManager acTransactionManagerPtr()

void acedUpdateDisplay();

namespace host {

// What redraws the view: the windowed host's drawing view sets it; nothing in console mode.
void SetDisplayRefresh(std::function<void()> refresh);

} // namespace host
