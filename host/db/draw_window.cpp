/*
 * Keeps a thread's open scopes as a chain through m_outer and answers from the innermost alone:
 * while that one names another target, nothing is limited, even if a scope further out names
 * `drawn`.
 */
#include "host/db/draw_window.h"

#include <utility>

namespace host {

namespace {

thread_local DrawWindowScope* tInnermost = nullptr;

} // namespace

DrawWindowScope::DrawWindowScope(const AcGiWorldDraw& target,
                                 std::function<std::optional<AcDbExtents>()> window)
    : m_target(target), m_window(std::move(window)), m_outer(tInnermost) {
    tInnermost = this;
}

DrawWindowScope::~DrawWindowScope() {
    // Scopes are opened and closed in turn, the innermost first.
    tInnermost = m_outer;
}

std::optional<AcDbExtents> DrawWindowOf(const AcGiWorldDraw* drawn) {
    const DrawWindowScope* scope = tInnermost;
    if (scope == nullptr || drawn == nullptr || &scope->m_target != drawn || !scope->m_window)
        return std::nullopt;
    return scope->m_window();
}

} // namespace host
