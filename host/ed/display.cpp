/*
 * Redraws the view through one process-wide callback, which SetDisplayRefresh replaces; while it
 * is empty, a redraw does nothing.
 */
#include "host/ed/display.h"

#include "host/ed/documents.h"

namespace host {
namespace {

std::function<void()>& Refresh() {
    static std::function<void()> refresh;
    return refresh;
}

} // namespace

void SetDisplayRefresh(std::function<void()> refresh) {
    Refresh() = std::move(refresh);
}

} // namespace host

void AcTransactionManager::flushGraphics() {
    if (!m_queued || !m_enabled)
        return;
    // Cleared before the redraw, so graphics queued while it runs stay marked for the next flush.
    m_queued = false;
    acedUpdateDisplay();
}

AcTransactionManager* acTransactionManagerPtr() {
    AcApDocManager* documents = acDocManagerPtr();
    AcApDocument* document = documents != nullptr ? documents->curDocument() : nullptr;
    return document != nullptr ? document->transactionManager() : nullptr;
}

void acedUpdateDisplay() {
    if (host::Refresh())
        host::Refresh()();
}
