#include "host/db/draw_scope.h"

#include "host/db/database_impl.h"
#include "host/db/gi.h"

#include <algorithm>
#include <vector>

namespace host {

namespace {

// The header of a database as it was before the draws under way first changed it.
struct Before {
    DatabaseImpl* db = nullptr;
    HeaderValues header;
};

// Trivial, so that a draw pays two increments: the notes are looked at only once there are some.
thread_local int t_depth = 0;
thread_local bool t_noted = false;

std::vector<Before>& Noted() {
    thread_local std::vector<Before> noted;
    return noted;
}

} // namespace

DrawScope::DrawScope() {
    ++t_depth;
}

DrawScope::~DrawScope() {
    if (--t_depth > 0 || !t_noted)
        return;
    t_noted = false;
    const std::vector<Before> noted = std::move(Noted());
    Noted().clear();
    for (const Before& before : noted)
        if (!(static_cast<const HeaderValues&>(*before.db) == before.header))
            ++before.db->changes;
}

bool HeaderChangeInDraw(DatabaseImpl& db) {
    if (t_depth == 0)
        return false;
    std::vector<Before>& noted = Noted();
    if (std::none_of(noted.begin(), noted.end(), [&db](const Before& before) { return before.db == &db; }))
        noted.push_back(Before{&db, db});
    t_noted = true;
    return true;
}

void ForgetHeaderInDraw(const DatabaseImpl& db) {
    if (!t_noted)
        return;
    std::vector<Before>& noted = Noted();
    std::erase_if(noted, [&db](const Before& before) { return before.db == &db; });
}

} // namespace host

Adesk::Boolean AcGiDrawable::worldDraw(AcGiWorldDraw* wd) {
    const host::DrawScope scope;
    return subWorldDraw(wd);
}
